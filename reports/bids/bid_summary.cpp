// The bid summary report and its option window (bid_summary.h).
#include "reports/bids/bid_summary.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/bids/bid_line_conditions.h"
#include "reports/bids/bid_selection_window.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"

namespace GLO {
// Switches allowance printing on when it equals 1. The window's check box sets it through local(),
// the layout's price heading reads it through resolve(), and print_detail reads it directly.
uint8_t PRINTALLOW = 0;
}  // namespace GLO

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// One group per bid: its heading starts the bid, the separator line ends it (also the last one,
// before the totals). The brand and distributor of the selection show in the heading only when
// chosen.
constexpr const char* kBidSummaryLayout = R"layout(
report body=510,1333,10000,6417 font="Arial 8 regular" landscape
variable TTLBIDS long count on=?BIDHEAD
variable TTLSPECS long count on=?DETAILBAND
variable LOC:PRICE string(10)
variable LOC:AWARDFLAG string(3)

header at=500,500,10000,833
| kind  | label | text or field                | picture | x    | y   | w    | h   | attributes       |
| field |       | COM:COMPANY                  | @s40    | 3302 | 63  | 3396 | -   | 10 bold, centred |
| field |       | RUNDATE                      | @D1     | 104  | 438 | -    | -   | left             |
| field |       | RUNTIME                      | @T3     | 104  | 615 | -    | -   | left             |
| line  |       |                              |         | 21   | 385 | 9969 | 0   |                  |
| text  |       | "From:"                      |         | 4063 | 604 | -    | -   |                  |
| field |       | BeginDate1                   | @d2     | 4365 | 604 | -    | -   | right            |
| text  |       | "To:"                        |         | 5125 | 604 | -    | -   |                  |
| field |       | EndDate1                     | @d2     | 5313 | 604 | -    | -   | right            |
| line  |       |                              |         | 10   | 792 | 9979 | 0   |                  |
| field |       | #PAGE                        | @N4     | 9563 | 438 | -    | -   | left             |
| text  |       | "Summary Bid Listing Report" |         | 3563 | 406 | 2875 | -   | 10 bold, centred |
| text  |       | "Page:"                      |         | 9063 | 438 | -    | -   |                  |

break ?BID by=PRO:BID_ID
header ?BIDHEAD
| kind  | label        | text or field        | picture | x    | y   | w    | h   | attributes |
| text  |              | "Bid Agency:"        |         | 135  | 73  | 656  | 177 | |
| field |              | HEA:BID_AGENCY       | @s30    | 917  | 73  | 2333 | 177 | bold |
| text  | ?MFRPROMPT   | "Manufacturer:"      |         | 3313 | 63  | 750  | 177 | brand="Brand", hidden when "NOT Glo:Manufac" |
| field |              | Glo:Manufac          | @s36    | 4188 | 63  | 2354 | 177 | hidden when "NOT Glo:Manufac" |
| text  | ?DISTPROMPT  | "Distributor:"       |         | 7167 | 73  | 583  | 177 | hidden when "NOT Glo:Distributor" |
| field |              | Glo:Distributor      | @s36    | 7885 | 73  | -    | -   | hidden when "NOT Glo:Distributor" |
| text  |              | "Bid ID:"            |         | 135  | 281 | -    | -   | |
| field |              | PRO:BID_ID           | @s24    | 917  | 281 | 1604 | 177 | |
| text  |              | "Rec'd Date:"        |         | 2594 | 281 | 625  | 177 | |
| field |              | HEA:DATE_RECD        | @d2     | 3167 | 281 | -    | -   | right |
| text  |              | "Open Date:"         |         | 3833 | 281 | 604  | 177 | |
| field |              | HEA:OPEN_DATE        | @d2     | 4375 | 281 | -    | -   | right |
| text  |              | "Del From:"          |         | 5115 | 281 | -    | -   | |
| field |              | HEA:DEL_FROMDATE     | @d2     | 5573 | 281 | -    | -   | right |
| text  |              | "To:"                |         | 6260 | 281 | -    | -   | |
| field |              | HEA:DEL_TODATE       | @d2     | 6396 | 281 | -    | -   | right |
| text  |              | "Sales Rep:"         |         | 7167 | 281 | 583  | 177 | |
| field |              | HEA:SALES_REP        | @s36    | 7896 | 281 | 2083 | 177 | |
| text  |              | "Bid Line #"         |         | 10   | 552 | 708  | 177 | bold, underline |
| text  |              | "Bid Specifications" |         | 802  | 552 | 1125 | 177 | bold, underline |
| text  |              | "Quantity"           |         | 2583 | 552 | 615  | 177 | bold, underline, right |
| text  | ?PRICEHEAD   | "Price"              |         | 3302 | 552 | 469  | 177 | bold, underline, text "Allow" when "GLO:PRINTALLOW = 1" |
| text  | ?MFRHEAD     | "Manufacturer"       |         | 3958 | 552 | 1135 | 177 | bold, underline, brand="Brand" |
| text  |              | "Product Code"       |         | 5865 | 552 | 875  | 177 | bold, underline |
| text  |              | "Pack"               |         | 6750 | 552 | 406  | 177 | bold, underline |
| text  |              | "Description"        |         | 7406 | 552 | 760  | 177 | bold, underline |
| text  |              | "Bid#"               |         | 8854 | 552 | 396  | 177 | bold, underline |
| text  |              | "Awd"                |         | 9510 | 552 | 323  | 177 | bold, underline, centred |

