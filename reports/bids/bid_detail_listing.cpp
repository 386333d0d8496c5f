// The bid detail listing report and its option window (bid_detail_listing.h).
#include "reports/bids/bid_detail_listing.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "files/standard_messages.h"
#include "reports/bids/bid_line_conditions.h"
#include "reports/bids/bid_selection_window.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"
#include "runtime/store/errors.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// The distributor cell band is narrower than the body, so successive cells flow four to a row
// (LAYOUT.md, "Bands across"); the full-width bands after the grid start below it.
constexpr const char* kBidDetailListingLayout = R"layout(
report body=500,1385,7500,8865 font="Arial 7" portrait
variable TTLBIDS long count on=?BIDHEAD
variable TTLSPECS long count on=?DETAILBAND
variable SPECMSG string(55)

header at=500,500,7500,885
| kind  | label | text or field               | picture | x    | y   | w    | h   | attributes      |
| field |       | COM:COMPANY                 | @s40    | 2167 | 73  | 3167 | 156 | 8 bold, centred |
| line  |       |                             |         | 10   | 302 | 7479 | 0   |                 |
| field |       | RUNDATE                     | @d2     | 83   | 344 | -    | -   | left            |
| text  |       | "Dez Iridovo Vevedu"        |         | 6156 | 344 | 1240 | -   | bold, right     |
| text  |       | "Detail Bid Listing Report" |         | 2885 | 469 | 1760 | -   | 8 bold, centred |
| field |       | RUNTIME                     | @t3     | 83   | 510 | -    | -   | left            |
| text  |       | "Page:"                     |         | 6750 | 510 | -    | -   |                 |
| field |       | #PAGE                       | @N4     | 7146 | 510 | -    | -   | right           |
| line  |       |                             |         | 10   | 688 | 7479 | 0   |                 |

band ?BIDHEAD
| kind  | label | text or field    | picture | x    | y   | w    | h   | attributes |
| line  |       |                  |         | 10   | 1   | 7479 | 0   | |
| line  |       |                  |         | 10   | 10  | 7479 | 0   | |
| text  |       | "Bid ID:"        |         | 31   | 94  | -    | -   | right |
| field |       | HEA:BID_ID       | @s24    | 385  | 94  | 1302 | -   | |
| text  |       | "Bid Agency:"    |         | 2073 | 94  | 625  | -   | right |
| field |       | HEA:BID_AGENCY   | @s30    | 2771 | 94  | 1719 | -   | |
| text  |       | "Rec'd Date:"    |         | 4792 | 94  | 573  | -   | right |
| field |       | HEA:DATE_RECD    | @d2     | 5365 | 94  | -    | -   | right |
| text  |       | "Opening Date:"  |         | 6292 | 94  | 635  | -   | right |
| field |       | HEA:OPEN_DATE    | @d2     | 6948 | 94  | -    | -   | right |
| text  |       | "Dlv'y From:"    |         | 4833 | 229 | -    | -   | |
| field |       | HEA:DEL_FROMDATE | @d2     | 5365 | 229 | -    | -   | right |
| text  |       | "Thru:"          |         | 6708 | 229 | -    | -   | |
| field |       | HEA:DEL_TODATE   | @d2     | 6948 | 229 | -    | -   | right |
| line  |       |                  |         | 10   | 406 | 7479 | 0   | |
| line  |       |                  |         | 10   | 415 | 7479 | 0   | |

