// The bid brand summary list and its option window (bid_brand_list.h).
#include "reports/bids/bid_brand_list.h"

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
#include "runtime/text/str.h"

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// ?BIDHEAD and ?BRANDHEAD are printed by the report as the bid and the brand change.
constexpr const char* kBidBrandListLayout = R"layout(
report body=500,1302,7500,8948 font="Arial 8"

header at=500,500,7500,781
| kind  | label | text or field              | picture | x    | y   | w    | h   | attributes   |
| text  |       | "Run:"                     |         | 73   | 52  | -    | -   |              |
| field |       | RUNDATE                    | @D1     | 396  | 63  | -    | -   | left         |
| field |       | COM:COMPANY                | @s40    | 2156 | 63  | 3198 | 177 | bold, centred |
| text  |       | "Page:"                    |         | 6656 | 63  | -    | -   |              |
| field |       | #PAGE                      | @N4     | 7156 | 63  | -    | -   | left         |
| field |       | RUNTIME                    | @T3     | 396  | 240 | -    | -   | left         |
| text  | ?TITLE | "Bid Manufacturer Summary" |        | 2500 | 500 | 2510 | 198 | 10 bold, centred, brand="Bid Brand Summary" |

band ?BIDHEAD
| kind  | label | text or field        | picture | x    | y   | w    | h   | attributes   |
| text  |       | "Agency:"            |         | 125  | 83  | 427  | 177 |              |
| field |       | HEA:BID_AGENCY       | @s30    | 615  | 83  | -    | -   |              |
| text  |       | "Open Date:"         |         | 3094 | 83  | 604  | 177 |              |
| field |       | HEA:OPEN_DATE        | @d2     | 3750 | 83  | -    | -   | right        |
| text  |       | "Delivery Period:"   |         | 4677 | 83  | 802  | 177 |              |
| field |       | HEA:DEL_FROMDATE     | @d2     | 5542 | 83  | -    | -   | right        |
| text  |       | "to"                 |         | 6219 | 83  | 208  | 177 | centred      |
| field |       | HEA:DEL_TODATE       | @d2     | 6500 | 83  | -    | -   | right        |
| text  |       | "Bid ID:"            |         | 125  | 354 | -    | -   |              |
| field |       | PRO:BID_ID           | @s24    | 615  | 354 | -    | -   |              |

band ?BRANDHEAD
| kind  | label      | text or field         | picture | x    | y   | w    | h   | attributes   |
| text  | ?MFRPROMPT | "Manufacturer:"       |         | 104  | 104 | 844  | 177 | bold, brand="Brand:" |
| field |            | PRO:MANUFAC           | @s36    | 979  | 104 | 2313 | 177 |              |
| text  |            | "Product Code"        |         | 31   | 406 | 813  | 177 | bold         |
| text  |            | "Product Description" |         | 1427 | 406 | 1240 | 177 | bold         |
| text  |            | "Del Price"           |         | 4260 | 406 | 583  | 177 | bold, right  |
| text  |            | "FOB Price"           |         | 5365 | 406 | 615  | 177 | bold, right  |
| text  |            | "Allowance"           |         | 6469 | 406 | 677  | 177 | bold         |
| line  |            |                       |         | 10   | 573 | 7479 | 0   |              |

band ?DETAILBAND
| kind  | label | text or field | picture | x    | y  | w    | h   | attributes |
| field |       | PRO:PBCODE    | @s14    | 31   | 10 | 927  | 177 |            |
| field |       | PRO:DESCRIP   | @s36    | 1427 | 10 | 2281 | 177 |            |
| field |       | PRO:PRICE     | @s10    | 4177 | 10 | 667  | 177 | right      |
| field |       | PRO:FPRICE    | @s10    | 5313 | 10 | 667  | 177 | right      |
| field |       | PRO:ALLOW     | @s15    | 6469 | 10 | 979  | 177 |            |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

