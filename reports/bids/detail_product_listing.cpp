// The detail product listing and its option window (detail_product_listing.h).
#include "reports/bids/detail_product_listing.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/bid_line_conditions.h"
#include "reports/bids/bid_selection_window.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// The product is a group by brand and code: its heading prints before its first line, its
// totals after its last (with the room of a bid separator above them). The report's code prints
// the spacer, the line and its comments, and a bid separator between two bids of one product;
// each separator adds a bid to the product's count, which starts at 1.
//
// The totals are wider than the lines' quantity: a LONG quantity summed over a whole file needs
// 19 digits (26 characters with separators and sign), a count of lines 10 digits. They print
// left-justified at their columns, so a small figure stays next to its caption; the report's
// units start where the product's do, clear of their caption.
constexpr const char* kDetailProductLayout = R"layout(
report body=500,1385,7500,8865 font="Arial 7" portrait
variable TTLBIDS long count on=?BIDSEP value=1 reset=?PRODUCT
variable TTLSPECS decimal(19,0) sum=PRO:QUAN on=?DETAILBAND reset=?PRODUCT
variable TTLPRODS long count on=?PRODHEAD
variable TTLUNITS decimal(19,0) sum=PRO:QUAN on=?DETAILBAND

header at=500,500,7500,885
| kind  | label | text or field           | picture | x    | y   | w    | h   | attributes      |
| field |       | COM:COMPANY             | @s40    | 2167 | 73  | 3167 | 156 | 8 bold, centred |
| line  |       |                         |         | 10   | 302 | 7479 | 0   |                 |
| field |       | RUNDATE                 | @d2     | 83   | 344 | -    | -   | left            |
| text  |       | "Dez Iridovo Vevedu"    |         | 6156 | 344 | 1240 | -   | bold, right     |
| text  |       | "Detail Product Report" |         | 2885 | 469 | 1760 | -   | 8 bold, centred |
| field |       | RUNTIME                 | @t3     | 83   | 510 | -    | -   | left            |
| text  |       | "Page:"                 |         | 6750 | 510 | -    | -   |                 |
| field |       | #PAGE                   | @N4     | 7146 | 510 | -    | -   | right           |
| line  |       |                         |         | 21   | 688 | 7469 | 0   |                 |

break ?PRODUCT by=PRO:MANUFAC,PRO:PBCODE
header ?PRODHEAD
| kind  | label   | text or field         | picture | x    | y   | w    | h   | attributes           |
| line  |         |                       |         | 10   | 21  | 7479 | 0   |                      |
| text  |         | "Product Code"        |         | 31   | 42  | 740  | 146 | bold                 |
| text  |         | "Pack"                |         | 896  | 42  | -    | -   | bold                 |
| text  |         | "Product Description" |         | 1521 | 42  | 1052 | 177 | bold                 |
| text  | ?MFRHEAD | "Manufacturer"       |         | 3490 | 31  | 646  | 156 | bold, brand="Brand"  |
| field |         | PRO:PBCODE            | @s14    | 31   | 188 | 760  | 177 |                      |
| field |         | PRO:PACK              | @s10    | 896  | 188 | 531  | 177 |                      |
| field |         | PRO:DESCRIP           | @s36    | 1521 | 188 | 1958 | 177 |                      |
| field |         | PRO:MANUFAC           | @s36    | 3490 | 188 | 2052 | 156 |                      |
| line  |         |                       |         | 10   | 385 | 7479 | 0   |                      |
| line  |         |                       |         | 10   | 406 | 7500 | 0   |                      |

band ?SPACER height=42

