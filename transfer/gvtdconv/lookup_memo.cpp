/*
 * Memoizes a keyed file's gets by the key fields' bytes. get() gathers those bytes from the record
 * buffer and hashes them. A hit replays the stored record and memos. A miss asks the file, and
 * remember() stores the result in answers_. place() indexes it in an open-addressed slot table.
 * Both tables are dropped together once kMaxKeys answers are held.
 */
#include "transfer/gvtdconv/lookup_memo.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "runtime/store/errors.h"

namespace tdx::transfer {

const LookupMemo::Answer* LookupMemo::find(uint64_t hash) const {
  if (last_ != SIZE_MAX && answers_[last_].key == key_bytes_) return &answers_[last_];
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  const uint32_t check = static_cast<uint32_t>(hash >> 32);
  // This is linear probing from the hash's low bits. It always reaches an empty slot, because
  // remember() keeps the table at most half full.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.answer == 0) return nullptr;
    if (s.check == check && answers_[s.answer - 1].key == key_bytes_)
      return &answers_[s.answer - 1];
  }
}

void LookupMemo::remember(uint64_t hash, Answer answer) {
  if (answers_.size() >= kMaxKeys) {
    answers_.clear();
    slots_.clear();
  }
  // Growth happens before the push and leaves at least two slots per answer. For example, with 32
  // answers, 66 > 64, so the table grows to 256, the first doubling of 64 that reaches 4*33 = 132.
  if (slots_.size() < 2 * (answers_.size() + 1)) {
    // Grown to a power of two at least four times the answers, every answer placed again.
    size_t n = 64;
    while (n < 4 * (answers_.size() + 1)) n *= 2;
    std::vector<Slot> grown(n);
    slots_.swap(grown);
    for (size_t a = 0; a < answers_.size(); ++a) {
      // This rehashes with the same hash get() computes, so the hash handed to remember() must be
      // that of the answer's key.
      const uint64_t h = std::hash<std::string_view>()(answers_[a].key);
      place(h, a);
    }
  }
  answers_.push_back(std::move(answer));
  place(hash, answers_.size() - 1);
  last_ = answers_.size() - 1;
}

void LookupMemo::place(uint64_t hash, size_t answer) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].answer != 0) i = (i + 1) & mask;
  // The slot stores the index plus one, so zero can mark an empty slot.
  slots_[i] = {static_cast<uint32_t>(answer + 1), static_cast<uint32_t>(hash >> 32)};
}

Status LookupMemo::get() {
  key_bytes_.clear();
  const store::FileDecl& decl = file_.decl();
  for (int c : decl.keys[static_cast<size_t>(key_)].components) {
    const store::FieldDecl& f = decl.fields[static_cast<size_t>(c)];
    key_bytes_.append(reinterpret_cast<const char*>(file_.record()) + f.offset, f.size);
  }
  const uint64_t hash = std::hash<std::string_view>()(key_bytes_);
  if (const Answer* a = find(hash)) {
    last_ = static_cast<size_t>(a - answers_.data());
    if (!a->found) return store::fail(store::make_error(store::kRecordNotFound, file_.name()));
    std::memcpy(file_.record(), a->record.data(), a->record.size());
    for (size_t m = 0; m < a->memos.size(); ++m) file_.memo(m) = a->memos[m];
    store::clear_last_error();
    return Status::Ok();
  }
  Status s = file_.get(key_);
  // Any other error stores nothing, so the next get of this key asks the file again.
  if (!s.ok() && s.code() != store::kRecordNotFound) return s;
  Answer answer{key_bytes_, s.ok(), {}, {}};
  if (s.ok()) {
    answer.record.assign(reinterpret_cast<const char*>(file_.record()), file_.record_size());
    for (size_t m = 0; m < decl.memos.size(); ++m) answer.memos.push_back(file_.memo(m));
  }
  remember(hash, std::move(answer));
  return s;
}

}  // namespace tdx::transfer
