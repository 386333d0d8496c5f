// The broker's letterhead of a quote: the "From:" block of the brand heading, taken once per run
// from the company defaults (the first COMPANY record) and, when the user asked for it, from the
// settings' alternate company (company_defaults.h).
//
// A Letterhead is the run's own copy of the company record: the alternate company goes over the
// copy, never into COMPANY's buffer or the file, and the layout's "COM:..." fields read the copy
// (resolve()), so another read of COMPANY during the run cannot change what the heading prints.
//
//   Letterhead letterhead_;                            // a member of the report run
//   bool start_of_run() { return letterhead_.load(kNoCompanyFile, GLO::AlternateCompany != 0); }
//   VarRef resolve(std::string_view n) { ...; return letterhead_.resolve(n); }
//
// Windows' thread only; one per run.
#pragma once

#include <string>
#include <string_view>

#include "data/reference.h"
#include "reports/framework/company_defaults.h"
#include "runtime/base/value.h"
#include "runtime/text/str.h"

namespace tdx::reports {

// CLIP(COM:CITY) & ", " & CLIP(COM:STATE) & " " & COM:ZIP, the letterhead's city line.
std::string company_city_line(const COM::Record& company);

class Letterhead {
 public:
  // Reads the company defaults; without a record shows `missing` and returns false (the run
  // ends). With `alternate` the settings' alternate company goes over the copy. Builds COMCSZ.
  bool load(const CompanyMissingMessage& missing, bool alternate);

  const COM::Record& company() const { return company_; }
  const Str<36>& city_line() const { return COMCSZ; }

  // "COMCSZ" and every "COM:..." field name of COMPANY, pointing into this copy; any other name
  // gives an invalid VarRef (the caller resolves it).
  VarRef resolve(std::string_view name);

 private:
  COM::Record company_{};
  Str<36> COMCSZ;
};

}  // namespace tdx::reports
