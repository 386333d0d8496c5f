// The bid award summary and its option window (bid_award_summary.h).
#include "reports/bids/bid_award_summary.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/bid_line_selection.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// ?DETAILBAND is the line; ?WON and ?LOST follow it as the awards say. "D/F" is the price
// basis in words.
constexpr const char* kBidAwardSummaryLayout = R"layout(
report body=510,1208,7500,9042 font="Arial 8"

header at=500,500,7500,688
| kind  | label | text or field      | picture | x    | y   | w    | h   | attributes             |
| text  |       | "Run:"             |         | 73   | 52  | -    | -   |                        |
| field |       | RUNDATE            | @D1     | 396  | 63  | -    | -   | left                   |
| field |       | COM:COMPANY        | @s40    | 2135 | 63  | 3229 | 177 | bold, centred          |
| text  |       | "Page:"            |         | 6563 | 63  | -    | -   |                        |
| field |       | #PAGE              | @N4     | 7063 | 63  | -    | -   | left                   |
| field |       | RUNTIME            | @T3     | 396  | 240 | -    | -   | left                   |
| text  |       | "Bid Award Report" |         | 2938 | 458 | 1635 | 177 | 10 bold, centred       |

band ?DETAILBAND
| kind  | label | text or field      | picture | x    | y   | w    | h   | attributes             |
| line  |       |                    |         | 10   | 10  | 7469 | 0   |                        |
| text  |       | "Agency:"          |         | 10   | 42  | 438  | 177 |                        |
| field |       | HEA:BID_AGENCY     | @s30    | 490  | 42  | 1667 | 177 |                        |
| text  |       | "Bid ID:"          |         | 2260 | 42  | 323  | 177 |                        |
| field |       | SPE:BID_ID         | @s24    | 2604 | 42  | 1521 | 177 |                        |
| text  |       | "Rec'd Date:"      |         | 4188 | 42  | 604  | 177 |                        |
| field |       | HEA:DATE_RECD      | @d2     | 4781 | 42  | -    | -   | right                  |
| text  |       | "Open Date/Time:"  |         | 5479 | 42  | 844  | 177 |                        |
| field |       | HEA:OPEN_DATE      | @d2     | 6313 | 42  | -    | -   | right                  |
| field |       | HEA:OPEN_TIME      | @t1     | 6948 | 42  | -    | -   | right                  |
| field |       | HEA:AM_PM          | @s2     | 7313 | 42  | -    | -   |                        |
| field |       | SPE:LINE_NUM       | @s12    | 615  | 198 | 1073 | 177 |                        |
| text  |       | "Line Item #:"     |         | 21   | 208 | 615  | 177 |                        |
| text  |       | "Spec Description:" |        | 1813 | 208 | 927  | 177 |                        |
| field |       | SPE:PRODUCT_SPEC   | @s60    | 2719 | 208 | 4719 | 177 |                        |

band ?WON
| kind  | label   | text or field         | picture | x    | y   | w    | h   | attributes        |
| text  |         | "Product Code"        |         | 10   | 52  | 740  | 177 |                   |
| text  |         | "Pack"                |         | 938  | 52  | 292  | 177 |                   |
| text  |         | "Product Description" |         | 1927 | 52  | 1021 | 177 |                   |
| text  |         | "Quantity"            |         | 4010 | 52  | 479  | 177 |                   |
| text  |         | "UN"                  |         | 4563 | 52  | 188  | 177 |                   |
| text  |         | "Price"               |         | 4813 | 52  | 302  | 177 |                   |
| text  |         | "UN"                  |         | 5563 | 52  | 208  | 177 |                   |
| text  |         | "Allowance"           |         | 5813 | 52  | 594  | 177 |                   |
| text  |         | "Billing"             |         | 6792 | 52  | 323  | 177 |                   |
| text  |         | "D/F"                 |         | 7260 | 52  | 188  | 177 |                   |
| field |         | PRO:PBCODE            | @s14    | 10   | 208 | -    | -   |                   |
| field |         | PRO:PACK              | @s14    | 938  | 208 | -    | -   |                   |
| field |         | PRO:DESCRIP           | @s36    | 1927 | 208 | 1948 | 177 |                   |
| field |         | PRO:QUAN              | @n-9    | 3917 | 208 | 573  | 177 | right             |
| field |         | PRO:UNITS             | @s2     | 4563 | 208 | -    | -   |                   |
| field |         | PRO:PRICE             | @s10    | 4813 | 208 | -    | -   |                   |
| field |         | PRO:UNIT              | @s2     | 5563 | 208 | -    | -   |                   |
| field |         | PRO:ALLOW             | @s15    | 5813 | 208 | -    | -   |                   |
| field |         | PRO:NET               | @s3     | 6875 | 208 | -    | -   |                   |
| text  | ?LOC:DF | "FOB"                 |         | 7229 | 208 | -    | -   | text "DEL" when "PRO:PRICE_BASIS = 'D'" |
| text  |         | """Won"""             |         | 10   | 354 | -    | -   |                   |
| text  |         | "Mfr Ref#:"           |         | 1115 | 354 | -    | -   |                   |
| field |         | PRO:MFR_REFNUM        | @s10    | 1635 | 354 | -    | -   |                   |
| text  |         | "Mfr Award#:"         |         | 2417 | 354 | -    | -   |                   |
| field |         | PRO:MFRAWARD          | @s10    | 3115 | 354 | -    | -   |                   |

