// What the benchmarks measure with: wall time, processor time (of the process or of the calling
// thread: the machine is shared, so wall time alone can mislead), peak memory, and the sample
// data set written once into a folder. Header only; each benchmark is one plain program.
#pragma once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sample/sample.h"

namespace tdx::bench {

inline double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

inline double cpu_clock_seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
// Every thread of the process.
inline double process_cpu_seconds() { return cpu_clock_seconds(CLOCK_PROCESS_CPUTIME_ID); }
// The calling thread alone.
inline double thread_cpu_seconds() { return cpu_clock_seconds(CLOCK_THREAD_CPUTIME_ID); }

// The process's peak resident memory so far (VmHWM), in KB; -1 when unknown.
inline long peak_rss_kb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The sample data set at `scale` in `dir`, written in a child process (so its memory is not
// this one's) unless a "done" mark shows an earlier run wrote it. 0 when the data is there.
inline int write_sample(const std::filesystem::path& dir, int scale) {
  if (std::filesystem::exists(dir / "done")) return 0;
  std::filesystem::remove_all(dir);
  pid_t pid = fork();
  if (pid == 0) {
    std::ostringstream log;
    Status s = core::WriteSample(dir.string(), scale, log);
    if (!s.ok()) std::fprintf(stderr, "sample: %s\n", s.ToString().c_str());
    _exit(s.ok() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::FILE* f = std::fopen((dir / "done").c_str(), "w");
  if (f) std::fclose(f);
  return 0;
}

}  // namespace tdx::bench
