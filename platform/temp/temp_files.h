// Temporary files of our own in the system's temporary folder (temp_dir(), runtime/path).
//
// The temporary folder may be shared with other users (/tmp). A name made of the process id and
// a counter can be guessed and planted there beforehand (a symbolic link to another file), so
// every temporary file or folder the reports write is claimed exclusively instead: the name
// ends in random characters and is created only when nothing of that name exists (O_EXCL for a
// file, mkdtemp for a folder), owner-only. The caller owns what it claimed and removes it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/base/status.h"

namespace tdx::platform {

// Creates an empty file "<temp>/<prefix>-XXXXXX<suffix>" (mode 0600) and returns its path.
Result<std::string> claim_temp_file(std::string_view prefix, std::string_view suffix);
// Creates a folder "<temp>/<prefix>-XXXXXX" (mode 0700) and returns its path.
Result<std::string> claim_temp_folder(std::string_view prefix);

}  // namespace tdx::platform