class BidBrandList : public ReportRun {
 protected:
  // These are the same global names the award summary binds. The clauses that BidBrandListFilter
  // adds refer to Glo:Manufac, Glo:ProdCode and Glo:Division by name, next to Glo:BID_ID.
  Status bind_names() override {
    return bind_globals(
        {"Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division", "Glo:BID_ID"});
  }
  // PRODBID drives the run.
  std::vector<UsedFile> files() override {
    // PRODBID comes first as the driving file. SPECSBID and HEADBID serve the view joins, COMPANY
    // the page header, and DISTBID the distributor check.
    return {{&PRODBID::file, &PRODBID::Used},
            {&COMPANY::file, &COMPANY::Used},
            {&DISTBID::file, &DISTBID::Used},
            {&HEADBID::file, &HEADBID::Used},
            {&SPECSBID::file, &SPECSBID::Used}};
  }
  // The company record of the page header, read fresh for every run (never a record some
  // earlier procedure left in the buffer); none prints a blank name.
  bool start_of_run() override {
    (void)read_company_or_blank();
    // The result of the company read is ignored, so a missing COMPANY record never ends this list.
    // The award summary and the detail listing, by contrast, stop when company defaults are
    // absent.
    return true;
  }
  void declare_view(view::View& v) override {
    // Each product line finds its specification line by PRO:BID_ID and PRO:LINE_NUM. The returned
    // index makes that line the parent of the HEADBID join on SPE:BID_ID.
    const int line = v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE",
                                {"PRO:BID_ID", "PRO:LINE_NUM"});
    v.join_key(line, HEADBID::file, "BY_BID_ID", {"SPE:BID_ID"});
    // group_break relies on this order to treat a change of PRO:MANUFAC as a new brand. Because
    // the filter admits only Glo:BID_ID, every row has the same bid and ?BIDHEAD prints once, on
    // the first row.
    v.set_order("+PRO:MANUFAC");
  }
  Result<std::string> filter() override { return BidBrandListFilter(); }
  int record_status() override {
    // With no distributor given there is no per-row check. Otherwise LineQuotedBy decides the row
    // from PRODBID's own bid id and line number.
    if (Glo::Distributor.blank()) return kRecordAccepted;
    const PRO::Record& line = PRODBID::rec();
    return LineQuotedBy(line.BID_ID, line.LINE_NUM, Glo::Distributor) ? kRecordAccepted
                                                                      : kRecordFiltered;
  }
  const report::Layout& layout() override {
    static const report::Layout l = builtin_layout(kBidBrandListLayout, "bid_brand_list.layout");
    return l;
  }
  std::string default_job_title() const override { return "BidMfrListRpt"; }
  Status group_break(report::Report& rpt) override;

 private:
  // started_ forces both headings on the first row, even when that row's bid id equals the
  // initially blank current_bid_. A new report object per call resets it for each run.
  bool started_ = false;
  // The two widths match the @s24 bid id and @s36 manufacturer pictures of the fields they copy.
  Str<24> current_bid_;
  Str<36> current_brand_;
};

// A new bid heads its first brand too; a new brand within the bid has its heading alone.
Status BidBrandList::group_break(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  Status s;
  // Example: rows of bid B with brands A, A, C print ?BIDHEAD and ?BRANDHEAD on the first row,
  // nothing on the second, and ?BRANDHEAD on the third. The tracking state is updated even when a
  // print fails, and that failure is returned.
  if (!started_ || !(line.BID_ID == current_bid_)) {
    s = rpt.print("?BIDHEAD");
    if (s.ok()) s = rpt.print("?BRANDHEAD");
    started_ = true;
    current_bid_ = line.BID_ID;
    current_brand_ = line.MANUFAC;
  } else if (!(line.MANUFAC == current_brand_)) {
    s = rpt.print("?BRANDHEAD");
    current_brand_ = line.MANUFAC;
  }
  return s;
}

class BidBrandListWindow : public BidLineWindow {
 public:
  BidBrandListWindow()
      : BidLineWindow({"Bid Manufacturer List Report", 316, 126, "~BidManufacturerListReport"}) {}

 protected:
  // Print calls the exported report entry itself, so the window and a direct call run through one
  // path.
  void print(ui::Window&) override { BIDMFRLISTRPT(); }
};

}  // namespace

// Unlike the award summary, the manufacturer, product code and division limits go into the filter
// text here. They therefore apply to every row, not only to awarded ones.
Result<std::string> BidBrandListFilter() {
  FilterText f("PRO:BID_ID = Glo:BID_ID and", 200);
  f.append_if(!Glo::Manufac.blank(), " PRO:Manufac = Glo:Manufac and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCODE = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  f.append_if(Glo::Minority == "Y", " HEA:MINIOR_BID = 'Y' and");
  f.append_if(Glo::Brand == "Y", " SPE:BRANDED and");
  return f.text();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(BIDMFRLISTRPT, "Bid Manufacturer Summary");

TDX_REPORT_EXPORT void BIDMFRLISTRPT(void) {
  // As in the other entries, the routing lives on this frame for the whole run. The report's
  // response is discarded.
  tdx::reports::ReportRouting routing;
  tdx::reports::bids::BidBrandList report;
  report.set_routing(&routing);
  (void)report.run();
}

TDX_REPORT_TITLE(BIDMFRLISTRPTMNU, "Bid Manufacturer List Report");

TDX_REPORT_EXPORT void BIDMFRLISTRPTMNU(void) {
  tdx::reports::bids::BidBrandListWindow window;
  (void)window.run();
}