band ?DETAILBAND
| kind  | label     | text or field               | picture | x    | y   | w    | h   | attributes |
| line  |           |                             |         | 10   | 10  | 7479 | 0   | |
| text  |           | "Bid ID:"                   |         | 21   | 42  | -    | -   | right |
| field |           | PRO:BID_ID                  | @s24    | 375  | 42  | 1302 | 177 | |
| text  |           | "Bid Agency:"               |         | 1688 | 42  | 625  | 177 | right |
| field |           | HEA:BID_AGENCY              | @s30    | 2385 | 42  | 1573 | 177 | |
| text  |           | "Sls.Rep:"                  |         | 3990 | 42  | 438  | 156 | right |
| field |           | HEA:SALES_REP               | @s36    | 4490 | 42  | 1104 | 156 | |
| text  |           | "Rec'd:"                    |         | 5542 | 42  | 344  | 177 | right |
| field |           | HEA:DATE_RECD               | @d2     | 5885 | 42  | -    | -   | right |
| text  |           | "Opening:"                  |         | 6500 | 42  | 417  | 177 | right |
| field |           | HEA:OPEN_DATE               | @d2     | 6938 | 42  | -    | -   | right |
| text  |           | "Specification Line Item #" |         | 10   | 208 | 1250 | 177 | |
| field |           | PRO:LINE_NUM                | @s12    | 1260 | 208 | 1177 | 177 | |
| field |           | SPE:PRODUCT_SPEC            | @s60    | 2688 | 208 | 3292 | 177 | |
| text  | ?MFRREF   | "Mfr.Ref.#"                 |         | 5875 | 208 | 729  | 177 | right, brand="Brand Ref#" |
| field |           | PRO:MFR_REFNUM              | @s10    | 6677 | 208 | 781  | 177 | |
| text  |           | "Gr. Wt."                   |         | 542  | 365 | -    | -   | right |
| text  |           | "Net Wt."                   |         | 1146 | 365 | -    | -   | right |
| text  |           | "Quantity"                  |         | 1948 | 365 | -    | -   | right |
| text  |           | "Units"                     |         | 2500 | 365 | 292  | 177 | |
| text  |           | "Del Price Unit"            |         | 3146 | 365 | 729  | 177 | right |
| text  |           | "FOB Price Unit"            |         | 4042 | 365 | 750  | 177 | right |
| text  |           | "Allowance"                 |         | 4958 | 365 | 625  | 177 | |
| text  |           | "Billing"                   |         | 5781 | 365 | -    | -   | |
| text  | ?LOC:APPX | ""                          |         | 63   | 510 | -    | -   | text "APPX" when "PRO:APPROX = 'Y'" |
| field |           | PRO:GROSS                   | @n-10.2 | 396  | 510 | -    | -   | right |
| field |           | PRO:NET_WT                  | @n-10.2 | 990  | 510 | -    | -   | right |
| field |           | PRO:QUAN                    | @n-13   | 1615 | 510 | -    | -   | right |
| field |           | PRO:UNITS                   | @s2     | 2604 | 510 | -    | -   | |
| field |           | PRO:PRICE                   | @s10    | 2969 | 510 | -    | -   | right |
| field |           | PRO:UNIT                    | @s2     | 3688 | 510 | -    | -   | right, hidden when "PRO:PRICE = ''" |
| field |           | PRO:FPRICE                  | @s10    | 3906 | 510 | -    | -   | right |
| field |           | PRO:FUNIT                   | @s2     | 4604 | 510 | -    | -   | right, hidden when "PRO:FPRICE = ''" |
| field |           | PRO:ALLOW                   | @s15    | 4948 | 510 | -    | -   | |
| field |           | PRO:NET                     | @s3     | 5771 | 510 | -    | -   | |
| text  |           | "Point Of Origin:"          |         | 10   | 667 | 708  | 177 | |
| field |           | PRO:POFO                    | @s20    | 729  | 667 | 1146 | 177 | |
| text  |           | "Guarantee:"                |         | 1990 | 667 | 510  | 177 | |
| field |           | PRO:GUANT                   | @s30    | 2510 | 667 | -    | -   | |
| text  |           | "Price Expiration"          |         | 4229 | 667 | 792  | 156 | right |
| field |           | PRO:TERMOFGUAN              | @d2     | 5125 | 667 | 594  | 156 | right |

band ?COMMENTS
| kind  | label | text or field | picture | x   | y   | w    | h   | attributes |
| text  |       | "Comments:"   |         | 21  | 10  | 573  | -   | |
| field |       | PRO:COMMENTS  | @s60    | 635 | 10  | 3813 | 177 | |
| field |       | PRO:COMMENTS2 | @s60    | 635 | 146 | 3813 | 177 | |
| field |       | PRO:COMMENTS3 | @s60    | 635 | 281 | 3813 | 177 | |
| field |       | PRO:COMMENTS4 | @s60    | 635 | 417 | 3813 | 177 | |

