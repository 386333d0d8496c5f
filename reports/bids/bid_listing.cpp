// The bid listing report and its option window (bid_listing.h).
#include "reports/bids/bid_listing.h"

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

namespace tdx::reports::bids {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// The brand and distributor header groups are boxed in the layout, but the report shows them
// without their boxes, or hides them when no brand (distributor) is chosen. The "Bid#" heading
// and the reference column show only when a brand is chosen.
constexpr const char* kBidListingLayout = R"layout(
report body=500,1427,7500,8823 font="Arial 10 regular" portrait

header at=500,500,7500,927 font="Arial 8 regular"
| kind  | label         | text or field        | picture | x    | y   | w    | h   | attributes        |
| field |               | RUNDATE              | @D1     | 396  | 63  | -    | -   | left              |
| text  |               | "Run:"               |         | 73   | 52  | -    | -   |                   |
| field |               | RUNTIME              | @T3     | 396  | 240 | -    | -   | left              |
| group | ?BRANDGROUP   |                      |         | 2094 | 260 | 3250 | 271 | boxed             |
| text  | ?MFRPROMPT    | "Manufacturer:"      |         | 2135 | 354 | -    | -   |                   |
| field |               | Glo:Manufac          | @s36    | 2927 | 354 | 2344 | 177 | bold, left        |
| end   |
| group | ?DISTGROUP    |                      |         | 2094 | 458 | 3250 | 271 | boxed             |
| text  |               | "Distributor"        |         | 2125 | 542 | -    | -   |                   |
| field |               | Glo:Distributor      | @s36    | 2927 | 542 | 2344 | 177 | bold, left        |
| end   |
| text  |               | "Bid Listing Report" |         | 2740 | 156 | 2063 | 229 | 12 bold, centred  |
| text  |               | "Bid Agency"         |         | 31   | 719 | 729  | 177 | bold, left        |
| text  |               | "Open Date"          |         | 4469 | 719 | 656  | 177 | bold, right       |
| text  |               | "Bid ID"             |         | 2125 | 719 | 406  | 177 | bold              |
| text  |               | "Rec'd Date"         |         | 3771 | 719 | 615  | 177 | bold, right       |
| text  |               | "Delivery Period"    |         | 5344 | 719 | 1094 | 177 | bold, centred     |
| text  | ?BIDNUMHEAD   | "Bid#"               |         | 6792 | 719 | 313  | 177 | bold, left, hidden |
| line  |               |                      |         | 21   | 885 | 7469 | 0   |                   |
| field |               | #PAGE                | @N4     | 7063 | 63  | -    | -   | left              |
| field |               | COM:COMPANY          | @s40    | 2073 | 10  | 3365 | 177 | bold, centred     |
| text  |               | "Page:"              |         | 6563 | 63  | -    | -   |                   |

band ?DETAILBAND font="Arial 8 regular"
| kind  | label         | text or field        | picture | x    | y   | w    | h   | attributes        |
| field |               | HEA:BID_AGENCY       | @s30    | 10   | 10  | 2052 | 208 |                   |
| field |               | HEA:BID_ID           | @s24    | 2125 | 10  | -    | -   |                   |
| field |               | HEA:DATE_RECD        | @d2     | 3750 | 10  | -    | -   | right             |
| field |               | HEA:OPEN_DATE        | @d2     | 4500 | 10  | -    | -   | right             |
| field |               | HEA:DEL_FROMDATE     | @d2     | 5250 | 10  | -    | -   | right             |
| text  |               | "-"                  |         | 5833 | 10  | 167  | 208 | centred           |
| field |               | HEA:DEL_TODATE       | @d2     | 5906 | 10  | -    | -   | right             |
| field | ?LOC:MFRREF   | LOC:MFRREF           | @s10    | 6792 | 10  | -    | -   | hidden            |

band ?TOTALS
| kind  | label         | text or field        | picture | x    | y   | w    | h   | attributes        |
| line  |               |                      |         | 10   | 10  | 7480 | 0   |                   |
| text  |               | "Total Bids:"        |         | 2333 | 52  | 750  | 208 | bold, left        |
| field |               | LOC:COUNT            | @n-6    | 3573 | 52  | 573  | 208 | bold, right       |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// The header groups as the report shows them: never with their boxes.
report::Layout parse_bid_listing_layout() {
  // The layout is parsed from the built-in text, then every group in the page header has its box
  // turned off; a layout with no header is returned unchanged.
  report::Layout l = builtin_layout(kBidListingLayout, "bid_listing.layout");
  if (l.header) {
    for (report::Control& c : l.header->controls)
      if (c.kind == report::ControlKind::Group) c.boxed = false;
  }
  return l;
}

// ---- the report -----------------------------------------------------------------------------

class BidListing : public ReportRun {
 public:
  // Each flag is stored as given; any nonzero value adds its clause (escalation or non-profit) to
  // the filter.
  BidListing(int32_t escalation_only, int32_t non_profit_only)
      : escalation_only_(escalation_only), non_profit_only_(non_profit_only) {}