band ?LOST
| kind    | label      | text or field         | picture | x    | y   | w    | h   | attributes     |
| text    |            | "Competition Awarded:" |        | 21   | 52  | 1135 | 177 |                |
| text    | ?MFRPROMPT | "Manufacturer:"       |         | 1208 | 52  | 760  | 177 | brand="Brand:" |
| field   |            | COB:MANUFAC           | @s25    | 1979 | 52  | 1594 | 177 |                |
| text    |            | "Distributor:"        |         | 3698 | 52  | 594  | 177 |                |
| field   |            | COB:DISTRI            | @s36    | 4333 | 52  | 2333 | 177 |                |
| text    |            | """Lost"""            |         | 10   | 208 | -    | -   |                |
| text    |            | "Notes:"              |         | 969  | 208 | 354  | 177 |                |
| field   |            | COB:TERMS             | @s60    | 1385 | 208 | 4500 | 177 |                |
| text    |            | "Product Code"        |         | 969  | 333 | 729  | 177 |                |
| text    |            | "Pack"                |         | 1927 | 344 | 313  | 177 |                |
| text    |            | "Product Description" |         | 2875 | 354 | 1031 | 177 |                |
| text    |            | "Price"               |         | 5198 | 354 | 344  | 177 |                |
| field   |            | COB:PROD_CODE         | @s14    | 969  | 479 | -    | -   |                |
| field   |            | COB:PACK              | @s14    | 1927 | 479 | -    | -   |                |
| field   |            | COB:PROD_DES          | @s36    | 2875 | 479 | 2250 | 177 |                |
| textbox |            | COB:PRICE             |         | 5198 | 479 | 2240 | -   |                |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

class BidAwardSummary : public ReportRun {
 protected:
  // Registers these globals by name so that filter text and expressions can refer to them, as the
  // filter does with Glo:BID_ID. Glo:Minority and Glo:Brand are not in the list because
  // BidAwardSummaryFilter tests them in C++ and only the clauses they pick reach the text.
  Status bind_names() override {
    return bind_globals(
        {"Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division", "Glo:BID_ID"});
  }
  // SPECSBID drives the run.
  std::vector<UsedFile> files() override {
    // Each entry pairs a file with its Used flag. SPECSBID comes first because it is the driving
    // file. HEADBID, AGENCY, PRODBID and COMPBID are the files the view joins, COMPANY feeds the
    // page header, and DISTBID serves the distributor check.
    return {{&SPECSBID::file, &SPECSBID::Used}, {&AGENCY::file, &AGENCY::Used},
            {&COMPANY::file, &COMPANY::Used},   {&COMPBID::file, &COMPBID::Used},
            {&DISTBID::file, &DISTBID::Used},   {&HEADBID::file, &HEADBID::Used},
            {&PRODBID::file, &PRODBID::Used},   {&PRODUCT::file, &PRODUCT::Used}};
  }
  // The page header prints COM:COMPANY; without company defaults the run ends before any page.
  bool start_of_run() override { return read_company_defaults(kCompanyNotFound); }
  void declare_view(view::View& v) override;
  Result<std::string> filter() override { return BidAwardSummaryFilter(); }
  int record_status() override;
  // The layout text is parsed once, on the first call. Every later run in the process reuses the
  // same static layout object.
  const report::Layout& layout() override {
    static const report::Layout l =
        builtin_layout(kBidAwardSummaryLayout, "bid_award_summary.layout");
    return l;
  }
  std::string default_job_title() const override { return "BidAwardSumRpt"; }
  Status print_detail(report::Report& rpt) override;
};