band ?DETAILBAND
| kind  | label      | text or field               | picture | x    | y   | w    | h   | attributes |
| line  |            |                             |         | 10   | 1   | 7479 | 0   | |
| text  |            | "Specification Line Item #" |         | 31   | 31  | 1250 | 177 | |
| field |            | SPE:LINE_NUM                | @s12    | 1281 | 31  | 781  | 177 | |
| field |            | SPE:PRODUCT_SPEC            | @s60    | 2104 | 31  | 3417 | 177 | |
| text  | ?MFRREF    | "Mfr.Ref.#"                 |         | 5771 | 31  | 677  | 177 | right, brand="Brand Ref#:" |
| field |            | PRO:MFR_REFNUM              | @s10    | 6510 | 31  | 958  | 177 | |
| text  |            | "Product Code"              |         | 31   | 219 | 740  | 177 | |
| text  |            | "Pack"                      |         | 896  | 219 | -    | -   | |
| text  |            | "Product Description"       |         | 1719 | 219 | 1052 | 177 | |
| text  |            | "Gr. Wt."                   |         | 4125 | 219 | -    | -   | right |
| text  |            | "Net Wt."                   |         | 4729 | 219 | -    | -   | right |
| text  |            | "Quantity"                  |         | 5531 | 219 | -    | -   | right |
| text  |            | "Units"                     |         | 6083 | 219 | 292  | 177 | |
| text  |            | "Del Price Unit"            |         | 6729 | 219 | 729  | 177 | right |
| field |            | PRO:PBCODE                  | @s14    | 31   | 365 | 760  | 177 | |
| field |            | PRO:PACK                    | @s14    | 896  | 365 | 719  | 177 | |
| field |            | PRO:DESCRIP                 | @s36    | 1719 | 365 | 1823 | 177 | |
| text  | ?LOC:APPX  | ""                          |         | 3583 | 365 | -    | -   | text "APPX" when "PRO:APPROX = 'Y'" |
| field |            | PRO:GROSS                   | @n-10.2 | 3979 | 365 | -    | -   | right |
| field |            | PRO:NET_WT                  | @n-10.2 | 4573 | 365 | -    | -   | right |
| field |            | PRO:QUAN                    | @n-13   | 5198 | 365 | -    | -   | right |
| field |            | PRO:UNITS                   | @s2     | 6188 | 365 | -    | -   | |
| field |            | PRO:PRICE                   | @s10    | 6552 | 365 | -    | -   | right |
| field |            | PRO:UNIT                    | @s2     | 7271 | 365 | -    | -   | right, hidden when "NOT PRO:PRICE" |
| text  |            | "FOB Price Unit"            |         | 167  | 510 | 750  | 177 | right |
| text  |            | "Allowance"                 |         | 1083 | 510 | 625  | 177 | |
| text  |            | "Billing"                   |         | 2260 | 510 | -    | -   | |
| text  |            | "Point Of Origin:"          |         | 2844 | 510 | 792  | 177 | |
| text  |            | "Guarantee:"                |         | 4208 | 510 | 625  | 177 | |
| text  |            | "Price Expiration"          |         | 6010 | 510 | 792  | 156 | right |
| field |            | PRO:FPRICE                  | @s10    | 31   | 656 | -    | -   | right |
| field |            | PRO:FUNIT                   | @s2     | 729  | 656 | -    | -   | right, hidden when "NOT PRO:FPRICE" |
| field |            | PRO:ALLOW                   | @s15    | 1073 | 656 | -    | -   | |
| field |            | PRO:NET                     | @s3     | 2250 | 656 | -    | -   | |
| field |            | PRO:POFO                    | @s20    | 2844 | 656 | 1146 | 177 | |
| field |            | PRO:GUANT                   | @s30    | 4208 | 656 | -    | -   | |
| field |            | PRO:TERMOFGUAN              | @d2     | 6198 | 656 | 594  | 156 | right |

band ?COMMENTS
| kind  | label | text or field | picture | x   | y   | w    | h   | attributes |
| text  |       | "Comments:"   |         | 21  | 10  | 573  | -   | |
| field |       | PRO:COMMENTS  | @s60    | 635 | 10  | 3813 | 177 | |
| field |       | PRO:COMMENTS2 | @s60    | 635 | 146 | 3813 | 177 | |
| field |       | PRO:COMMENTS3 | @s60    | 635 | 281 | 3813 | 177 | |
| field |       | PRO:COMMENTS4 | @s60    | 635 | 417 | 3813 | 177 | |

band ?DISTCELL at=10,10,1813,-
| kind  | label | text or field | picture | x   | y   | w    | h   | attributes |
| field |       | SPECMSG       | @s34    | 10  | 10  | 1740 | 177 | left |

summary ?TOTALS
| kind  | label | text or field           | picture | x    | y  | w    | h   | attributes |
| text  |       | "Total Bids:"           |         | 1698 | 21 | 542  | -   | bold |
| field |       | TTLBIDS                 | @n-6    | 2427 | 21 | -    | -   | |
| text  |       | "Total Specifications:" |         | 4229 | 21 | 1021 | -   | bold |
| field |       | TTLSPECS                | @n-6    | 5479 | 21 | 333  | 156 | |

