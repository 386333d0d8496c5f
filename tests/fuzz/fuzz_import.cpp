// Fuzz target for the import line reader: any text is read and checked as an import file
// (JSON lines or CSV, told apart by the first character), storing nothing. A bad line is an
// error naming its line, with a short echo of a bad value; never a crash or a stack overflow.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/dataio/dataio.h"
#include "tests/fuzz/fuzz_seeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tdx::fuzz::write_seeds(
      *argc, *argv,
      {"{\"file\":\"MFRDIST\",\"MDX:MANUF_NAME\":\"A\",\"MDX:DISTRI_NAME\":\"D\"}\n",
       "{\"file\":\"PRODUCT\",\"PRD:PROD_CODE\":\"BS-2001\",\"PRD:PRICE1\":\"12.50\","
       "\"PRD:GROSS_WT\":\"1.25\",\"PRD:EXTND_DESCR\":\"two\\nlines\"}\n",
       "{\"file\":\"HEADBID\",\"HEA:BID_ID\":\"B1\",\"HEA:OPEN_DATE\":\"2024-02-29\","
       "\"HEA:OPEN_TIME\":\"13:45\"}\n{\"file\":\"PRODBID\",\"PRO:QUAN\":12,\"PRO:ExtTerm\":true}"
       "\n",
       "file,MDX:MANUF_NAME,MDX:MFR_DIST_ID\nMFRDIST,\"two\nlines\",1\n",
       "MAN:MANUF_NAME,MAN:CITY\nAcme,Atlanta\n"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tdx::Status s = tdx::core::CheckImportLines("fuzz.txt", in);
  if (!s.ok() && (s.text().empty() || s.text().size() > 400)) __builtin_trap();
  return 0;
}
