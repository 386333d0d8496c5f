// PageSource: finished pages in order, read one at a time by their index (0-based). Whatever
// shows, prints or files a report's pages takes them from a source: the run's page queue (its
// spool, page_queue.h) or a list of page image files (PageImageFiles). A page that cannot be
// read is an error saying why; the caller decides whether to leave it out.
//
// Reading may wait (a queue first waits for the pages still being written). One thread at a time.
#pragma once

#include <string>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/report/page.h"

namespace tdx::report {

class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual size_t size() const = 0;
  bool empty() const { return size() == 0; }
  // REQUIRES: i < size().
  virtual Result<Page> page(size_t i) const = 0;
  // Where the pages are kept, for telling the user (a folder); empty when nowhere in particular.
  virtual std::string folder() const { return {}; }
};

// Page image files (placeable metafiles, wmf.h) as a source; the list is copied.
class PageImageFiles : public PageSource {
 public:
  explicit PageImageFiles(std::vector<std::string> files) : files_(std::move(files)) {}
  size_t size() const override { return files_.size(); }
  Result<Page> page(size_t i) const override;
  // The folder of the first file ("." for a bare name).
  std::string folder() const override;
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

// The folder part of a file name: "." for a bare name.
std::string folder_of(const std::string& file);

}  // namespace tdx::report