 protected:
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  // The page header prints COM:COMPANY; without company defaults the run ends once the files
  // are open, before the progress window.
  bool start_of_run() override { return read_company_defaults(kCompanyNotFound); }
  void declare_view(view::View& v) override;
  Result<std::string> filter() override;
  int record_status() override;
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override;
  std::string default_job_title() const override { return "BidListingRpt"; }
  // Called for each bid listed, so LOC_COUNT ends as the figure the totals band prints.
  void count() override { ++LOC_COUNT; }
  Status closing_totals(report::Report& rpt) override;

 private:
  bool passes_line_conditions();

  const int32_t escalation_only_, non_profit_only_;
  // The brand's reference number, shown in the detail band when a brand is chosen;
  // passes_line_conditions sets it from the bid's lines.
  Str<10> LOC_MFRREF;
  // Bids printed. 32 bits: a 16-bit count would print a negative total past 32,767 bids.
  int32_t LOC_COUNT = 0;
};

// The names the filter reads (the files' records are bound when they open).
Status BidListing::bind_names() {
  // These are the globals the filter text names, so each must be bound before the filter is
  // evaluated.
  return bind_globals({"Glo:Agency", "Glo:BID_ID", "BeginDate1", "EndDate1", "BeginDate2",
                       "EndDate2", "GLO:SalesRep", "GLO:TypeSize", "Glo:BidType"});
}

// HEADBID drives the run; the others are read per bid.
std::vector<UsedFile> BidListing::files() {
  return {{&HEADBID::file, &HEADBID::Used},  {&PRODBID::file, &PRODBID::Used},
          {&COMPBID::file, &COMPBID::Used},  {&DISTBID::file, &DISTBID::Used},
          {&DISTRI::file, &DISTRI::Used},    {&MANUF::file, &MANUF::Used},
          {&AGENCY::file, &AGENCY::Used},    {&COMPANY::file, &COMPANY::Used},
          {&SPECSBID::file, &SPECSBID::Used}};
}

// Bids in received-date order, whatever date the range applies to.
void BidListing::declare_view(view::View& v) { v.set_key_order("HEA:BY_DATE_RECD"); }

// Built once per run from the header conditions.
Result<std::string> BidListing::filter() {
  // The date range goes on HEA:OPEN_DATE when Glo:OpenDate is nonzero, else on HEA:DATE_RECD, and
  // this clause is always present; e.g. with Glo:OpenDate set and BeginDate1..EndDate1 spanning
  // one month, only bids opened that month pass, whatever their received date.
  FilterText f(Glo::OpenDate != 0 ? "HEA:OPEN_DATE => BeginDate1 and HEA:OPEN_DATE <= EndDate1 and"
                                  : "HEA:DATE_RECD => BeginDate1 and HEA:DATE_RECD <= EndDate1 and",
               1024);
  // Each append_if adds its clause only when its option is set; e.g. a blank Glo:BID_ID leaves
  // every bid id in the range.
  f.append_if(!Glo::BID_ID.blank(), " HEA:BID_ID = Glo:BID_ID and");
  f.append_if(!Glo::Agency.blank(), " HEA:BID_AGENCY = Glo:Agency and");
  f.append_if(!Glo::Minority.blank(), " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!GLO::SalesRep.blank(), " HEA:SALES_REP = GLO:SalesRep and");
  f.append_if(escalation_only_ != 0, " HEA:Escalation = 1 and");
  f.append_if(!GLO::BidType.blank(), " HEA:BidType = GLO:BidType and");
  f.append_if(non_profit_only_ != 0, " HEA:NonProfit = 1 and");
  return f.text();
}

// The bid option test, on each bid the filter passed.
int BidListing::record_status() {
  // The agency type/size is not in the filter text; it needs the bid's AGENCY record, read by name
  // for each bid.
  if (!Glo::AgeTypeSize.blank()) {
    AGENCY::file.clear();
    AGENCY::rec().AGENCY_NAME = HEADBID::rec().BID_AGENCY.raw();
    (void)get_or_clear(AGENCY::file, AGE::BY_AGENCY);  // missing: blank
    // A missing agency reads as blank, so with a type/size given, that bid is filtered out.
    if (!(AGENCY::rec().TYPE_SIZE == Glo::AgeTypeSize)) return kRecordFiltered;
  }
  // A bid that meets the agency test must still have product lines that meet the given line
  // conditions.
  return passes_line_conditions() ? kRecordAccepted : kRecordFiltered;
}

// The nine product-line conditions: each given one must be met by some line of the bid.
bool BidListing::passes_line_conditions() {
  const bool brand = !Glo::Manufac.blank(), brand_type_size = !GLO::TypeSize.blank(),
             distributor = !Glo::Distributor.blank(), dist_type_size = !Glo::DistTypeSize.blank(),
             prod_code = !Glo::ProdCode.blank(), division = !Glo::Division.blank(),
             pack_size = !Glo::PackSize.blank(), competitor = !Glo::Competitor.blank(),
             bid_price = !Glo::BidPrice.blank();
  // With none of the nine given, the bid passes without reading its lines, and LOC_MFRREF is left
  // as it was (it is hidden then).
  if (!(brand || brand_type_size || distributor || dist_type_size || prod_code || division ||
        pack_size || competitor || bid_price))
    return true;

  // Met when not given.
  bool brand_met = !brand, brand_type_size_met = !brand_type_size, distributor_met = !distributor,
       dist_type_size_met = !dist_type_size, prod_code_met = !prod_code, division_met = !division,
       pack_size_met = !pack_size, competitor_met = !competitor, bid_price_met = !bid_price;
  // Cleared for each bid so that a reference from an earlier bid is not printed with this one.
  LOC_MFRREF = "";

  PRODBID::file.clear();
  PRODBID::rec().BID_ID = HEADBID::rec().BID_ID;
  // One key component, the bid id, so the range visits every line of the bid in line order.
  for (KeyRange bid(PRODBID::file, PRO::BY_ID_LINE, 1); bid.next();) {
    const PRO::Record& line = PRODBID::rec();

    // Once this condition is met, no more MANUF records are read for later lines.
    if (brand_type_size && !brand_type_size_met) {
      MANUF::file.clear();
      MANUF::rec().MANUF_NAME = line.MANUFAC.raw();
      if (get_by_key(MANUF::file, MAN::BY_MANUF) && MANUF::rec().TYPE_SIZE == GLO::TypeSize)
        brand_type_size_met = true;
    }
    // Pack size, product code and division compare the whole field, and each is marked once any
    // line matches.
    if (pack_size && line.PACK == Glo::PackSize) pack_size_met = true;
    // The reference is looked for on every line of the brand until one has it.
    if (brand && line.MANUFAC == Glo::Manufac) {
      // Any line of the brand meets the brand condition, even one without a reference number.
      brand_met = true;
      if (LOC_MFRREF.blank()) LOC_MFRREF = line.MFR_REFNUM.raw();
    }
    if (prod_code && line.PBCODE == Glo::ProdCode) prod_code_met = true;
    if (division && line.PROD_DIVISON == Glo::Division) division_met = true;
    // net_matches lets a "NET" selection accept lines priced "P".
    if (bid_price && net_matches(line.NET)) bid_price_met = true;
    // Only the line's first competitor bid counts.
    if (competitor && !competitor_met && first_competitor_is(line)) competitor_met = true;
    // Quotes are read only while a given distributor or distributor type/size condition is still
    // unmet; quotes_meet never clears a mark already set.
    if ((distributor && !distributor_met) || (dist_type_size && !dist_type_size_met))
      quotes_meet(line, distributor_met, dist_type_size_met);
  }
  return brand_met && brand_type_size_met && distributor_met && dist_type_size_met &&
         prod_code_met && division_met && pack_size_met && competitor_met && bid_price_met;
}

const report::Layout& BidListing::layout() {
  // Parsed on first use and kept for the rest of the process, shared by every run.
  static const report::Layout l = parse_bid_listing_layout();
  return l;
}

VarRef BidListing::resolve(std::string_view name) {
  // Binds the ten-character buffer of LOC_MFRREF, the same width as its @s10 picture.
  if (name == "LOC:MFRREF") return VarRef::String(LOC_MFRREF.data(), 10);
  if (name == "LOC:COUNT") return VarRef::Long(&LOC_COUNT);
  // Any other name returns an empty reference and stays unresolved here.
  return VarRef();
}

Status BidListing::report_opened(report::Report& rpt) {
  const bool brand = !Glo::Manufac.blank();
  // Each step runs only if the one before succeeded, so the first failure is returned and the
  // later controls keep their layout state.
  Status s = rpt.set_hidden("?BRANDGROUP", !brand);
  if (s.ok()) s = rpt.set_hidden("?BIDNUMHEAD", !brand);
  if (s.ok()) s = rpt.set_hidden("?LOC:MFRREF", !brand);
  // The distributor group shows only when Glo:Distributor is given, whatever the brand.
  if (s.ok()) s = rpt.set_hidden("?DISTGROUP", Glo::Distributor.blank());
  // Under brand wording only the prompt's text changes; Glo:Manufac alone decides whether the
  // group is hidden.
  if (s.ok() && GLO::Pellam != 0) s = rpt.set_text("?MFRPROMPT", "Brand:");
  return s;
}

// The number of bids listed, when any was.
Status BidListing::closing_totals(report::Report& rpt) {
  // With no bid listed, the totals band is not printed.
  if (LOC_COUNT == 0) return Status::Ok();
  // Prints the totals band once, when the run closes its totals.
  return rpt.print("?TOTALS");
}

// ---- the option window ----------------------------------------------------------------------

BidWindowVariant bid_listing_window() {
  // Describes the option window for the bid selection window family: its title, size, help key,
  // its own controls, the globals it resets and the texts used under brand wording.
  BidWindowVariant v;
  v.title = "Bid Listing Report";
  v.width = 360;
  v.height = 183;
  v.help = "~BidListingReport";
  // "New Spec Only" belongs to the family's layout but has no use here: it is never shown.
  v.own_rows = R"window(
| check  | -  | "Escalation Clause Only" | LOC:ESCALATION  | - | 80,153        | values="1","0" |
| check  | -  | "New Spec Only"          | GLO:NewSpecOnly | - | 153,153       | hidden |
| button | -  | "Print"                  | -               | - | 262,163,42,12 | |
| button | -  | "Cancel"                 | -               | - | 315,163,42,12 | |
| check  | -  | "Non Profit Only"        | LOC:NONPROFIT   | - | 105,165       | values="1","0" |
)window";
  v.resets = {"Glo:Agency",      "Glo:Manufac",    "Glo:Distributor", "Glo:ProdCode",
              "Glo:Division",    "Glo:Minority",   "Glo:Brand",       "Glo:Remarks",
              "Glo:Remarks2",    "Glo:BID_ID",     "Glo:LINE_NUM",    "Glo:Bond",
              "Glo:BidPrice",    "Glo:Competitor", "Glo:AgeTypeSize", "Glo:DistTypeSize",
              "Glo:PackSize",    "Glo:PrintBids",  "Glo:Analysis",    "GLO:SalesRep",
              "GLO:TypeSize",    "GLO:BidType",    "Glo:Detail",      "Glo:History",
              "BeginDate1",      "BeginDate2",     "EndDate2",        "Glo:OpenDate",
              "GLO:NewSpecOnly", "GrpByMfr",       "ShowComm",        "Landscape"};
  // Under brand wording, the manufacturer and type/size prompts take these texts.
  v.brand_texts = {{kManufacPrompt, "Brand:"}, {kTypeSizePrompt, "Brand Type/Size:"}};
  return v;
}

class BidListingWindow : public BidSelectionWindow {
 public:
  // The window's whole description comes from bid_listing_window(), built anew for each window.
  BidListingWindow() : BidSelectionWindow(bid_listing_window()) {}

