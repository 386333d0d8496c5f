// FileUse: the data files a procedure uses, opened and released through their use counters.
//
// Every data file of the main module has a use counter shared by every module of the process
// (PRODUCT::Used ...). A procedure opens a file only when its counter is 0, then adds 1; when it
// is done it subtracts 1 and closes the file once the counter is back at 0. FileUse does exactly
// that for a set of files: use() opens each file in the order given (with open_file(), which
// creates, repairs or ends the application) and counts it; release(), or the destructor,
// subtracts in reverse order and closes the files whose counter reaches 0. Only what this set
// counted is released, so a set may be released twice, or after a failed use(), safely.
//
// A failed open means the application has ended (open_file() halted it); when a test has
// replaced the halt, use() returns false and the files counted before stay counted until the
// release.
//
// A FileUse belongs to one procedure on the windows' thread; not copyable.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/store/keyed_file.h"

namespace tdx::reports {

// A file with its use counter.
struct UsedFile {
  store::KeyedFile* file = nullptr;
  int32_t* used = nullptr;
};

class FileUse {
 public:
  FileUse() = default;
  // Uses one file for the life of the object (see ok()).
  FileUse(store::KeyedFile& file, int32_t& used) { (void)use({{&file, &used}}); }
  ~FileUse() { release(); }
  FileUse(const FileUse&) = delete;
  FileUse& operator=(const FileUse&) = delete;

  // Opens (counter 0) and counts each file in order; a file given twice, or already in the
  // set, is counted once. False at the first file that cannot be opened.
  bool use(const std::vector<UsedFile>& files);
  bool use(std::initializer_list<UsedFile> files) { return use(std::vector<UsedFile>(files)); }
  // Binds the record (and memos) of every file in the set under its field names for filter
  // expressions, in the current frame of bound names. The first error, after trying them all.
  Status bind_records() const;
  // Subtracts 1 from each counter of the set in reverse order; closes a file at 0.
  void release();

  // True when every use() so far succeeded.
  bool ok() const { return ok_; }
  const std::vector<UsedFile>& files() const { return files_; }

 private:
  std::vector<UsedFile> files_;  // counted by this set, in the order they were opened
  bool ok_ = true;
};

}  // namespace tdx::reports
