/*
 * Lists the records of a keyed file in one key's order through that file's shared record buffer.
 * The constructor takes the fixed key values and a copy of the whole buffer (fixed bytes and
 * memos). Each read fills the key fields with set_key, positions with set_from, steps with next or
 * previous while in_range holds, and then calls restore. around is built on positioned and rows;
 * fetch is the only call that can leave a found record in the buffer.
 */
#include "core/browse.h"

#include <algorithm>

#include "runtime/text/str.h"

namespace tdx::core {

Browse::Browse(store::KeyedFile& file, int key, int fixed) : file_(file), key_(key), fixed_(fixed) {
  // The fixed values are read from whatever the buffer holds now, so the caller must fill those
  // fields before making the browse.
  comps_ = file_.decl().keys[static_cast<size_t>(key_)].components;
  for (int i = 0; i < fixed_; ++i)
    fixed_vals_.push_back(
        std::string(clip(file_.field(static_cast<size_t>(comps_[i])).get().text())));
  // This snapshot is what restore copies back after every read.
  saved_rec_.assign(file_.record(), file_.record() + file_.record_size());
  for (size_t i = 0; i < file_.decl().memos.size(); ++i) saved_memos_.push_back(file_.memo(i));
}

void Browse::restore() {
  std::copy(saved_rec_.begin(), saved_rec_.end(), file_.record());
  for (size_t i = 0; i < saved_memos_.size(); ++i) file_.memo(i) = saved_memos_[i];
}

void Browse::set_key(std::string_view locator) {
  file_.clear();
  for (int i = 0; i < fixed_; ++i)
    (void)file_.field(static_cast<size_t>(comps_[i]))
        .set(Value(fixed_vals_[static_cast<size_t>(i)]));
  (void)file_.field(static_cast<size_t>(comps_.back())).set(Value(std::string(locator)));
}

// Checks only the fixed components, with the key's own case rule; the locator is never compared,
// so with fixed 0 every record is in range.
bool Browse::in_range() {
  bool nocase = file_.decl().keys[static_cast<size_t>(key_)].nocase();
  for (int i = 0; i < fixed_; ++i) {
    std::string have = file_.field(static_cast<size_t>(comps_[i])).get().text();
    const std::string& want = fixed_vals_[static_cast<size_t>(i)];
    int c = nocase ? compare_clipped_nocase(have, want) : compare_clipped(have, want);
    if (c != 0) return false;
  }
  return true;
}

std::string Browse::locator_value() {
  return std::string(clip(file_.field(static_cast<size_t>(comps_.back())).get().text()));
}

bool Browse::seek(std::string_view partial) {
  set_key(partial);
  if (!file_.set_from(key_).ok()) return false;
  if (file_.next().ok() && in_range()) return true;
  // Past the end of the list: the last record before the partial entry.
  set_key(partial);
  if (!file_.set_from(key_).ok()) return false;
  return file_.previous().ok() && in_range();
}

std::string Browse::positioned(std::string_view partial) {
  std::string v = seek(partial) ? locator_value() : std::string();
  restore();
  return v;
}

std::vector<std::string> Browse::rows(std::string_view partial, int n) {
  std::vector<std::string> out;
  if (seek(partial)) {
    out.push_back(locator_value());
    while (static_cast<int>(out.size()) < n && file_.next().ok() && in_range())
      out.push_back(locator_value());
  }
  restore();
  return out;
}

// With before 2 and after 1, the two earlier rows are gathered backwards and reversed, *at becomes
// 2, and rows(pos, 2) appends the positioned row and the one after it.
std::vector<std::string> Browse::around(std::string_view partial, int before, int after, int* at) {
  *at = -1;
  std::string pos = positioned(partial);
  if (pos.empty()) return {};
  std::vector<std::string> out;
  // The rows before: from the positioned row's key backwards.
  set_key(pos);
  if (file_.set_from(key_).ok()) {
    bool first = true;
    while (static_cast<int>(out.size()) < before && file_.previous().ok() && in_range()) {
      std::string v = locator_value();
      // Reading back from the positioned row's key may give that row first.
      if (!(first && v == pos)) out.push_back(v);
      first = false;
    }
  }
  restore();
  std::reverse(out.begin(), out.end());
  *at = static_cast<int>(out.size());
  std::vector<std::string> rest = rows(pos, after + 1);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

bool Browse::exists(std::string_view value) {
  set_key(value);
  bool found = file_.get(key_).ok();
  restore();
  return found;
}

Status Browse::fetch(std::string_view value) {
  set_key(value);
  Status s = file_.get(key_);
  // On success the buffer keeps the record that was found, which is why restore runs only on
  // failure.
  if (!s.ok()) restore();
  return s;
}

}  // namespace tdx::core
