// ProgressLine: one line of progress on a terminal, rewritten in place ("PRODBID: 120000 of
// 299031 records") and wiped when the work ends. It is shown only when the stream is a
// terminal, so logs and pipes never hold it; it is redrawn at most ten times a second.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace tdx::host {

class ProgressLine {
 public:
  // Active when `to` is a terminal (or `force`, for tests of the drawing).
  explicit ProgressLine(std::FILE* to = stderr, bool force = false);
  ~ProgressLine() { wipe(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool active() const { return active_; }
  // Shows `text` in place of the line shown before (skipped when the last draw was less than
  // 100 ms ago, unless `now`).
  void show(const std::string& text, bool now = false);
  // Removes the line; the next output starts at the beginning of an empty line.
  void wipe();

 private:
  std::FILE* to_;
  bool active_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace tdx::host
