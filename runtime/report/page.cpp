#include "runtime/report/page.h"

#include <atomic>
#include <map>
#include <mutex>

namespace tdx::report {

namespace {

// Face names by index; index 0 is "Arial". Written under `mu`, read without it: a slot is set
// once, before its index is handed out, and never changes.
struct FaceNames {
  std::mutex mu;
  std::atomic<const std::string*> names[FaceName::kMaxFaceNames] = {};
  std::map<std::string, uint16_t, std::less<>> index;
  FaceNames() {
    static const std::string arial = "Arial";
    names[0] = &arial;
    index.emplace(arial, 0);
  }
};

FaceNames& face_names() {
  static FaceNames* table = new FaceNames();  // lives as long as the process
  return *table;
}

}  // namespace

FaceName::FaceName(std::string_view name) {
  FaceNames& t = face_names();
  std::lock_guard<std::mutex> lock(t.mu);
  auto it = t.index.find(name);
  if (it != t.index.end()) {
    index_ = it->second;
    return;
  }
  const size_t n = t.index.size();
  if (n >= static_cast<size_t>(kMaxFaceNames)) return;  // stands for "Arial"
  auto* stored = new std::string(name);                 // kept for the process's life
  t.names[n].store(stored, std::memory_order_release);
  t.index.emplace(*stored, static_cast<uint16_t>(n));
  index_ = static_cast<uint16_t>(n);
}

bool FaceName::from_index(uint16_t index, FaceName* out) {
  if (index >= kMaxFaceNames) return false;
  if (face_names().names[index].load(std::memory_order_acquire) == nullptr) return false;
  out->index_ = index;
  return true;
}

const std::string& FaceName::str() const {
  return *face_names().names[index_].load(std::memory_order_acquire);
}

}  // namespace tdx::report
