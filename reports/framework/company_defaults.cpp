/*
 * Reads the first COMPANY record into the file's buffer for report headers and tells three cases
 * apart: a record found, an empty file, or a file that could not be opened. The two public readers
 * differ only in whether an empty file shows the report's message. The alternate company is filled
 * field by field from the settings file's Alternate section, where a missing key gives blank.
 */
#include "reports/framework/company_defaults.h"

#include "core/files.h"
#include "files/file_use.h"
#include "files/standard_messages.h"
#include "reports/framework/display_strings.h"
#include "runtime/settings/settings.h"
#include "runtime/store/errors.h"
#include "runtime/text/str.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports {

namespace {

enum class CompanyRead { kFound, kNone, kNotOpened };

// The first COMPANY record in record order; the buffer cleared when there is none.
CompanyRead read_first_company() {
  FileUse use(COMPANY::file, COMPANY::Used);
  if (!use.ok()) return CompanyRead::kNotOpened;
  // Cleared first so a failed set_file() or next() cannot leave an earlier company in the buffer.
  COMPANY::file.clear();
  Status s = COMPANY::file.set_file();
  if (s.ok()) s = COMPANY::file.next();
  if (s.ok()) return CompanyRead::kFound;
  // kRecordNotAvailable is the empty-file case and stays silent; any other failure is saved and
  // announced with standard message 35.
  if (s.code() != store::kRecordNotAvailable) {
    // A file that cannot be read is said as such before the report's own words.
    save_status(s);
    standard_message(35, COMPANY::file.decl().label);
  }
  COMPANY::file.clear();
  return CompanyRead::kNone;
}

}  // namespace

bool read_company_defaults(const CompanyMissingMessage& missing) {
  const CompanyRead r = read_first_company();
  // kNotOpened shows nothing here, and the caller gets false just as for an empty file.
  if (r == CompanyRead::kNone) ui::message(missing.text, missing.caption, ui::Icon::None);
  return r == CompanyRead::kFound;
}

bool read_company_or_blank() { return read_first_company() == CompanyRead::kFound; }

void use_alternate_company(COM::Record& company) {
  auto get = [](const char* key) { return get_ini("Alternate", key, "", kSettingsFile); };
  company.COMPANY = get("Company");
  company.ADDRESS = get("Address");
  company.CITY = get("City");
  company.STATE = get("State");
  company.ZIP = get("Zip");
  company.PHONE = get("Phone");
  company.FAX = get("Fax");
  company.CONTACT = get("Contact");
}

bool alternate_company_named() {
  return !is_blank(get_ini("Alternate", "Company", "", kSettingsFile));
}

}  // namespace tdx::reports
