// Fuzz target for the settings reader and writer: the input is a settings file as any editor may
// have left it. Every setting written is read back (put_ini's success means get_ini sees it),
// writing the same value again changes nothing (no second section), and a key of another
// section keeps its value. A crash, a sanitizer report or a hang is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "runtime/settings/settings.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tdx::fuzz::write_seeds(
      *argc, *argv,
      {"; Tendix settings\r\n\r\n[DISPLAY STRINGS 2.0]\r\nAskPrvwDialogText = Really?\r\n"
       "Dup=first\r\nDup=second\r\n\r\n[Alternate]\r\nCompany=Acme ; Inc\r\n; end\r\n",
       "\xEF\xBB\xBF[Alternate]\nCompany=Old\n", "[Alternate]\rCompany=Old\r[Next]\rx=1\r",
       "[A]\nx=1", "[Alternate\nCompany=x\n[ alternate ] tail\n  company = y \n"});
  return 0;
}

namespace {
std::string slurp(const std::string& path) { return tdx::fuzz::read_all(path); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "fuzz_settings_" + std::to_string(getpid()) + ".ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)tdx::get_ini("DISPLAY STRINGS 2.0", "Dup", "d", file);
  const std::string other = tdx::get_ini("Other Section", "Kept", "\x01none", file);
  struct {
    const char *section, *key, *value;
  } const writes[] = {
      {"Alternate", "Company", "New Co"}, {" alternate ", "PHONE", "1"}, {"Fresh", "k", ""}};
  for (const auto& w : writes) {
    if (!tdx::put_ini(w.section, w.key, w.value, file).ok()) __builtin_trap();
    if (tdx::get_ini(w.section, w.key, "\x01none", file) != w.value) __builtin_trap();
    std::string before = slurp(file);
    if (!tdx::put_ini(w.section, w.key, w.value, file).ok()) __builtin_trap();
    if (slurp(file) != before) __builtin_trap();
  }
  if (tdx::get_ini("Other Section", "Kept", "\x01none", file) != other) __builtin_trap();
  return 0;
}
