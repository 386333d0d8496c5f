// The six directories: one report driven by a table of the six (directories.h).
#include "reports/catalog/directories.h"

#include <array>
#include <optional>

#include "core/files.h"
#include "reports/catalog/directory_layouts.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/routing.h"
#include "runtime/text/str.h"

// Declared at global scope, ahead of the namespace, so the TDX_REPORT_TITLE lines and the
// definitions at the end of the file can name these six.
TDX_REPORT_EXPORT void MFRSUMMARYREPORT(void);
TDX_REPORT_EXPORT void MFRDETAILREPORT(void);
TDX_REPORT_EXPORT void DISTSUMMARYREPORT(void);
TDX_REPORT_EXPORT void DISTDETAILREPORT(void);
TDX_REPORT_EXPORT void AGENCYSUMMARYREPORT(void);
TDX_REPORT_EXPORT void AGENCYDETAILREPORT(void);

namespace tdx::reports::catalog {

namespace {

// The comments memo: the only memo of MANUF, DISTRI and AGENCY.
constexpr size_t kCommentsMemo = MAN::COMMENTS_MEMO;
// One constant reads and clears the memo of whichever of the three files a table row names, so the
// build stops here if their comment memo numbers ever differ; otherwise set_comment_lines or
// print_detail would touch another memo.
static_assert(kCommentsMemo == static_cast<size_t>(DIS::COMMENTS_MEMO) &&
              kCommentsMemo == static_cast<size_t>(AGE::COMMENTS_MEMO));

// Report fonts for the table rows; only the distributor summary uses kSansSerif.
constexpr std::string_view kArial = "Arial 8";
constexpr std::string_view kSansSerif = "MS Sans Serif 8";

// In DirectoryKind order.
// clang-format off
const std::array<Directory, 6>& directories() {
  // Built on the first call and indexed by DirectoryKind's value, so the rows must stay in the
  // enum's order. Summary rows leave the second-address names empty; set_address_lines, their only
  // reader, runs for detail rows alone. The agency detail is the one row with comment_lines false,
  // and the agency summary the one with kAgencySummaryTotals.
  static const std::array<Directory, 6> table = {{
      // job title           file              counter          key          detail comment lines
      //   second address city, state, zip          font        heading, band, totals, total label
      {"MfrSummaryReport",    &MANUF::file,     &MANUF::Used,    "BY_MANUF",  false, true,
         "", "", "",                                kArial,     kMfrSummaryHeading, kMfrSummaryBand, kDirectoryTotals, kMfrTotalLabel},
      {"MfrDetailReport",     &MANUF::file,     &MANUF::Used,    "BY_MANUF",  true,  true,
         "ALT_CITY", "ALT_STATE", "ALT_ZIP",        kArial,     kMfrDetailHeading, kMfrDetailBand, kDirectoryTotals, kMfrTotalLabel},
      {"DistSummaryReport",   &DISTRI::file,    &DISTRI::Used,   "BY_DISTRI", false, true,
         "", "", "",                                kSansSerif, kDistSummaryHeading, kDistSummaryBand, kDirectoryTotals, kDistTotalLabel},
      {"DistDetailReport",    &DISTRI::file,    &DISTRI::Used,   "BY_DISTRI", true,  true,
         "ALT_CITY", "ALT_STATE", "ALT_ZIP",        kArial,     kDistDetailHeading, kDistDetailBand, kDirectoryTotals, kDistTotalLabel},
      {"AgencySummaryReport", &AGENCY::file,    &AGENCY::Used,   "BY_AGENCY", false, true,
         "", "", "",                                kArial,     kAgencySummaryHeading, kAgencySummaryBand, kAgencySummaryTotals, kAgencyTotalLabel},
      {"AgencyDetailReport",  &AGENCY::file,    &AGENCY::Used,   "BY_AGENCY", true,  false,
         "SCITY", "SSTATE", "SZIP",                 kArial,     kAgencyDetailHeading, kAgencyDetailBand, kDirectoryTotals, kAgencyTotalLabel},
  }};
  // The table lives for the whole program, so the reference DirectoryReport keeps in d_ stays
  // valid.
  return table;
}
// clang-format on

// "City, ST 12345     ": the city and state clipped, the zip with all its characters, cut to 40.
std::string city_state_zip(store::KeyedFile& f, const char* city, const char* state,
                           const char* zip) {
  // The zip is not clipped, so its trailing blanks stay in the text.
  std::string s = std::string(clip(f.get_value(city).text())) + ", " +
                  std::string(clip(f.get_value(state).text())) + " " + f.get_value(zip).text();
  // Cut to 40, the width of ADDCSZ and ALTADDCSZ; a shorter text is returned whole.
  return s.substr(0, 40);
}

}  // namespace

// MfrSummary picks the first row and AgencyDetail the sixth.
const Directory& directory(DirectoryKind kind) { return directories()[static_cast<size_t>(kind)]; }

std::string directory_layout_text(const Directory& d) {
  // The body starts at y 1500, right under the page header, which starts at 500 and is 1000 high.
  std::string text = "report body=500,1500,7500,8750 font=\"" + std::string(d.font) + "\"\n";
  // Each heading piece goes right after the page header, whose table its rows extend. The band
  // follows the group line, and each total label follows the totals footer it belongs to.
  // Reordering the pieces would move rows into another section.
  for (std::string_view piece : {kDirectoryVariables, kDirectoryPageHeader, d.heading,
                                 kDirectoryGroup, d.band, d.totals, d.total_label, kDirectoryEnd})
    text += piece;
  return text;
}

// d_ binds to the table row for kind and, being a reference, is never reseated.
DirectoryReport::DirectoryReport(DirectoryKind kind) : kind_(kind), d_(directory(kind)) {}

std::vector<UsedFile> DirectoryReport::files() { return {{d_.file, d_.used}}; }

// Name order through the file's name key.
void DirectoryReport::declare_view(view::View& v) { v.set_key_order(d_.key); }

// Holds one layout per kind in a function-local static, so each is built on its first run and
// reused after that; the brand detail, for example, is built once under the name
// "MfrDetailReport.layout".
const report::Layout& DirectoryReport::layout() {
  static std::array<std::optional<report::Layout>, 6> layouts;
  std::optional<report::Layout>& l = layouts[static_cast<size_t>(kind_)];
  if (!l) l = builtin_layout(directory_layout_text(d_), std::string(d_.job_title) + ".layout");
  return *l;
}

Status DirectoryReport::set_address_lines(report::Report& rpt) {
  store::KeyedFile& f = *d_.file;
  // A failure on ADDCSZ is returned at once, and ALTADDCSZ is then left unset.
  Status s = rpt.set_var("ADDCSZ", city_state_zip(f, "CITY", "STATE", "ZIP"));
  if (!s.ok()) return s;
  // For agencies this line comes from SCITY, SSTATE and SZIP.
  return rpt.set_var("ALTADDCSZ",
                     city_state_zip(f, d_.second_city, d_.second_state, d_.second_zip));
}

// Four lines of 60 from the first 240 characters of the memo; a blank memo clears them.
Status DirectoryReport::set_comment_lines(report::Report& rpt) {
  const std::string& memo = d_.file->memo(kCommentsMemo);
  const bool blank = is_blank(memo);
  static const char* const kLines[] = {"COMMENT1", "COMMENT2", "COMMENT3", "COMMENT4"};
  for (long i = 0; i < 4; ++i) {
    // sub counts from 1: i = 0 gives characters 1-60 and i = 3 gives 181-240. A blank memo sets
    // all four lines to empty. The first failing set_var ends the loop and leaves the later lines
    // as they were.
    Status s = rpt.set_var(kLines[i], blank ? std::string() : sub(memo, 1 + 60 * i, 60));
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status DirectoryReport::print_detail(report::Report& rpt) {
  Status s;
  // Each step runs only while the ones before it succeeded, and the band prints last, after its
  // variables are set.
  if (d_.detail) s = set_address_lines(rpt);
  if (s.ok() && d_.comment_lines) s = set_comment_lines(rpt);
  if (s.ok()) s = rpt.print("?DETAILBAND");
  // Runs for every detail variant, even when a step failed. It runs only after printing, so the
  // band, the agency detail's text box included, shows this record's memo, and a later record read
  // without one cannot show it.
  if (d_.detail) d_.file->memo(kCommentsMemo).clear();
  return s;
}

namespace {

void run_directory(DirectoryKind kind) {
  ReportRouting routing;
  // routing is declared first, so it is destroyed after report, which holds a pointer to it for
  // the whole run.
  DirectoryReport report(kind);
  report.set_routing(&routing);
  report.run();
}

}  // namespace

}  // namespace tdx::reports::catalog

// ---- exports --------------------------------------------------------------------------------

using tdx::reports::catalog::DirectoryKind;

// Each export pairs a title with a one-line function that runs one DirectoryKind.
TDX_REPORT_TITLE(MFRSUMMARYREPORT, "Product Manufacturer Summary Report");

TDX_REPORT_EXPORT void MFRSUMMARYREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::MfrSummary);
}
TDX_REPORT_TITLE(MFRDETAILREPORT, "Product Manufacturer Detail Report");

TDX_REPORT_EXPORT void MFRDETAILREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::MfrDetail);
}
TDX_REPORT_TITLE(DISTSUMMARYREPORT, "Product Distributor Summary Report");

TDX_REPORT_EXPORT void DISTSUMMARYREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::DistSummary);
}
TDX_REPORT_TITLE(DISTDETAILREPORT, "Product Distributor Detail Report");

TDX_REPORT_EXPORT void DISTDETAILREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::DistDetail);
}
TDX_REPORT_TITLE(AGENCYSUMMARYREPORT, "Agency Summary Report");

TDX_REPORT_EXPORT void AGENCYSUMMARYREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::AgencySummary);
}
TDX_REPORT_TITLE(AGENCYDETAILREPORT, "Agency Detail Report");

TDX_REPORT_EXPORT void AGENCYDETAILREPORT(void) {
  tdx::reports::catalog::run_directory(DirectoryKind::AgencyDetail);
}
