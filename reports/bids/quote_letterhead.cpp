/*
 * Copies the company defaults record into the Letterhead, applies the alternate company to that
 * copy, and rebinds COMPANY's field references to it.
 */
#include "reports/bids/quote_letterhead.h"

#include <cstring>

#include "core/files.h"

namespace tdx::reports {

std::string company_city_line(const COM::Record& company) {
  return std::string(company.CITY.clipped()) + ", " + std::string(company.STATE.clipped()) + " " +
         std::string(company.ZIP.raw());
}

bool Letterhead::load(const CompanyMissingMessage& missing, bool alternate) {
  if (!read_company_defaults(missing)) return false;
  // The whole record buffer is copied, so the alternate company and later COMPANY reads never
  // touch each other.
  std::memcpy(&company_, COMPANY::file.record(), sizeof company_);
  if (alternate) use_alternate_company(company_);
  COMCSZ = company_city_line(company_);
  return true;
}

VarRef Letterhead::resolve(std::string_view name) {
  if (equals_nocase(name, "COMCSZ"))
    return VarRef::String(COMCSZ.data(), static_cast<uint32_t>(COMCSZ.size()));
  if (name.size() > 4 && equals_nocase(name.substr(0, 4), "COM:")) {
    VarRef r = COMPANY::file.field(name);
    if (!r.valid()) return r;
    // The field's offset inside COMPANY's buffer is reused inside company_; a field 40 bytes into
    // the buffer points 40 bytes into the copy.
    const auto offset = static_cast<unsigned char*>(r.ptr) - COMPANY::file.record();
    r.ptr = reinterpret_cast<unsigned char*>(&company_) + offset;
    return r;
  }
  return VarRef();
}

}  // namespace tdx::reports