footer ?PRODTOTALS at=0,104,-,-
| kind  | label | text or field  | picture | x    | y  | w    | h   | attributes  |
| line  |       |                |         | 10   | 21 | 7479 | 0   |             |
| text  |       | "Total Bids:"  |         | 1906 | 73 | 542  | -   | bold        |
| field |       | TTLBIDS        | @n-13   | 2635 | 73 | -    | -   | bold, left  |
| text  |       | "Total Units:" |         | 4438 | 73 | 594  | -   | bold        |
| field |       | TTLSPECS       | @n-26   | 5031 | 73 | -    | 156 | bold, left  |
end

band ?BIDSEP height=104

summary ?TOTALS
| kind  | label | text or field     | picture | x    | y  | w    | h   | attributes  |
| line  |       |                   |         | 31   | 21 | 7448 | 0   |             |
| text  |       | "Total Products:" |         | 1760 | 52 | 750  | -   | bold        |
| field |       | TTLPRODS          | @n-13   | 2635 | 52 | -    | -   | bold, left  |
| text  |       | "Total Units:"    |         | 4438 | 52 | 563  | -   | bold        |
| field |       | TTLUNITS          | @n-26   | 5031 | 52 | -    | -   | bold, left  |

footer at=500,10250,7500,250
form at=510,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

class DetailProductListing : public ReportRun {
 protected:
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  // The page header prints COM:COMPANY; without company defaults the run ends once the files
  // are open, before the progress window.
  bool start_of_run() override { return read_company_defaults(kNoCompanyFile); }
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  int record_status() override;
  const report::Layout& layout() override;
  std::string default_job_title() const override { return "DetailProdListRpt"; }
  Status group_break(report::Report& rpt) override;
  Status print_detail(report::Report& rpt) override;

 private:
  // The product and bid of the line printed last (none before the first).
  bool printed_ = false;
  Str<36> last_brand_;
  Str<14> last_code_;
  Str<24> last_bid_;
};

// The names the filter reads (the files' records are bound when they open).
Status DetailProductListing::bind_names() {
  return bind_globals({"Glo:Agency", "Glo:BID_ID", "BeginDate1", "EndDate1", "BeginDate2",
                       "EndDate2", "Glo:Manufac", "Glo:Distributor", "Glo:ProdCode", "Glo:Division",
                       "Glo:BidPrice", "Glo:AgeTypeSize", "Glo:PackSize", "GLO:SalesRep",
                       "GLO:TypeSize"});
}

// PRODBID drives the run; the others are joined to it or read per line.
std::vector<UsedFile> DetailProductListing::files() {
  return {{&PRODBID::file, &PRODBID::Used}, {&SPECSBID::file, &SPECSBID::Used},
          {&HEADBID::file, &HEADBID::Used}, {&AGENCY::file, &AGENCY::Used},
          {&PRODUCT::file, &PRODUCT::Used}, {&COMPBID::file, &COMPBID::Used},
          {&DISTBID::file, &DISTBID::Used}, {&DISTRI::file, &DISTRI::Used},
          {&MANUF::file, &MANUF::Used},     {&COMPANY::file, &COMPANY::Used}};
}

// Lines in product order: code, then brand (so each brand's product is one run of lines), then
// bid and line.
void DetailProductListing::declare_view(view::View& v) {
  v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE", {"PRO:BID_ID", "PRO:LINE_NUM"});
  const int bid = v.join_key(view::View::kPrimary, HEADBID::file, "BY_BID_ID", {"PRO:BID_ID"});
  v.join_key(bid, AGENCY::file, "BY_AGENCY", {"HEA:BID_AGENCY"});
  v.join_condition(view::View::kPrimary, PRODUCT::file,
                   "PRD:MANUFAC=PRO:MANUFAC AND PRD:PROD_CODE=PRO:PBCODE", view::Join::Outer,
                   view::Cardinality::ToOne);
  v.set_order("+PRO:PBCODE,+PRO:MANUFAC,+PRO:BID_ID,+PRO:LINE_NUM");
}

