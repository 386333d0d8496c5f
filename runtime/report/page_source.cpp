/*
 * Gives page image files as pages, reading file i for page i, and names a file's folder as
 * everything before its last slash or backslash.
 */
#include "runtime/report/page_source.h"

#include "runtime/report/wmf.h"

namespace tdx::report {

Result<Page> PageImageFiles::page(size_t i) const { return read_wmf_file(files_[i]); }

std::string PageImageFiles::folder() const {
  return files_.empty() ? std::string() : folder_of(files_.front());
}

std::string folder_of(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? "." : file.substr(0, slash);
}

}  // namespace tdx::report