band ?DETAILBAND
| kind  | label | text or field    | picture | x    | y  | w    | h   | attributes |
| field |       | PRO:LINE_NUM     | @s12    | 10   | 10 | -    | -   | |
| field |       | SPE:PRODUCT_SPEC | @s60    | 802  | 10 | 1740 | 177 | |
| field |       | PRO:QUAN         | @n-10   | 2583 | 10 | 625  | 177 | right |
| field |       | LOC:PRICE        | @s10    | 3313 | 10 | -    | -   | |
| field |       | PRO:MANUFAC      | @s36    | 3958 | 10 | 1875 | 177 | |
| field |       | PRO:PBCODE       | @s14    | 5865 | 10 | -    | -   | |
| field |       | PRO:PACK         | @s14    | 6750 | 10 | 656  | 177 | |
| field |       | PRO:DESCRIP      | @s36    | 7406 | 10 | 1406 | 177 | |
| field |       | PRO:MFR_REFNUM   | @s10    | 8854 | 10 | 667  | 177 | |
| field |       | LOC:AWARDFLAG    | @s3     | 9510 | 10 | 323  | 177 | centred |

band ?COMMISSION
| kind  | label | text or field  | picture   | x   | y  | w   | h   | attributes |
| text  |       | "Commission:"  |           | 10  | 10 | 677 | 177 | right |
| field |       | SPE:COMMISSION | @n$-13.2  | 802 | 10 | 813 | 177 | left |

footer ?SEPARATOR
| kind  | label | text or field  | picture   | x   | y  | w    | h   | attributes |
| line  |       |                |           | 10  | 10 | 9958 | 0   | |
end

summary ?TOTALS
| kind  | label | text or field           | picture | x    | y  | w    | h   | attributes  |
| text  |       | "Total Bids:"           |         | 2656 | 52 | 646  | -   | bold        |
| field |       | TTLBIDS                 | @n-6    | 3531 | 52 | -    | -   | bold, right |
| text  |       | "Total Specifications:" |         | 5604 | 52 | 1271 | -   | bold        |
| field |       | TTLSPECS                | @n-6    | 6979 | 52 | -    | -   | bold, right |

footer at=500,7750,10000,250
form at=500,500,10000,7500
)layout";

// ---- the report -----------------------------------------------------------------------------

class BidSummary : public ReportRun {
 public:
  // Only a value of exactly 1 prints the commission band; any other value leaves it out.
  explicit BidSummary(int32_t show_commission) : show_commission_(show_commission) {}