// Built once per run. The agency the window validates restricts the bids too. The bid price
// type is not a piece of it: its rule ("NET" also finds "P") is tested per line.
Result<std::string> DetailProductListing::filter() {
  FilterText f(Glo::OpenDate != 0 ? "HEA:OPEN_DATE => BeginDate1 and HEA:OPEN_DATE <= EndDate1 and"
                                  : "HEA:DATE_RECD => BeginDate1 and HEA:DATE_RECD <= EndDate1 and",
               1000);
  f.append_if(!Glo::BID_ID.blank(), " PRO:BID_ID = Glo:BID_ID and");
  f.append_if(!Glo::Agency.blank(), " HEA:BID_AGENCY = Glo:Agency and");
  f.append_if(!Glo::Minority.blank(), " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!Glo::Manufac.blank(), " PRO:Manufac = Glo:Manufac and");
  f.append_if(!Glo::AgeTypeSize.blank(), " AGE:Type_Size = Glo:AgeTypeSize and");
  f.append_if(!Glo::PackSize.blank(), " Pro:Pack = Glo:PackSize and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCode = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  f.append_if(!GLO::SalesRep.blank(), " HEA:SALES_REP = GLO:SalesRep and");
  return f.text();
}

// The line test, on each line the filter passed.
int DetailProductListing::record_status() {
  const PRO::Record& line = PRODBID::rec();
  if (!Glo::BidPrice.blank() && !net_matches(line.NET)) return kRecordFiltered;
  return line_meets_options(line) ? kRecordAccepted : kRecordFiltered;
}

const report::Layout& DetailProductListing::layout() {
  static const report::Layout l = builtin_layout(kDetailProductLayout, "detail_product.layout");
  return l;
}

// Another bid of the same product: a separator (the layout counts it as a bid). A new product
// is the layout's group break: the ended product's totals and the new heading.
Status DetailProductListing::group_break(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  const bool same_product = printed_ && line.MANUFAC == last_brand_ && line.PBCODE == last_code_;
  Status s;
  if (same_product && !(line.BID_ID == last_bid_)) s = rpt.print("?BIDSEP");
  printed_ = true;
  last_brand_ = line.MANUFAC.raw();
  last_code_ = line.PBCODE.raw();
  last_bid_ = line.BID_ID.raw();
  return s;
}

// The spacer, the line, and its comments when it has any.
Status DetailProductListing::print_detail(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  Status s = rpt.print("?SPACER");
  if (s.ok()) s = rpt.print("?DETAILBAND");
  if (s.ok() && !(line.COMMENTS.blank() && line.COMMENTS2.blank() && line.COMMENTS3.blank() &&
                  line.COMMENTS4.blank()))
    s = rpt.print("?COMMENTS");
  return s;
}

// ---- the option window ----------------------------------------------------------------------

BidWindowVariant detail_product_window() {
  BidWindowVariant v;
  v.title = "Detail Product Listing Report";
  v.width = 360;
  v.height = 184;
  v.help = "~DetailProductListingReport";
  v.without = {"?BidTypePrompt", kBidTypeEntry};
  v.moved = {{kTypeSizePrompt, {223, 78, 56, 10}},
             {"?GLO:TypeSize", {283, 78, -1, -1}},
             {"?SalesRepPrompt", {31, 90, 44, 10}}};
  v.own_rows = R"window(
| button | -  | "Print"  | - | - | 262,163,42,12 | |
| button | -  | "Cancel" | - | - | 315,163,42,12 | |
)window";
  v.resets = {"Glo:Agency",   "Glo:Manufac",    "Glo:Distributor", "Glo:ProdCode",
              "Glo:Division", "Glo:Minority",   "Glo:Brand",       "Glo:Remarks",
              "Glo:Remarks2", "Glo:BID_ID",     "Glo:LINE_NUM",    "Glo:Bond",
              "Glo:BidPrice", "Glo:Competitor", "Glo:AgeTypeSize", "Glo:DistTypeSize",
              "Glo:PackSize", "GLO:SalesRep",   "GLO:TypeSize",    "Glo:Detail",
              "Glo:History",  "BeginDate1",     "Glo:OpenDate"};
  v.brand_texts = {{kManufacPrompt, "Brand:"}, {kTypeSizePrompt, "Brand Type/Size:"}};
  return v;
}

class DetailProductWindow : public BidSelectionWindow {
 public:
  DetailProductWindow() : BidSelectionWindow(detail_product_window()) {}

 protected:
  void print(ui::Window&) override { (void)DetailProdListRpt(); }
};

}  // namespace

int32_t DetailProdListRpt() {
  ReportRouting routing;
  DetailProductListing report;
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(DETAILPRODLISTRPTMNU, "Detail Product Listing Report");

TDX_REPORT_EXPORT void DETAILPRODLISTRPTMNU(void) {
  tdx::reports::bids::DetailProductWindow window;
  (void)window.run();
}
