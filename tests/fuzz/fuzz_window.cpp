// Fuzz target for the window declaration reader: a thin driver over parse_window, seeded with
// the windows declared in the sources. A malformed window is an error naming its line, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/ui/window_text.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tdx::fuzz::write_seeds(*argc, *argv, tdx::fuzz::raw_strings("reports", "window"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto def = tdx::ui::parse_window(text, "fuzz.window");
  if (!def.ok() && def.status().text().empty()) __builtin_trap();
  return 0;
}
