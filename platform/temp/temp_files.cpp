/*
 * Creates uniquely named temporary files and folders under temp_dir(), exclusively through
 * mkstemps and mkdtemp. Both return the created path, or kAccessDenied with the system error text.
 */
#include "platform/temp/temp_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/path/path.h"
#include "runtime/store/errors.h"

namespace tdx::platform {

Result<std::string> claim_temp_file(std::string_view prefix, std::string_view suffix) {
  std::string name = temp_dir() + "/" + std::string(prefix) + "-XXXXXX" + std::string(suffix);
  // The suffix length tells mkstemps where the six X's end, so only they are replaced and the
  // suffix (".pdf") stays.
  const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    return Status(store::kAccessDenied,
                  "cannot create a temporary file in " + temp_dir() + ": " + std::strerror(errno));
  }
  ::close(fd);
  return name;
}

Result<std::string> claim_temp_folder(std::string_view prefix) {
  std::string name = temp_dir() + "/" + std::string(prefix) + "-XXXXXX";
  // mkdtemp replaces the X's inside name's buffer, so on success name already holds the created
  // path.
  if (::mkdtemp(name.data()) == nullptr) {
    return Status(store::kAccessDenied, "cannot create a temporary folder in " + temp_dir() + ": " +
                                            std::strerror(errno));
  }
  return name;
}

}  // namespace tdx::platform
