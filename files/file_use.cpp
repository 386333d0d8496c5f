#include "files/file_use.h"

#include "files/open_file.h"
#include "runtime/view/view.h"

namespace tdx::reports {

bool FileUse::use(const std::vector<UsedFile>& files) {
  for (const UsedFile& f : files) {
    bool counted = false;
    for (const UsedFile& have : files_) counted = counted || have.file == f.file;
    if (counted) continue;
    if (*f.used == 0 && !open_file(*f.file).ok()) {
      ok_ = false;  // the application has ended
      return false;
    }
    *f.used += 1;
    files_.push_back(f);
  }
  return ok_;
}

Status FileUse::bind_records() const {
  Status first;
  for (const UsedFile& f : files_) {
    Status s = view::bind_record(*f.file);
    if (first.ok() && !s.ok()) first = s;
  }
  return first;
}

void FileUse::release() {
  while (!files_.empty()) {
    const UsedFile f = files_.back();
    files_.pop_back();
    if (*f.used > 0) *f.used -= 1;
    if (*f.used == 0) f.file->close();
  }
}

}  // namespace tdx::reports