 protected:
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  // The run starts by reading the company defaults, whose COMPANY record the page header shows.
  bool start_of_run() override { return read_company_defaults(kCompanyNotFound); }
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  int record_status() override;
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  std::string default_job_title() const override { return "BidSummaryRpt"; }
  Status print_detail(report::Report& rpt) override;

 private:
  const int32_t show_commission_;
};

// The names the filter reads (the files' records are bound when they open).
Status BidSummary::bind_names() {
  // Binds the globals by their text names so that the filter text built in filter() can refer to
  // them.
  return bind_globals({"Glo:Agency", "Glo:BID_ID", "BeginDate1", "EndDate1", "BeginDate2",
                       "EndDate2", "Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division",
                       "Glo:BidPrice", "Glo:AgeTypeSize", "Glo:PackSize", "GLO:NewSpecOnly"});
}

// PRODBID drives the run with its specification line, bid and agency; the others are read per
// line.
std::vector<UsedFile> BidSummary::files() {
  // The list must include every file that declare_view joins and that the layout or record tests
  // read, including COMPANY for the page header.
  return {{&PRODBID::file, &PRODBID::Used}, {&SPECSBID::file, &SPECSBID::Used},
          {&HEADBID::file, &HEADBID::Used}, {&AGENCY::file, &AGENCY::Used},
          {&COMPBID::file, &COMPBID::Used}, {&DISTBID::file, &DISTBID::Used},
          {&DISTRI::file, &DISTRI::Used},   {&MANUF::file, &MANUF::Used},
          {&COMPANY::file, &COMPANY::Used}};
}

void BidSummary::declare_view(view::View& v) {
  // PRODBID lines drive the view. Each line picks up its specification by bid and line number and
  // its heading by bid id, and the heading in turn brings in its agency.
  v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE", {"PRO:BID_ID", "PRO:LINE_NUM"});
  // The heading join's index is kept so that the agency joins to the heading, keyed by the
  // heading's agency, rather than to the line.
  const int bid = v.join_key(view::View::kPrimary, HEADBID::file, "BY_BID_ID", {"PRO:BID_ID"});
  v.join_key(bid, AGENCY::file, "BY_AGENCY", {"HEA:BID_AGENCY"});
  // The order keeps all lines of one bid together, by received date, then bid, then line. The
  // layout's ?BID break on PRO:BID_ID depends on this grouping.
  v.set_order("+HEA:DATE_RECD,+PRO:BID_ID,+PRO:LINE_NUM");
}