 protected:
  VarRef local(std::string_view name) override {
    // The two check boxes' values ("1" checked, "0" unchecked) go into these members, which print
    // passes unchanged to the report.
    if (name == "LOC:ESCALATION") return VarRef::Long(&LOC_ESCALATION);
    if (name == "LOC:NONPROFIT") return VarRef::Long(&LOC_NONPROFIT);
    return VarRef();
  }
  // Both flags return to 0, unchecked.
  void reset_locals() override { LOC_ESCALATION = LOC_NONPROFIT = 0; }
  // The run's response is dropped, and the window stays open for another run.
  void print(ui::Window&) override { (void)BidListingRpt(LOC_ESCALATION, LOC_NONPROFIT); }

 private:
  int32_t LOC_ESCALATION = 0, LOC_NONPROFIT = 0;
};

}  // namespace

int32_t BidListingRpt(int32_t escalation_only, int32_t non_profit_only) {
  // set_routing is given the routing object's address, so it must outlive report.run(); sharing
  // this scope ensures that.
  ReportRouting routing;
  BidListing report(escalation_only, non_profit_only);
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::bids

TDX_REPORT_TITLE(BIDLISTINGRPTMNU, "Bid Listing Report");

TDX_REPORT_EXPORT void BIDLISTINGRPTMNU(void) {
  // A new window is built for each call of the entry, so its check boxes start at 0.
  tdx::reports::bids::BidListingWindow window;
  (void)window.run();
}
