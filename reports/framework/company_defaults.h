// The company defaults: the broker's own name, address and numbers, the first record of
// COMPANY, which the reports print in their page headers and letterheads.
//
// read_company_defaults() uses COMPANY through its use counter for the read, reads the first
// record in record order into COMPANY's buffer and returns true. When the file has no record it
// shows the report's message (its text and caption, no icon, OK) and returns false: the report
// then ends its run before anything is printed. Which words the message has is the report's
// (each report states them); there are two wordings, below.
//
// The alternate company: a report whose user asked for it (GLO:AlternateCompany) prints the
// company of section "Alternate" of the settings file instead of the record's, key by key
// (Company, Address, City, State, Zip, Phone, Fax, Contact; a missing key prints blank).
#pragma once

#include "data/reference.h"

namespace tdx::reports {

struct CompanyMissingMessage {
  const char* text;
  const char* caption;
};

// The bid listing's wording (also the bid award summary's, the bid summary's, ...).
inline constexpr CompanyMissingMessage kCompanyNotFound = {
    "Please set company defaults under Utility Menu", "Company Defaults Not Found"};
// The distributor quote's wording (also the price authorizations', the bid detail listing's, ...).
inline constexpr CompanyMissingMessage kNoCompanyFile = {
    "Please go to company defaults under the utility menu", "No Company Defaults File"};

// True with the record in COMPANY's buffer; false after the message (or when the file could
// not be opened: the application has ended then).
bool read_company_defaults(const CompanyMissingMessage& missing);
// For a report that prints the company without asking for company defaults: the first record
// into COMPANY's buffer and true; when the file has none the buffer is cleared (the company
// prints blank) and false, without a message. A read error other than "no record" shows
// standard message 35 first.
bool read_company_or_blank();

// The settings' alternate company over `company` (a run's copy of the record).
void use_alternate_company(COM::Record& company);
// True when the settings name an alternate company (an option window offers it only then).
bool alternate_company_named();

}  // namespace tdx::reports
