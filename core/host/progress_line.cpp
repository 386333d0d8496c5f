#include "core/host/progress_line.h"

#include <unistd.h>

namespace tdx::host {

ProgressLine::ProgressLine(std::FILE* to, bool force)
    : to_(to), active_(force || ::isatty(::fileno(to)) == 1) {}

void ProgressLine::show(const std::string& text, bool now) {
  if (!active_) return;
  auto t = std::chrono::steady_clock::now();
  if (!now && shown_ && t - last_ < std::chrono::milliseconds(100)) return;
  last_ = t;
  // Carriage return, the text, then erase what an older, longer text left on the line.
  std::fprintf(to_, "\r%s\033[K", text.c_str());
  std::fflush(to_);
  shown_ = true;
}

void ProgressLine::wipe() {
  if (!active_ || !shown_) return;
  std::fputs("\r\033[K", to_);
  std::fflush(to_);
  shown_ = false;
}

}  // namespace tdx::host