footer at=500,10250,7500,250
form at=510,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

class BidDetailListing : public ReportRun {
 public:
  // A nonzero flag adds the HEA:NonProfit = 1 clause to the header filter. It is const, so it
  // stays fixed for the life of this report object.
  explicit BidDetailListing(int32_t non_profit_only) : non_profit_only_(non_profit_only) {}

 protected:
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  bool start_of_run() override { return read_company_defaults(kNoCompanyFile); }
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  int record_status() override;
  const report::Layout& layout() override;
  std::string default_job_title() const override { return "BidDetailListRpt"; }
  // One bid, with all its lines, per timer event.
  int records_per_cycle() const override { return 1; }
  Status print_detail(report::Report& rpt) override;

 private:
  // These helpers run in order print_detail, print_lines, print_distributors. line_filter reads
  // HEADBID's buffer, so it must be called while the bid being printed is current.
  Result<std::string> line_filter() const;
  Status print_lines(report::Report& rpt);
  Status print_distributors(report::Report& rpt);

  const int32_t non_profit_only_;
};

// The names the filters read (the files' records are bound when they open).
Status BidDetailListing::bind_names() {
  // These are the names that the header and line filter texts and the window's entries refer to.
  // They are bound before any filter text is evaluated.
  return bind_globals({"GLO:NewSpecOnly", "Glo:Agency", "Glo:BID_ID", "BeginDate1", "EndDate1",
                       "BeginDate2", "EndDate2", "Glo:Manufac", "Glo:Distributor", "Glo:ProdCode",
                       "Glo:Division", "Glo:BidPrice", "Glo:AgeTypeSize", "Glo:PackSize",
                       "Glo:BidType", "GLO:SalesRep"});
}

// HEADBID drives the run (one bid per timer event); the bid's lines are read through a view of
// their own per bid, the rest per line.
std::vector<UsedFile> BidDetailListing::files() {
  return {{&HEADBID::file, &HEADBID::Used},   {&AGENCY::file, &AGENCY::Used},
          {&SPECSBID::file, &SPECSBID::Used}, {&PRODBID::file, &PRODBID::Used},
          {&COMPBID::file, &COMPBID::Used},   {&DISTBID::file, &DISTBID::Used},
          {&DISTRI::file, &DISTRI::Used},     {&MANUF::file, &MANUF::Used},
          {&COMPANY::file, &COMPANY::Used}};
}

// The outer, to-one agency join keeps bids whose agency has no AGENCY record. The filter's
// AGE:Type_Size clause depends on this join when Glo:AgeTypeSize is given.
void BidDetailListing::declare_view(view::View& v) {
  v.join_condition(view::View::kPrimary, AGENCY::file, "AGE:AGENCY_NAME=HEA:BID_AGENCY",
                   view::Join::Outer, view::Cardinality::ToOne);
  // Bids come in ascending bid id order, one per cycle, each followed at once by its lines.
  v.set_order("+HEA:BID_ID");
}