// SPECSBID is the primary file, read in SPE:BY_BID_ID order. The awarded brand product and the
// awarded competitor bid are joined beside each line, not nested under one another.
void BidAwardSummary::declare_view(view::View& v) {
  v.set_key_order("SPE:BY_BID_ID");
  // join_key returns the header's join index. The agency join uses it as its parent, so AGENCY is
  // looked up by the header's HEA:BID_AGENCY rather than by a field of the line.
  const int header = v.join_key(view::View::kPrimary, HEADBID::file, "BY_BID_ID", {"SPE:BID_ID"});
  v.join_key(header, AGENCY::file, "BY_AGENCY", {"HEA:BID_AGENCY"});
  // Putting AWARD_FLAG = 'Y' in both join conditions means only awarded records join. A line where
  // neither side joins is then dropped by the filter's award clause.
  v.join_condition(view::View::kPrimary, PRODBID::file,
                   "PRO:AWARD_FLAG = 'Y' AND PRO:BID_ID=SPE:BID_ID AND PRO:LINE_NUM=SPE:LINE_NUM");
  v.join_condition(view::View::kPrimary, COMPBID::file,
                   "COB:AWARD_FLAG = 'Y' AND COB:BID_ID=SPE:BID_ID AND COB:LINE_NUM=SPE:LINE_NUM");
}

// The three product limits reject the whole row, not just its won part. Example: with Glo:Manufac
// M1, a row whose awarded product is of M2 but which also has an awarded COMPBID returns
// kRecordFiltered, so neither ?WON nor ?LOST prints for it.
int BidAwardSummary::record_status() {
  const PRO::Record& product = PRODBID::rec();
  // A row awarded only to a competitor has blank PRODBID fields, so AWARD_FLAG is not "Y" and the
  // manufacturer, product code and division limits are skipped.
  if (product.AWARD_FLAG == "Y") {
    if (!Glo::Manufac.blank() && !(product.MANUFAC == Glo::Manufac)) return kRecordFiltered;
    if (!Glo::ProdCode.blank() && !(product.PBCODE == Glo::ProdCode)) return kRecordFiltered;
    if (!Glo::Division.blank() && !(product.PROD_DIVISON == Glo::Division)) return kRecordFiltered;
  }
  // The distributor test takes the bid id and line number from SPECSBID, so it gives the same
  // answer for every row of one line.
  if (!Glo::Distributor.blank()) {
    const SPE::Record& line = SPECSBID::rec();
    if (!LineQuotedBy(line.BID_ID, line.LINE_NUM, Glo::Distributor)) return kRecordFiltered;
  }
  return kRecordAccepted;
}

// The line band prints on every accepted row, then each of the won and lost bands by its own
// side's award flag. A side with no joined record has blank fields and never matches "Y". The
// first failed print skips the remaining bands and its status is returned.
Status BidAwardSummary::print_detail(report::Report& rpt) {
  Status s = rpt.print("?DETAILBAND");
  if (s.ok() && PRODBID::rec().AWARD_FLAG == "Y") s = rpt.print("?WON");
  if (s.ok() && COMPBID::rec().AWARD_FLAG == "Y") s = rpt.print("?LOST");
  return s;
}

// ---- the option window ----------------------------------------------------------------------

class BidAwardSummaryWindow : public BidLineWindow {
 public:
  BidAwardSummaryWindow()
      : BidLineWindow({"Bid Award Summary Report", 315, 126, "~BidAwardSummaryReport"}) {}

 protected:
  // Runs the report at once. The response is discarded here because the run also leaves it in
  // GlobalResponse, and the window stays open for another run.
  void print(ui::Window&) override { (void)RunBidAwardSummary(); }
};

}  // namespace

// Glo:Minority and Glo:Brand are tested when the text is built, so a change to them after this
// point counts only at the next build. Example: Minority "Y" with Brand "N" gives the base text
// followed by " HEA:MINIOR_BID = 'Y' and".
Result<std::string> BidAwardSummaryFilter() {
  FilterText f("SPE:BID_ID = Glo:BID_ID and (COB:AWARD_FLAG = 'Y' or PRO:AWARD_FLAG = 'Y') and",
               200);
  f.append_if(Glo::Minority == "Y", " HEA:MINIOR_BID = 'Y' and");
  f.append_if(Glo::Brand == "Y", " SPE:BRANDED and");
  return f.text();
}

// The routing object lives in this frame and the report is given only its address, so the routing
// must outlast report.run(). The value returned is the run's response.
int32_t RunBidAwardSummary() {
  ReportRouting routing;
  BidAwardSummary report;
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(BIDAWARDSUMRPTMNU, "Bid Award Summary Report");

// A new window is built on every menu call, so each call starts from the window's initial state.
// Its run result is discarded.
TDX_REPORT_EXPORT void BIDAWARDSUMRPTMNU(void) {
  tdx::reports::bids::BidAwardSummaryWindow window;
  (void)window.run();
}
