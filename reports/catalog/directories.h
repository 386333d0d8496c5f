// The directories: every record of the brand, distributor or agency file in name order, one
// detail band per record, and the count printed once after the last. Six exports, each run
// directly by the main module without an option window:
//
//   export                file, key              variant   job title
//   MFRSUMMARYREPORT      MANUF, MAN:BY_MANUF    summary   "MfrSummaryReport"
//   MFRDETAILREPORT       MANUF, MAN:BY_MANUF    detail    "MfrDetailReport"
//   DISTSUMMARYREPORT     DISTRI, DIS:BY_DISTRI  summary   "DistSummaryReport"
//   DISTDETAILREPORT      DISTRI, DIS:BY_DISTRI  detail    "DistDetailReport"
//   AGENCYSUMMARYREPORT   AGENCY, AGE:BY_AGENCY  summary   "AgencySummaryReport"
//   AGENCYDETAILREPORT    AGENCY, AGE:BY_AGENCY  detail    "AgencyDetailReport"
//
// One report, DirectoryReport, runs all six from a row of a table (Directory): the file and key,
// the layout pieces, the second address of the detail variant and whether the comments print as
// four lines. There is no selection and no filter; all records of the file are read with
// read-ahead on. Per record:
//   - detail variants: ADDCSZ = city clipped + ", " + state clipped + " " + zip (all 10
//     characters), cut to 40; ALTADDCSZ the same from the second address (alternate for brands,
//     shipping for distributors and agencies);
//   - all but the agency detail: COMMENT1..COMMENT4 = characters 1-60, 61-120, 121-180, 181-240
//     of the comments memo (the rest of a longer memo is not printed), all blank for a blank
//     memo; the agency detail prints the whole memo in a text box instead;
//   - the detail band; detail variants then clear the memo buffer, so a record read without a
//     memo cannot show the one before.
// The count is the layout's (layout variable TTLRECCOUNT, one per detail band) in the footer of
// a group that never breaks. GLO:Pellam turns the brand reports' title, name header and total
// label into their "Brand" wording. An empty file ends with the routing's empty-run message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/framework/report_run.h"

namespace tdx::reports::catalog {

struct Directory {
  const char* job_title;  // "MfrSummaryReport"
  store::KeyedFile* file;
  int32_t* used;
  const char* key;  // "BY_MANUF"
  bool detail;
  bool comment_lines;  // COMMENT1..4 from the memo (all but the agency detail)
  // The fields of the second address (detail variants): city, state, zip.
  const char* second_city;
  const char* second_state;
  const char* second_zip;
  // The layout's pieces (directory_layouts.h).
  std::string_view font;  // the report's font
  std::string_view heading, band, totals, total_label;
};

enum class DirectoryKind {
  MfrSummary,
  MfrDetail,
  DistSummary,
  DistDetail,
  AgencySummary,
  AgencyDetail
};

const Directory& directory(DirectoryKind kind);
// The whole layout text of a directory, from its pieces.
std::string directory_layout_text(const Directory& d);

class DirectoryReport : public ReportRun {
 public:
  explicit DirectoryReport(DirectoryKind kind);

 protected:
  std::vector<UsedFile> files() override;
  void declare_view(view::View& v) override;
  const report::Layout& layout() override;
  std::string default_job_title() const override { return d_.job_title; }
  Status print_detail(report::Report& rpt) override;

 private:
  Status set_address_lines(report::Report& rpt);
  Status set_comment_lines(report::Report& rpt);

  DirectoryKind kind_;
  const Directory& d_;
};

}  // namespace tdx::reports::catalog