// Built once per run. The bid price type is not a piece of it: its rule ("NET" also finds "P")
// is the record test's.
Result<std::string> BidSummary::filter() {
  // Glo:OpenDate picks the date that bounds the range. For example, with OpenDate 0, a bid id
  // given and everything else blank, the pieces are the HEA:DATE_RECD range followed by "
  // PRO:BID_ID = Glo:BID_ID and".
  FilterText f(Glo::OpenDate != 0 ? "HEA:OPEN_DATE => BeginDate1 and HEA:OPEN_DATE <= EndDate1 and"
                                  : "HEA:DATE_RECD => BeginDate1 and HEA:DATE_RECD <= EndDate1 and",
               1024);
  f.append_if(!Glo::BID_ID.blank(), " PRO:BID_ID = Glo:BID_ID and");
  f.append_if(!Glo::Minority.blank(), " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!Glo::Manufac.blank(), " PRO:Manufac = Glo:Manufac and");
  f.append_if(!Glo::Agency.blank(), " HEA:BID_AGENCY = Glo:Agency and");
  f.append_if(!Glo::AgeTypeSize.blank(), " AGE:Type_Size = Glo:AgeTypeSize and");
  // A non-zero flag is compared as a value against PRO:SERVE rather than only tested for being
  // set.
  f.append_if(GLO::NewSpecOnly != 0, " PRO:SERVE = GLO:NewSpecOnly and");
  f.append_if(!Glo::PackSize.blank(), " Pro:Pack = Glo:PackSize and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCode = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  return f.text();
}

// The line test, on each line the filter passed.
int BidSummary::record_status() {
  const PRO::Record& line = PRODBID::rec();
  // The bid price test runs first and rejects the line outright; only lines that pass it go on to
  // the shared option test.
  if (!Glo::BidPrice.blank() && !net_matches(line.NET)) return kRecordFiltered;
  return line_meets_options(line) ? kRecordAccepted : kRecordFiltered;
}

const report::Layout& BidSummary::layout() {
  // The function-local static parses the layout on the first call only; every later run uses the
  // same layout.
  static const report::Layout l = builtin_layout(kBidSummaryLayout, "bid_summary.layout");
  return l;
}

VarRef BidSummary::resolve(std::string_view name) {
  // Exposes the switch to the layout's condition "GLO:PRINTALLOW = 1". Any other name gets an
  // empty reference.
  if (name == "GLO:PRINTALLOW") return VarRef::Byte(&GLO::PRINTALLOW);
  return VarRef();
}

// "W" for an awarded product line, "L" when a competitor won the line, else "_".
std::string award_mark(const PRO::Record& line) {
  // An awarded line is marked "W" before the competitor check, so "L" appears only on lines not
  // awarded to the product.
  if (line.AWARD_FLAG == "Y") return "W";
  return competitor_won(line) ? "L" : "_";
}

// The bid heading comes from the group (the layout); here the line's price and award mark, the
// line, and its commission when asked for.
Status BidSummary::print_detail(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  // Falls back to FPRICE when PRICE is blank.
  Str<10> price = line.PRICE.blank() ? line.FPRICE.raw() : line.PRICE.raw();
  // In allowance mode the price is replaced by at most the first 10 characters of ALLOW, which
  // matches the string(10) declared for LOC:PRICE.
  if (GLO::PRINTALLOW == 1) price = line.ALLOW.raw().substr(0, 10);
  Status s = rpt.set_var("LOC:PRICE", Value(price.raw()));
  // Each step runs only if the one before it succeeded, so the first failing status is the one
  // returned.
  if (s.ok()) s = rpt.set_var("LOC:AWARDFLAG", Value(award_mark(line)));
  if (s.ok()) s = rpt.print("?DETAILBAND");
  // The commission band needs both the run's switch at 1 and a non-zero commission on the line's
  // joined specification record.
  if (s.ok() && show_commission_ == 1 && !SPECSBID::rec().COMMISSION.get().is_zero())
    s = rpt.print("?COMMISSION");
  return s;
}

// ---- the option window ----------------------------------------------------------------------

constexpr const char* kPrintAllow = "?GLO:PRINTALLOW";

BidWindowVariant bid_summary_window() {
  BidWindowVariant v;
  v.title = "Bid Summary Report";
  v.width = 360;
  v.height = 166;
  v.help = "~BidSummaryReport";
  // Six family controls are left out: the bid type, manufacturer type/size and sales
  // representative prompts and their entries.
  v.without = {"?BidTypePrompt", kBidTypeEntry,     kTypeSizePrompt,
               "?GLO:TypeSize",  "?SalesRepPrompt", kSalesRepEntry};
  // With the sales representative row at y 90 gone, each later row moves up: distributor from 103
  // to 90, product code from 114 to 102, minority from 127 to 114, and competitor and bid price
  // from 137 to 124. The -1 values keep each control's family width and height.
  v.moved = {{"?DistributorPrompt", {31, 90, -1, -1}},   {"?Glo:Distributor", {81, 90, -1, -1}},
             {"?DistTypeSizePrompt", {243, 90, -1, -1}}, {"?Glo:DistTypeSize", {283, 90, -1, -1}},
             {"?ProdCodePrompt", {31, 102, -1, -1}},     {kProdCodeEntry, {81, 102, -1, -1}},
             {"?DivisionPrompt", {152, 102, -1, -1}},    {"?Glo:Division", {183, 102, -1, -1}},
             {"?PackSizePrompt", {251, 102, -1, -1}},    {"?Glo:PackSize", {283, 102, -1, -1}},
             {"?Glo:Minority", {81, 114, -1, -1}},       {"?CompetitorPrompt", {31, 124, -1, -1}},
             {"?Glo:Competitor", {81, 124, -1, -1}},     {"?BidPricePrompt", {249, 124, -1, -1}},
             {"?Glo:BidPrice", {283, 124, -1, -1}},      {"?BidPriceNote", {305, 124, -1, -1}}};
  // The allowance switch starts hidden; on_own_event shows it once a bid price type is accepted.
  // The Print and Cancel buttons come last in tab order.
  v.own_rows = R"window(
| check  | -  | "New Spec Only"                    | GLO:NewSpecOnly    | - | 81,137        | |
| check  | -  | "Print Allowance instead of Price" | GLO:PRINTALLOW     | - | 187,138       | hidden |
| check  | -  | "Show Commission"                  | LOC:SHOWCOMMISSION | - | 81,148        | |
| button | -  | "Print"                            | -                  | - | 262,151,42,12 | |
| button | -  | "Cancel"                           | -                  | - | 315,151,42,12 | |
)window";
  // GLO:TypeSize is not on this window, but it restricts the report: it is cleared with the
  // others so that nothing unseen narrows the selection.
  v.resets = {"Glo:Agency",   "Glo:Manufac",    "Glo:Distributor", "Glo:ProdCode",
              "Glo:Division", "Glo:Minority",   "Glo:Brand",       "Glo:Remarks",
              "Glo:Remarks2", "Glo:BID_ID",     "Glo:LINE_NUM",    "Glo:Bond",
              "Glo:BidPrice", "Glo:Competitor", "Glo:AgeTypeSize", "Glo:DistTypeSize",
              "Glo:PackSize", "GLO:TypeSize",   "Glo:Detail",      "Glo:History",
              "BeginDate1",   "Glo:OpenDate",   "GLO:NewSpecOnly"};
  // Only the manufacturer prompt's text changes when the brand wording applies.
  v.brand_texts = {{kManufacPrompt, "Brand:"}};
  return v;
}

class BidSummaryWindow : public BidSelectionWindow {
 public:
  BidSummaryWindow() : BidSelectionWindow(bid_summary_window()) {}

 protected:
  // Both variables named in this window's own rows are resolved here; any other name returns an
  // empty reference.
  VarRef local(std::string_view name) override {
    if (name == "LOC:SHOWCOMMISSION") return VarRef::Long(&LOC_SHOWCOMMISSION);
    if (name == "GLO:PRINTALLOW") return VarRef::Byte(&GLO::PRINTALLOW);
    return VarRef();
  }
  void reset_locals() override {
    // Runs on every opening after the globals, so neither the commission switch nor allowance mode
    // carries over from an earlier use of the window.
    LOC_SHOWCOMMISSION = 0;
    GLO::PRINTALLOW = 0;
  }
  // The allowance switch is offered only while a bid price type is entered.
  bool on_own_event(ui::Window& win, const ui::Event& ev) override {
    if (!ev.is(ui::EventKind::Accepted) || !ui::same_label(ev.label, "?Glo:BidPrice")) return false;
    // Clearing the flag together with hiding the switch keeps a hidden switch from leaving
    // allowance printing on.
    if (Glo::BidPrice.blank()) {
      win.hide(kPrintAllow);
      GLO::PRINTALLOW = 0;
    } else {
      win.unhide(kPrintAllow);
    }
    // Redraws the window so the change in visibility shows at once.
    win.display();
    return true;
  }
  // Passes the window's commission switch to the report; the report's result is not used here.
  void print(ui::Window&) override { (void)BidSummaryRpt(LOC_SHOWCOMMISSION); }

 private:
  int32_t LOC_SHOWCOMMISSION = 0;
};

}  // namespace

int32_t BidSummaryRpt(int32_t show_commission) {
  // The routing object lives on the stack only for the length of this call, which covers the whole
  // run.
  ReportRouting routing;
  BidSummary report(show_commission);
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(BIDSUMMARYRPTMNU, "Bid Summary Report");

TDX_REPORT_EXPORT void BIDSUMMARYRPTMNU(void) {
  // Each call from the menu builds a new window, so its definition, its locals and its reset on
  // opening all start fresh.
  tdx::reports::bids::BidSummaryWindow window;
  (void)window.run();
}
