// Fuzz target for the report layout reader: a thin driver over parse_layout, seeded with the
// layouts declared in the sources. A malformed layout is an error naming its line, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/report/layout.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  auto seeds = tdx::fuzz::raw_strings("reports", "layout");
  for (auto& s : tdx::fuzz::files("bench", ".layout")) seeds.push_back(s);
  tdx::fuzz::write_seeds(*argc, *argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto layout = tdx::report::parse_layout(text, "fuzz.layout");
  if (!layout.ok() && layout.status().text().empty()) __builtin_trap();
  return 0;
}
