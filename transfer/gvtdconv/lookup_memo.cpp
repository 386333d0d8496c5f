#include "transfer/gvtdconv/lookup_memo.h"

#include <cstring>

#include "runtime/store/errors.h"

namespace tdx::transfer {

Status LookupMemo::get() {
  key_bytes_.clear();
  const store::FileDecl& decl = file_.decl();
  for (int c : decl.keys[static_cast<size_t>(key_)].components) {
    const store::FieldDecl& f = decl.fields[static_cast<size_t>(c)];
    key_bytes_.append(reinterpret_cast<const char*>(file_.record()) + f.offset, f.size);
  }
  if (auto it = answers_.find(key_bytes_); it != answers_.end()) {
    if (!it->second) return store::fail(store::make_error(store::kRecordNotFound, file_.name()));
    std::memcpy(file_.record(), it->second->record.data(), it->second->record.size());
    for (size_t m = 0; m < it->second->memos.size(); ++m) file_.memo(m) = it->second->memos[m];
    store::clear_last_error();
    return Status::Ok();
  }
  Status s = file_.get(key_);
  if (!s.ok() && s.code() != store::kRecordNotFound) return s;
  if (answers_.size() >= kMaxKeys) answers_.clear();
  std::optional<Found> answer;
  if (s.ok()) {
    answer.emplace();
    answer->record.assign(reinterpret_cast<const char*>(file_.record()), file_.record_size());
    for (size_t m = 0; m < file_.decl().memos.size(); ++m) answer->memos.push_back(file_.memo(m));
  }
  answers_.emplace(key_bytes_, std::move(answer));
  return s;
}

}  // namespace tdx::transfer
