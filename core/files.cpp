/*
 * Defines the shared file objects and use counters that files.h declares, lists them in one table
 * for code that works on any file, and keeps the counter protocol. Each TDX_CORE_FILE_DEF builds a
 * RecordFile from its record type's declaration, with a counter starting at 0. kFiles holds the
 * addresses of those same objects, so core_files, find_core_file, UseFile and ReleaseFile all act
 * on the one instance that every module shares.
 */
#include "core/files.h"

#include <algorithm>
#include <array>

#include "runtime/text/str.h"

// The names and types here must match the extern declarations made by TDX_CORE_FILE in files.h, or
// those declarations are left without a definition.
#define TDX_CORE_FILE_DEF(LABEL, PFX)                     \
  namespace LABEL {                                       \
  ::tdx::data::RecordFile<PFX::Record> file(PFX::Decl()); \
  int32_t Used = 0;                                       \
  }

TDX_CORE_FILE_DEF(AGENCY, AGE)
TDX_CORE_FILE_DEF(AWARDLTR, AWA)
TDX_CORE_FILE_DEF(Code_Def, COD)
TDX_CORE_FILE_DEF(COMP, CMP)
TDX_CORE_FILE_DEF(COMPANY, COM)
TDX_CORE_FILE_DEF(COMPBID, COB)
TDX_CORE_FILE_DEF(DISTBID, BDI)
TDX_CORE_FILE_DEF(DISTRI, DIS)
TDX_CORE_FILE_DEF(EXTPRLTR, EXT)
TDX_CORE_FILE_DEF(HEADBID, HEA)
TDX_CORE_FILE_DEF(MANUF, MAN)
TDX_CORE_FILE_DEF(MDPRODS, MDP)
TDX_CORE_FILE_DEF(MFRDIST, MDX)
TDX_CORE_FILE_DEF(PBComm, PBC)
TDX_CORE_FILE_DEF(PRODBID, PRO)
TDX_CORE_FILE_DEF(PRODUCT, PRD)
TDX_CORE_FILE_DEF(REGIONS, REG)
TDX_CORE_FILE_DEF(SALESREP, SAL)
TDX_CORE_FILE_DEF(SPECSBID, SPE)
TDX_CORE_FILE_DEF(StdComm, STC)
TDX_CORE_FILE_DEF(FAXHEAD, FAX)

namespace tdx::core {
namespace {

#define TDX_ROW(LABEL) \
  CoreFile { #LABEL, &LABEL::file, &LABEL::Used }
// The size 21 must equal the number of rows: a missing row would be left as an entry with a null
// label and null pointers.
const std::array<CoreFile, 21> kFiles = {
    TDX_ROW(AGENCY),  TDX_ROW(AWARDLTR), TDX_ROW(Code_Def), TDX_ROW(COMP),     TDX_ROW(COMPANY),
    TDX_ROW(COMPBID), TDX_ROW(DISTBID),  TDX_ROW(DISTRI),   TDX_ROW(EXTPRLTR), TDX_ROW(HEADBID),
    TDX_ROW(MANUF),   TDX_ROW(MDPRODS),  TDX_ROW(MFRDIST),  TDX_ROW(PBComm),   TDX_ROW(PRODBID),
    TDX_ROW(PRODUCT), TDX_ROW(REGIONS),  TDX_ROW(SALESREP), TDX_ROW(SPECSBID), TDX_ROW(StdComm),
    TDX_ROW(FAXHEAD),
};
#undef TDX_ROW

}  // namespace

std::span<const CoreFile> core_files() { return kFiles; }

const CoreFile* find_core_file(std::string_view label) {
  // Both sides are upper-cased, so "product" finds PRODUCT; the first match in the table wins.
  std::string want = upper(label);
  for (const CoreFile& f : kFiles)
    if (upper(f.label) == want) return &f;
  return nullptr;
}

// Only a positive counter with the file still open skips opening. A kFileNotFound result, whether
// from the first open or from the retry after recovery, creates the file and opens it again.
// Example: counter 0, no file: open reports not found, create, open, counter 1.
Status UseFile(store::KeyedFile& file, int32_t& used) {
  if (used > 0 && file.is_open()) {
    ++used;
    return Status::Ok();
  }
  Status s = file.open();
  if (s.code() == store::kFileLocked) {
    // A lock left by an interrupted writer: recover it and try once more.
    (void)file.send("Recover=10");
    s = file.open();
  }
  if (s.code() == store::kFileNotFound) {
    s = file.create();
    if (s.ok()) s = file.open();
  }
  if (!s.ok()) return s;
  ++used;
  return Status::Ok();
}

void ReleaseFile(store::KeyedFile& file, int32_t& used) {
  if (used <= 0) {
    used = 0;
    return;
  }
  // Only the step from 1 to 0 closes, so two uses need two releases.
  if (--used == 0) file.close();
}

}  // namespace tdx::core
