#include "files/keyed_read.h"

#include "files/standard_messages.h"
#include "runtime/store/errors.h"

namespace tdx::reports {
namespace {

// Shows message 35 for an error that is not the end of the data or a missing record.
bool reported(store::KeyedFile& file, const Status& s) {
  if (s.ok() || s.code() == store::kRecordNotAvailable || s.code() == store::kRecordNotFound)
    return false;
  save_status(s);
  standard_message(35, file.decl().label);
  return true;
}

// The first n components of the key as the buffer holds them: the field bytes, strings without
// their trailing blanks (or what follows a CSTRING's zero). Compared exactly: the range holds
// the records whose fields are these, whatever the key's case rules.
std::vector<std::string> leading(const store::KeyedFile& file, int key, size_t n) {
  const store::FileDecl& d = file.decl();
  const store::KeyDecl& k = d.keys[static_cast<size_t>(key)];
  std::vector<std::string> out;
  for (size_t i = 0; i < k.components.size() && i < n; ++i) {
    const store::FieldDecl& f = d.fields[static_cast<size_t>(k.components[i])];
    std::string v(reinterpret_cast<const char*>(file.record()) + f.offset, f.size);
    if (f.type == FieldType::CString)
      v.resize(v.find('\0') == std::string::npos ? v.size() : v.find('\0'));
    if (f.type == FieldType::String || f.type == FieldType::CString) {
      while (!v.empty() && v.back() == ' ') v.pop_back();
    }
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

bool get_by_key(store::KeyedFile& file, int key) {
  Status s = file.get(key);
  if (s.ok()) return true;
  (void)reported(file, s);
  return false;
}

bool get_or_clear(store::KeyedFile& file, int key) {
  if (get_by_key(file, key)) return true;
  file.clear();
  return false;
}

bool first_from(store::KeyedFile& file, int key) {
  Status s = file.set_from(key);
  if (s.ok()) s = file.next();
  if (s.ok()) return true;
  (void)reported(file, s);
  return false;
}

KeyRange::KeyRange(store::KeyedFile& file, int key, size_t fields)
    : file_(file), key_(key), fields_(fields < 1 ? 1 : fields) {
  prefix_ = leading(file_, key_, fields_);
  status_ = file_.set_from(key_);
  if (!status_.ok()) {
    ended_ = true;
    if (!reported(file_, status_)) status_ = Status::Ok();
  }
}

bool KeyRange::next() {
  if (ended_) return false;
  Status s = file_.next();
  if (!s.ok()) {
    ended_ = true;
    if (reported(file_, s)) status_ = s;
    return false;
  }
  if (leading(file_, key_, fields_) != prefix_) {
    ended_ = true;
    return false;
  }
  return true;
}

}  // namespace tdx::reports
