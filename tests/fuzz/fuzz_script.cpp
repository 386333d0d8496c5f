// Fuzz target for the script reader of the scripted frontend, seeded with the scripts of the
// main job. A malformed script is an error naming its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/ui/scripted_frontend.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<std::string> seeds;
  for (const std::string& job : tdx::fuzz::files("tools/main-job", ".job")) {
    size_t at = job.find("\nscript\n");  // the script follows the job's own lines
    if (at != std::string::npos) seeds.push_back(job.substr(at + 8));
  }
  tdx::fuzz::write_seeds(*argc, *argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tdx::ui::ScriptedFrontend fe;
  tdx::Status s = fe.load(text, "fuzz");
  if (!s.ok() && s.text().empty()) __builtin_trap();
  return 0;
}
