// Fuzz target for pictures: the first line is a picture text, the rest a value. The value is
// formatted as text and, when it reads as a number, as that number; it is deformatted as typed
// text, and what deformats is formatted again. A fixed-width picture always gives its width
// (overflow is '#' at every width). A crash, a sanitizer report or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/value.h"
#include "runtime/decimal/decimal.h"
#include "runtime/picture/picture.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tdx::fuzz::write_seeds(
      *argc, *argv,
      {"@n-10.2\n-1234.5", "@n$-15.4\n99.99995", "@p(###)###-####p\n8005551212",
       "@p###p\n9223372036854775808", "@p#####p\n18446744073709551617", "@d2\n12/31/1999",
       "@D4\n75000", "@t3\n12:30PM", "@T3\n4320001", "@s10\nhello",
       "@k(###)###-####kb\n(312)555-0100", "@N06\n-7", "@n_6b\n0", "@n13.4b\n1e30"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  if (nl == std::string_view::npos || nl > 64) return 0;
  const tdx::Picture* p = tdx::Picture::Get(in.substr(0, nl));
  if (!p) return 0;
  std::string_view rest = in.substr(nl + 1);
  auto check = [&](const tdx::Value& v) {
    std::string shown = p->format(v);
    if (p->fixed_width() && shown.size() != static_cast<size_t>(p->width())) __builtin_trap();
  };
  check(tdx::Value(rest));
  if (tdx::Result<tdx::Decimal> d = tdx::Decimal::Parse(rest); d.ok()) check(tdx::Value(*d));
  tdx::Result<tdx::Value> typed = p->deformat(rest);
  if (typed.ok()) check(*typed);
  return 0;
}