// The header filter, built once per run.
Result<std::string> BidDetailListing::filter() {
  // A blank Glo:BID_ID starts from empty text, so every bid passes the id test and the date range
  // becomes the first clause.
  FilterText f(Glo::BID_ID.blank() ? "" : "HEA:BID_ID = Glo:BID_ID and", 1000);
  // A nonzero Glo:OpenDate tests the opening date against BeginDate1..EndDate1, and zero tests the
  // received date against the same two bounds.
  f.append(Glo::OpenDate != 0 ? " HEA:OPEN_DATE => BeginDate1 and HEA:OPEN_DATE <= EndDate1 and"
                              : " HEA:DATE_RECD => BeginDate1 and HEA:DATE_RECD <= EndDate1 and");
  f.append_if(!Glo::Agency.blank(), " HEA:BID_AGENCY = Glo:Agency and");
  f.append_if(!GLO::BidType.blank(), " HEA:BidType = GLO:BidType and");
  // This clause comes from the window's Non Profit Only check, whose checked value "1" reaches the
  // constructor through BidDetailListRpt.
  f.append_if(non_profit_only_ != 0, " HEA:NonProfit = 1 and");
  // Any non-blank Glo:Minority adds this clause.
  f.append_if(!Glo::Minority.blank(), " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!Glo::AgeTypeSize.blank(), " AGE:Type_Size = Glo:AgeTypeSize and");
  // The window asks for a sales representative: the entry restricts as it says.
  f.append_if(!GLO::SalesRep.blank(), " HEA:SALES_REP = GLO:SalesRep and");
  return f.text();
}

// New Spec Only: the bid needs a new-specification product line.
int BidDetailListing::record_status() {
  // With New Spec Only off, every bid that passed the header filter is accepted without reading
  // its lines.
  if (GLO::NewSpecOnly == 0) return kRecordAccepted;
  // The buffer is cleared so that only BID_ID is set when the key range starts on PRO::BY_BID_ID.
  PRODBID::file.clear();
  PRODBID::rec().BID_ID = HEADBID::rec().BID_ID;
  // Accepts at the first product line of the bid with SERVE 1. A bid with no such line, including
  // a bid with no product lines at all, is filtered. This loop overwrites PRODBID's buffer, which
  // print_lines later refills through its own view.
  for (KeyRange lines(PRODBID::file, PRO::BY_BID_ID, 1); lines.next();)
    if (PRODBID::rec().SERVE == 1) return kRecordAccepted;
  return kRecordFiltered;
}

const report::Layout& BidDetailListing::layout() {
  static const report::Layout l =
      builtin_layout(kBidDetailListingLayout, "bid_detail_listing.layout");
  return l;
}

// One bid: its heading, then its lines.
Status BidDetailListing::print_detail(report::Report& rpt) {
  // The layout counts each ?BIDHEAD into TTLBIDS and each ?DETAILBAND into TTLSPECS for the
  // ?TOTALS summary. A bid whose lines are all skipped still prints its heading and counts as a
  // bid.
  Status s = rpt.print("?BIDHEAD");
  if (s.ok()) s = print_lines(rpt);
  return s;
}

// The line filter of the bid in HEADBID's buffer. The bid id is quoted as a text literal, so
// an apostrophe in it selects that bid's lines like any other character.
Result<std::string> BidDetailListing::line_filter() const {
  FilterText f("SPE:BID_ID = " + quote_literal(HEADBID::rec().BID_ID.raw()) + " and", 500);
  // The manufacturer, pack, product code and division limits act per line, not per bid. A bid
  // passes the header filter and prints its heading even when none of its lines meets them.
  f.append_if(!Glo::Manufac.blank(), " PRO:Manufac = Glo:Manufac and");
  f.append_if(!Glo::PackSize.blank(), " Pro:Pack = Glo:PackSize and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCode = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  // With New Spec Only on, this keeps only SERVE 1 lines, matching record_status, which admits a
  // bid only if it has at least one such line.
  f.append_if(GLO::NewSpecOnly != 0, " PRO:SERVE = 1 and");
  return f.text();
}

Status BidDetailListing::print_lines(report::Report& rpt) {
  // A new view is built for each bid, separate from the run's view over HEADBID. Joining PRODBID
  // by bid and line gives one row for each product line of a specification line.
  view::View lines(SPECSBID::file);
  lines.join_condition(view::View::kPrimary, PRODBID::file,
                       "PRO:BID_ID=SPE:BID_ID AND PRO:LINE_NUM=SPE:LINE_NUM");
  lines.set_key_order("SPE:BY_ID_LINE");
  Result<std::string> text = line_filter();
  Status s = text.status();
  if (s.ok()) {
    lines.set_filter(*text);
    s = lines.open();
  }
  if (!s.ok()) {
    // The bid keeps its heading and goes without lines; the run goes on with the next bid.
    ui::message(std::to_string(s.code()) + ": " + s.text(), "Open...", ui::Icon::None);
    return Status::Ok();
  }
  // The buffer is cleared and set to the bid id, so start_at_key positions the view at this bid's
  // first line in SPE:BY_ID_LINE order.
  SPECSBID::file.clear();
  SPECSBID::rec().BID_ID = HEADBID::rec().BID_ID;
  s = lines.start_at_key();
  while (s.ok()) {
    s = lines.next();
    if (!s.ok()) break;
    const PRO::Record& line = PRODBID::rec();
    // When Glo:BidPrice is given, rows whose PRO:NET fails net_matches are skipped, and
    // line_meets_options then applies its own test. A skipped row prints nothing and does not
    // count in TTLSPECS.
    if (!Glo::BidPrice.blank() && !net_matches(line.NET)) continue;
    if (!line_meets_options(line)) continue;
    // Each kept row prints its detail, its comments, then its distributor cells. A failed print
    // returns at once with that status and ends this bid's lines.
    Status p = rpt.print("?DETAILBAND");
    if (p.ok()) p = rpt.print("?COMMENTS");
    if (p.ok()) p = print_distributors(rpt);
    if (!p.ok()) return p;
  }
  // kRecordNotAvailable is the normal end of the bid's lines. Any other read error is saved and
  // reported with standard message 35 and SPECSBID's label, after the loop has already stopped.
  if (s.code() != store::kRecordNotAvailable) {
    save_status(s);
    standard_message(35, SPECSBID::file.decl().label);
  }
  // Returns Ok even after a read error, so the run moves on to the next bid.
  return Status::Ok();
}

// The distributors quoted on the line, four cells to a row: "Distributors Quoted:" opens the
// first row, an empty cell each further row.
Status BidDetailListing::print_distributors(report::Report& rpt) {
  // set_var stores the text in the layout's SPECMSG string before the cell prints. A set_var
  // failure is returned without printing.
  auto cell = [&rpt](std::string_view text) {
    Status s = rpt.set_var("SPECMSG", Value(text));
    return s.ok() ? rpt.print("?DISTCELL") : s;
  };
  Status s = cell("Distributors Quoted:");
  // cells counts positions used so far, with the label taking position 1, which decides where each
  // row of four begins.
  int32_t cells = 1;
  // The bid id and line number, placed side by side as stored, form the BY_BID_LINE key value. The
  // two @s24 and @s12 fields match the 36 characters of bid_line.
  Str<36> bid_line(std::string(SPECSBID::rec().BID_ID.raw()) +
                   std::string(SPECSBID::rec().LINE_NUM.raw()));
  DISTBID::file.clear();
  DISTBID::rec().BID_LINE = bid_line.raw();
  for (KeyRange quotes(DISTBID::file, BDI::BY_BID_LINE, 1); s.ok() && quotes.next();) {
    const BDI::Record& quote = DISTBID::rec();
    // A blank distributor takes no cell, so it does not shift the grid.
    if (quote.DISTRIBUTOR.blank()) continue;
    // Worked example: the label is at 1, A at 2, B at 3, C at 4. D makes cells 5, so an empty cell
    // opens row two at 5 and D prints at 6. E and F fill 7 and 8, and G again gets an empty cell
    // at 9 before it prints at 10.
    if (++cells % 4 == 1) {
      s = cell("");
      ++cells;
      if (!s.ok()) break;
    }
    const std::string name(quote.DISTRIBUTOR.clipped());
    // An awarded quote is marked "*WON* " before its clipped name, and the whole cell is cut to
    // the layout's @s34 picture.
    s = cell(quote.AWARD_FLAG == "Y" ? "*WON* " + name : name);
  }
  return s;
}

// ---- the option window ----------------------------------------------------------------------

BidWindowVariant bid_detail_listing_window() {
  // Describes the shared bid selection window for this report: title, size, help id, controls
  // moved to new positions, the rows this report adds, the globals listed for reset, and brand
  // wording for two prompts.
  BidWindowVariant v;
  v.title = "Bid Detail Listing Report";
  v.width = 360;
  v.height = 184;
  v.help = "~BidDetailListingReport";
  // Each entry names a shared control by label and gives the place it takes in this window.
  v.moved = {{"?BidTypePrompt", {247, 54, -1, -1}},     {kTypeSizePrompt, {228, 78, 51, 10}},
             {"?GLO:TypeSize", {283, 78, -1, -1}},      {"?SalesRepPrompt", {31, 91, 44, 10}},
             {kSalesRepEntry, {81, 91, -1, -1}},        {"?DistributorPrompt", {31, 104, -1, -1}},
             {"?Glo:Distributor", {81, 104, -1, -1}},   {"?DistTypeSizePrompt", {243, 104, -1, -1}},
             {"?Glo:DistTypeSize", {283, 104, -1, -1}}, {"?ProdCodePrompt", {31, 115, -1, -1}},
             {kProdCodeEntry, {81, 115, -1, -1}},       {"?DivisionPrompt", {152, 115, -1, -1}},
             {"?Glo:Division", {183, 115, -1, -1}},     {"?PackSizePrompt", {251, 115, -1, -1}},
             {"?Glo:PackSize", {283, 115, -1, -1}},     {"?Glo:Minority", {81, 128, -1, -1}},
             {"?CompetitorPrompt", {31, 138, -1, -1}},  {"?Glo:Competitor", {81, 138, -1, -1}},
             {"?BidPricePrompt", {249, 138, -1, -1}},   {"?Glo:BidPrice", {283, 138, -1, -1}},
             {"?BidPriceNote", {305, 138, -1, -1}}};
  // Adds the Non Profit Only check, bound to LOC:NONPROFIT with values "1" and "0", the New Spec
  // Only check bound to GLO:NewSpecOnly, and the Print and Cancel buttons.
  v.own_rows = R"window(
| check  | -  | "Non Profit Only" | LOC:NONPROFIT   | - | 26,153        | values="1","0" |
| button | -  | "Print"           | -               | - | 262,164,42,12 | |
| button | -  | "Cancel"          | -               | - | 315,164,42,12 | |
| check  | -  | "New Spec Only"   | GLO:NewSpecOnly | - | 153,153       | |
)window";
  // The globals this window resets, which include GLO:NewSpecOnly and the selection values its own
  // filters read.
  v.resets = {
      "Glo:Agency",       "Glo:Manufac",  "Glo:Distributor", "Glo:ProdCode",   "Glo:Division",
      "Glo:Minority",     "Glo:Brand",    "Glo:Remarks",     "Glo:Remarks2",   "Glo:BID_ID",
      "Glo:LINE_NUM",     "Glo:Bond",     "Glo:BidPrice",    "Glo:Competitor", "Glo:AgeTypeSize",
      "Glo:DistTypeSize", "Glo:PackSize", "GLO:SalesRep",    "GLO:TypeSize",   "GLO:BidType",
      "Glo:Detail",       "Glo:History",  "BeginDate1",      "Glo:OpenDate",   "GLO:NewSpecOnly"};
  // Gives the manufacturer and type/size prompts their "Brand" wording, as the layout's brand=
  // attributes do for its own prompts.
  v.brand_texts = {{kManufacPrompt, "Brand:"}, {kTypeSizePrompt, "Brand Type/Size:"}};
  return v;
}

class BidDetailListingWindow : public BidSelectionWindow {
 public:
  BidDetailListingWindow() : BidSelectionWindow(bid_detail_listing_window()) {}

 protected:
  // Lets the own_rows entry LOC:NONPROFIT bind to this window's member. Any other name gets an
  // empty VarRef.
  VarRef local(std::string_view name) override {
    if (name == "LOC:NONPROFIT") return VarRef::Long(&LOC_NONPROFIT);
    return VarRef();
  }
  // Clears the Non Profit Only check alongside the window's global resets.
  void reset_locals() override { LOC_NONPROFIT = 0; }
  // Passes the check's current value to the run, so each Print uses the setting of that moment.
  // The response is discarded.
  void print(ui::Window&) override { (void)BidDetailListRpt(LOC_NONPROFIT); }

 private:
  int32_t LOC_NONPROFIT = 0;
};

}  // namespace

// The routing lives in this frame for the whole run. The return value is the run's response.
int32_t BidDetailListRpt(int32_t non_profit_only) {
  ReportRouting routing;
  BidDetailListing report(non_profit_only);
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(BIDDETAILLISTRPTMNU, "Bid Detail Listing Report");

// A new window is built on every menu call, and its run result is discarded.
TDX_REPORT_EXPORT void BIDDETAILLISTRPTMNU(void) {
  tdx::reports::bids::BidDetailListingWindow window;
  (void)window.run();
}
