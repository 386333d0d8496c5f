// The bid award / activity analysis report and its option window (bid_analysis.h): the layout,
// the report's files, view, filter pieces, line tests, the bands of one entry and the totals,
// then the window.
#include "reports/bids/bid_analysis.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/keyed_read.h"
#include "reports/bids/bid_line_conditions.h"
#include "reports/bids/bid_selection_window.h"
#include "reports/framework/builtin.h"
#include "reports/framework/company_defaults.h"
#include "reports/framework/named_vars.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"
#include "runtime/text/str.h"
#include "runtime/ui/window_text.h"

namespace tdx::reports::bids {
namespace {

// The fax subject passed to this report's ReportRouting in AnalysisRpt.
constexpr const char* kDefaultFaxSubject = "Bid Analysis Rpt";

// ---- layout ---------------------------------------------------------------------------------
// The distributor line band is 3729 wide: distributors flow two to a row (LAYOUT.md, "Bands
// across"), the heading of the list taking the first cell. Under "Approved Brands:" the line's
// approved brands print (the branded flag is a yes/no value, not the brands).
constexpr const char* kAnalysisLayout = R"layout(
report body=500,1125,7500,9125 font="Arial 8" portrait

header at=500,500,7500,625
| kind  | label      | text or field        | picture | x    | y   | w    | h | attributes |
| text  |            | "Run:"               |         | 6344 | 42  | -    | - | right |
| field |            | RUNDATE              | @d2     | 6813 | 42  | -    | - | left |
| field |            | RUNTIME              | @t7     | 6813 | 229 | -    | - | left |
| field |            | COM:COMPANY          | @s40    | 1865 | 83  | 3771 | - | bold, centred |
| text  | ?CALLDATES | "Target Call Dates:" |         | 2500 | 240 | -    | - | hidden when "BeginDate3 = 0" |
| field |            | BeginDate3           | @d2     | 3438 | 240 | -    | - | left, hidden when "BeginDate3 = 0" |
| text  | ?CALLTHRU  | "Thru"               |         | 4115 | 240 | -    | - | hidden when "BeginDate3 = 0" |
| field |            | EndDate3             | @d2     | 4365 | 240 | -    | - | left, hidden when "BeginDate3 = 0" |
| line  |            |                      |         | 21   | 396 | 7469 | 0 | |
| text  |            | "Dez Iridovo Vevedu" |         | 63   | 427 | -    | - | bold |
| field |            | RPTTITLE             | @s60    | 1823 | 427 | 3896 | - | bold, centred |
| text  |            | "Page:"              |         | 6750 | 427 | -    | - | |
| field |            | #PAGE                | @N4     | 7146 | 427 | -    | - | left |
| line  |            |                      |         | 10   | 583 | 7479 | 0 | |

band ?RULE
| kind  | label | text or field | picture | x  | y  | w    | h | attributes |
| line  |       |               |         | 21 | 10 | 7479 | 0 | |

band ?BIDLINE
| kind  | label | text or field       | picture | x    | y   | w | h | attributes |
| text  |       | "Agency:"           |         | 21   | 52  | - | - | right |
| field |       | HEA:BID_AGENCY      | @s30    | 688  | 52  | - | - | |
| text  |       | "Bid ID:"           |         | 2583 | 52  | - | - | right |
| field |       | SPE:BID_ID          | @s24    | 3063 | 52  | - | - | |
| text  |       | "Rec'd Date:"       |         | 4479 | 52  | - | - | |
| field |       | HEA:DATE_RECD       | @d2     | 5177 | 52  | - | - | left |
| text  |       | "Opening Date:"     |         | 6135 | 52  | - | - | |
| field |       | HEA:OPEN_DATE       | @d2     | 6948 | 52  | - | - | left |
| text  |       | "Sls.Rep:"          |         | 21   | 188 | - | - | |
| field |       | HEA:SALES_REP       | @s36    | 677  | 188 | - | - | |
| text  |       | "Delivery Period:"  |         | 5125 | 188 | - | - | |
| field |       | HEA:DEL_FROMDATE    | @d2     | 6000 | 188 | - | - | left |
| text  |       | "to"                |         | 6635 | 188 | - | - | |
| field |       | HEA:DEL_TODATE      | @d2     | 6948 | 188 | - | - | left |
| text  |       | "Spec. Line Item #" |         | 21   | 313 | - | - | |
| field |       | SPE:LINE_NUM        | @s12    | 1010 | 313 | - | - | |
| field |       | SPE:PRODUCT_SPEC    | @s120   | 1823 | 302 | - | - | |
| text  |       | "Approved Brands:"  |         | 21   | 458 | - | - | |
| field |       | SPE:APPROVED_BRANDS | @s120   | 1083 | 458 | - | - | |

band ?PRODUCT
| kind  | label           | text or field                | picture  | x    | y   | w | h | attributes |
| field |                 | LOC:AWARD                    | @s6      | 52   | 21  | - | - | bold |
| text  | ?MFRTEXT        | "Manufacturer:"              |          | 52   | 177 | - | - | brand="Brand" |
| field |                 | PRO:MANUFAC                  | @s36     | 781  | 177 | - | - | |
| text  |                 | "Broker #:"                  |          | 2698 | 177 | - | - | |
| field |                 | MAN:BROKERNO                 | @s12     | 3177 | 177 | - | - | |
| text  | ?MFRREFTEXT     | "Mfr.Ref.#"                  |          | 3969 | 177 | - | - | brand="Brand Ref#" |
| field |                 | PRO:MFR_REFNUM               | @s10     | 4760 | 177 | - | - | |
| text  | ?MFRAWARDTEXT   | "Mfr.Award.#"                |          | 5583 | 177 | - | - | brand="Brand award#" |
| field |                 | PRO:MFRAWARD                 | @s10     | 6615 | 177 | - | - | |
| text  |                 | "Product Code"               |          | 52   | 333 | - | - | |
| text  |                 | "Pack"                       |          | 906  | 344 | - | - | |
| text  |                 | "Product Description"        |          | 1854 | 344 | - | - | |
| text  |                 | "Price Expiration Date:"     |          | 4594 | 344 | - | - | |
| field |                 | PRO:TERMOFGUAN               | @d2      | 5979 | 333 | - | - | left |
| field |                 | PRO:PBCODE                   | @s14     | 52   | 490 | - | - | |
| field |                 | PRO:PACK                     | @s14     | 906  | 490 | - | - | |
| field |                 | PRO:DESCRIP                  | @s36     | 1854 | 490 | - | - | |
| text  |                 | "Allowance Expiration Date:" |          | 4302 | 490 | - | - | |
| field |                 | PRO:TERMOFALLOW              | @d2      | 5979 | 490 | - | - | left |
| text  |                 | "Quantity"                   |          | 729  | 635 | - | - | |
| text  |                 | "Units"                      |          | 1563 | 635 | - | - | |
| text  |                 | "Del Price Unit"             |          | 2208 | 635 | - | - | |
| text  |                 | "FOB Price Unit"             |          | 3229 | 635 | - | - | |
| text  |                 | "Allowance"                  |          | 4146 | 635 | - | - | |
| text  |                 | "Billing"                    |          | 5323 | 635 | - | - | |
| text  | ?COMMTEXT       | "Commission"                 |          | 5865 | 635 | - | - | |
| field |                 | PRO:QUAN                     | @n-13    | 396  | 781 | - | - | |
| field |                 | PRO:UNITS                    | @s2      | 1667 | 781 | - | - | |
| field |                 | PRO:PRICE                    | @s10     | 2031 | 781 | - | - | |
| field |                 | PRO:UNIT                     | @s2      | 2750 | 781 | - | - | hidden when "NOT PRO:PRICE" |
| field |                 | PRO:FPRICE                   | @s10     | 3094 | 781 | - | - | |
| field |                 | PRO:FUNIT                    | @s2      | 3792 | 781 | - | - | hidden when "NOT PRO:FPRICE" |
| field |                 | PRO:ALLOW                    | @s15     | 4135 | 781 | - | - | |
| field |                 | PRO:NET                      | @s3      | 5313 | 781 | - | - | |
| field | ?SPE:COMMISSION | SPE:COMMISSION               | @n$-13.2 | 5865 | 781 | - | - | left |

band ?COMPETITION
| kind  | label    | text or field          | picture | x    | y   | w | h | attributes |
| text  |          | "Competition Awarded:" |         | 10   | 10  | - | - | |
| text  | ?COMPMFR | "Mfr:"                 |         | 1229 | 10  | - | - | brand="Brand:" |
| field |          | COB:MANUFAC            | @s25    | 1771 | 10  | - | - | |
| text  |          | "Distributor:"         |         | 3802 | 10  | - | - | |
| field |          | COB:DISTRI             | @s36    | 4438 | 10  | - | - | |
| text  |          | "Notes:"               |         | 1073 | 167 | - | - | |
| field |          | COB:TERMS              | @s60    | 1552 | 167 | - | - | |
| field |          | COMMENT1               | @s60    | 1552 | 323 | - | - | |
| field |          | COMMENT2               | @s60    | 1552 | 479 | - | - | |

band ?COMPPRODUCT
| kind  | label | text or field         | picture | x    | y   | w | h | attributes |
| text  |       | "Product Code"        |         | 1073 | 10  | - | - | |
| text  |       | "Pack"                |         | 2083 | 10  | - | - | |
| text  |       | "Product Description" |         | 3073 | 10  | - | - | |
| field |       | COB:PROD_CODE         | @s14    | 1073 | 146 | - | - | |
| field |       | COB:PACK              | @s14    | 2083 | 146 | - | - | |
| field |       | COB:PROD_DES          | @s36    | 3073 | 146 | - | - | |
| text  |       | "Price:"              |         | 1073 | 292 | - | - | |
| field |       | COB:PRICE             | @s60    | 1448 | 292 | - | - | |

band ?STDCOMMENT
| kind  | label         | text or field | picture | x   | y  | w | h | attributes |
| text  | ?STDCOMMLABEL | "Comments:"   |         | 52  | 10 | - | - | |
| field |               | STC:COMMENTS  | @s60    | 813 | 10 | - | - | |

band ?PRODCOMMENT
| kind  | label          | text or field | picture | x   | y   | w | h | attributes |
| text  | ?PRODCOMMLABEL | "Comments:"   |         | 52  | 10  | - | - | |
| field |                | LOC:COMM1     | @s121   | 813 | 10  | - | - | |
| field |                | LOC:COMM2     | @s121   | 813 | 167 | - | - | |

band ?DISTHEAD at=21,0,7448,354 height=354

band ?DISTLINE at=0,0,3729,-
| kind  | label | text or field | picture | x  | y  | w    | h | attributes |
| field |       | SPECMSG       | @s70    | 10 | 10 | 3709 | - | |

band ?CLOSINGRULE
| kind  | label | text or field | picture | x  | y  | w    | h | attributes |
| line  |       |               |         | 10 | 10 | 7479 | 0 | |

band ?TOTALS
| kind  | label | text or field           | picture | x    | y   | w | h | attributes |
| text  |       | "Products Listed >"     |         | 969  | 21  | - | - | bold |
| text  |       | "Won:"                  |         | 1958 | 21  | - | - | bold |
| field |       | WONCOUNT                | @n-6    | 2313 | 21  | - | - | bold |
| text  |       | "Lost:"                 |         | 3094 | 21  | - | - | bold |
| field |       | LOSTCOUNT               | @n-6    | 3521 | 21  | - | - | bold |
| text  |       | "N/A"                   |         | 4365 | 21  | - | - | bold |
| field |       | NACOUNT                 | @n-6    | 4698 | 21  | - | - | bold |
| text  |       | "Total:"                |         | 5781 | 21  | - | - | bold |
| field |       | TOTALCOUNT              | @n-6    | 6156 | 21  | - | - | bold |
| text  |       | "*** End Of Report ***" |         | 115  | 240 | - | - | |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

bool form_is(const char* form) { return Glo::Analysis == form; }

// Inclusive at both ends: with begin 100 and end 130, days 100 and 130 pass and 131 does not. A
// zero begin leaves the range open below, since the date tests also run when only the end is set.
bool within(int32_t day, int32_t begin, int32_t end) { return day >= begin && day <= end; }

// One run of the bid award / activity report. record_status filters each joined row with the line
// tests; print_detail prints the accepted row's bands and counts it; closing_totals ends the
// report. Between rows it keeps the award outcome of the current row, whether anything printed
// yet, and the last brand printed for the brand grouping.
class Analysis : public ReportRun {
 public:
  // The routing is kept here for the fax header at each rule and also handed to the base class.
  Analysis(const AnalysisFlags& flags, ReportRouting* routing) : flags_(flags), routing_(routing) {
    set_routing(routing);
  }

 protected:
  // The preview question is not asked; whether to preview comes from Glo::PreviewYes.
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  Status bind_names() override;
  std::vector<UsedFile> files() override;
  bool start_of_run() override { return read_company_defaults(kNoCompanyFile); }
  void declare_view(view::View& v) override;
  // The filter text is built from the globals when the run starts, so entries changed in the
  // window apply to the next run.
  Result<std::string> filter() override { return AnalysisFilter(flags_.non_profit); }
  int record_status() override;
  const report::Layout& layout() override;
  VarRef resolve(std::string_view name) override;
  Status report_opened(report::Report& rpt) override;
  std::string default_job_title() const override { return "AnalysisRpt"; }
  Status print_detail(report::Report& rpt) override;
  Status closing_totals(report::Report& rpt) override;

 private:
  bool award_state_passes();
  bool award_dates_pass() const;
  bool call_dates_pass() const;
  bool distributor_passes() const;
  bool region_passes() const;
  Status rule(report::Report& rpt);
  Status comments(report::Report& rpt);
  Status distributors(report::Report& rpt);
  Status distributor_line(report::Report& rpt, bool bold);
  Status competition(report::Report& rpt);

  const AnalysisFlags flags_;
  ReportRouting* routing_;
  // Set by award_state_passes inside record_status and read by print_detail for the award mark and
  // the counts.
  bool ours_won_ = false, competitor_won_ = false;  // of the row that passed the tests
  // False until the first entry prints. It makes the first entry open with a rule and keeps the
  // totals band off a report with no entries.
  bool printed_ = false;
  // The manufacturer of the last printed entry; a different manufacturer starts a new rule when
  // grouping by brand.
  Str<36> last_brand_;

  // Report-local values of the layout.
  Str<60> RPTTITLE;
  // Holds the award mark with its quote characters, e.g. "LOST" in quotes is six characters,
  // matching the @s6 picture.
  Str<6> LOC_AWARD;
  Str<70> SPECMSG;
  Str<121> LOC_COMM1, LOC_COMM2;
  Str<60> COMMENT1, COMMENT2;
  // Each printed entry adds one to exactly one of the first three counts and one to TOTALCOUNT, so
  // TOTALCOUNT is always their sum.
  int32_t WONCOUNT = 0, LOSTCOUNT = 0, NACOUNT = 0, TOTALCOUNT = 0;
};

// The names include those that AnalysisFilter's text and the layout refer to, such as BeginDate1,
// EndDate1 and BeginDate3.
Status Analysis::bind_names() {
  return bind_globals({"Glo:MfrRef",     "Glo:Agency",   "Glo:BID_ID",      "BeginDate1",
                       "EndDate1",       "BeginDate2",   "EndDate2",        "BeginDate3",
                       "EndDate3",       "Glo:Manufac",  "Glo:Distributor", "Glo:Competitor",
                       "Glo:ProdCode",   "Glo:Division", "Glo:BidPrice",    "Glo:AgeTypeSize",
                       "Glo:PackSize",   "GLO:SalesRep", "GLO:TypeSize",    "GLO:BidType",
                       "GLO:NewSpecOnly"});
}

// SPECSBID drives the run with its header, agency and offered products; the rest is read per
// row.
std::vector<UsedFile> Analysis::files() {
  return {{&SPECSBID::file, &SPECSBID::Used}, {&HEADBID::file, &HEADBID::Used},
          {&AGENCY::file, &AGENCY::Used},     {&PRODBID::file, &PRODBID::Used},
          {&COMPBID::file, &COMPBID::Used},   {&DISTBID::file, &DISTBID::Used},
          {&DISTRI::file, &DISTRI::Used},     {&MANUF::file, &MANUF::Used},
          {&MFRDIST::file, &MFRDIST::Used},   {&SALESREP::file, &SALESREP::Used},
          {&PBComm::file, &PBComm::Used},     {&StdComm::file, &StdComm::Used},
          {&COMPANY::file, &COMPANY::Used}};
}

// The view's joins and order are declared by AnalysisView.
void Analysis::declare_view(view::View& v) { AnalysisView(v); }

// The line tests, in their order.
int Analysis::record_status() {
  const PRO::Record& line = PRODBID::rec();
  // A bid price entry keeps only lines whose NET matches it, through net_matches.
  if (!Glo::BidPrice.blank() && !net_matches(line.NET)) return kRecordFiltered;
  if (!Glo::Competitor.blank() && !any_competitor_is(line)) return kRecordFiltered;
  // Every accepted row has passed this test, so the award flags print_detail reads always belong
  // to the row being printed.
  if (!award_state_passes()) return kRecordFiltered;
  // A date range counts as given when either bound is non-zero; with only EndDate2 set, the range
  // runs from day 0 to EndDate2.
  if ((core::BeginDate2 != 0 || core::EndDate2 != 0) && !award_dates_pass()) return kRecordFiltered;
  if ((core::BeginDate3 != 0 || core::EndDate3 != 0) && !call_dates_pass()) return kRecordFiltered;
  if (!GLO::TypeSize.blank() && !brand_type_size_meets(line)) return kRecordFiltered;
  if (!distributor_passes()) return kRecordFiltered;
  // The region test runs only when a region is entered.
  if (!GLO::Region.blank() && !region_passes()) return kRecordFiltered;
  return kRecordAccepted;
}

// Who won the line, and the Print Bids choice on it.
bool Analysis::award_state_passes() {
  const PRO::Record& line = PRODBID::rec();
  // Our side won when the line's flag is "Y". Whether a competitor won is looked up separately, so
  // both can be false when nobody was awarded.
  ours_won_ = line.AWARD_FLAG == "Y";
  competitor_won_ = competitor_won(line);
  // Upper-cased and clipped, so "won" or "Won " select like "WON".
  const std::string choice = upper(Glo::PrintBids.clipped());
  if (choice == "WON") return ours_won_;
  if (choice == "LOST") return competitor_won_;
  if (choice == "ALL") {
    // Under ALL, the Awarded option narrows the lines: 0 keeps lines anyone won, and 1 keeps lines
    // nobody won. Any other value (2, "All" in the window) and any other choice text fall through
    // to true and keep every line.
    if (flags_.not_awarded == 0) return ours_won_ || competitor_won_;
    if (flags_.not_awarded == 1) return !ours_won_ && !competitor_won_;
  }
  return true;
}

// The line's own award date, or a competitor bid's, in the range. (Looking at the line's own
// date only beside a competitor bid would drop every line our brand won without competition.)
bool Analysis::award_dates_pass() const {
  const PRO::Record& line = PRODBID::rec();
  // The line's own award date is tried first; competitor bids are searched only when it is outside
  // the range.
  if (within(line.AWARD_DATE, core::BeginDate2, core::EndDate2)) return true;
  // The competitor file is cleared and BID_LINE set to give the key for the range; the record
  // buffer is overwritten, and competition() loads it again the same way later.
  COMPBID::file.clear();
  COMPBID::rec().BID_LINE = line.BID_LINE;
  for (KeyRange bids(COMPBID::file, COB::BY_BID_LINE, 1); bids.next();)
    if (within(COMPBID::rec().AWARD_DATE, core::BeginDate2, core::EndDate2)) return true;
  return false;
}

// The target call date exists only on competitor bids, so a line without competitor bids fails
// whenever a call date range is given.
bool Analysis::call_dates_pass() const {
  COMPBID::file.clear();
  COMPBID::rec().BID_LINE = PRODBID::rec().BID_LINE;
  for (KeyRange bids(COMPBID::file, COB::BY_BID_LINE, 1); bids.next();)
    if (within(COMPBID::rec().CALL_DATE, core::BeginDate3, core::EndDate3)) return true;
  return false;
}

// The distributor (a quote by it, or a competitor bid through it) and the distributor
// type/size, each when given.
bool Analysis::distributor_passes() const {
  // Neither a distributor nor a distributor type/size entered means the test passes without
  // reading anything.
  const bool distributor = !Glo::Distributor.blank(), dist_type_size = !Glo::DistTypeSize.blank();
  if (!distributor && !dist_type_size) return true;
  const PRO::Record& line = PRODBID::rec();
  // A test that was not asked for starts as met, so with only a distributor entered the type/size
  // never blocks the line.
  bool distributor_met = !distributor, dist_type_size_met = !dist_type_size;
  // quotes_meet is given both flags and whether only awarded quotes count (the "Awarded to this
  // distributor only" box).
  quotes_meet(line, distributor_met, dist_type_size_met, flags_.awarded_only != 0);
  if (!distributor_met) {
    COMPBID::file.clear();
    COMPBID::rec().BID_LINE = line.BID_LINE;
    // The loop stops at the first competitor bid through the entered distributor; with
    // awarded_only set, that bid must also be awarded.
    for (KeyRange bids(COMPBID::file, COB::BY_BID_LINE, 1); !distributor_met && bids.next();)
      distributor_met = COMPBID::rec().DISTRI == Glo::Distributor &&
                        (flags_.awarded_only == 0 || COMPBID::rec().AWARD_FLAG == "Y");
  }
  return distributor_met && dist_type_size_met;
}

// The region of the bid's sales representative; a representative not on file has none.
bool Analysis::region_passes() const {
  SALESREP::file.clear();
  SALESREP::rec().SALES_REP = HEADBID::rec().SALES_REP;
  // Fails both when the representative is not on file and when its region differs from the entered
  // one.
  return get_by_key(SALESREP::file, SAL::BY_SALES_REP) && SALESREP::rec().REGION == GLO::Region;
}

const report::Layout& Analysis::layout() {
  // Built from kAnalysisLayout once, on first use, and shared by later runs in the process.
  static const report::Layout l = builtin_layout(kAnalysisLayout, "bid_analysis.layout");
  return l;
}

VarRef Analysis::resolve(std::string_view name) {
  // Maps the layout's report-local names to this run's members: text fields through text_var, the
  // counts as Long.
  return find_named_var(name, {
                                  {"RPTTITLE", text_var(RPTTITLE)},
                                  {"LOC:AWARD", text_var(LOC_AWARD)},
                                  {"SPECMSG", text_var(SPECMSG)},
                                  {"LOC:COMM1", text_var(LOC_COMM1)},
                                  {"LOC:COMM2", text_var(LOC_COMM2)},
                                  {"COMMENT1", text_var(COMMENT1)},
                                  {"COMMENT2", text_var(COMMENT2)},
                                  {"WONCOUNT", VarRef::Long(&WONCOUNT)},
                                  {"LOSTCOUNT", VarRef::Long(&LOSTCOUNT)},
                                  {"NACOUNT", VarRef::Long(&NACOUNT)},
                                  {"TOTALCOUNT", VarRef::Long(&TOTALCOUNT)},
                              });
}

// Before the first page: the title and the commission column (the total form, when asked).
Status Analysis::report_opened(report::Report& rpt) {
  RPTTITLE = AnalysisTitle();
  // The commission column shows only in the total form with ShowComm checked; label and field are
  // hidden together so neither prints alone.
  const bool commission = form_is("T") && core::ShowComm != 0;
  Status s = rpt.set_hidden("?COMMTEXT", !commission);
  if (s.ok()) s = rpt.set_hidden("?SPE:COMMISSION", !commission);
  return s;
}

// The rule before the first entry and, grouped by brand, before each brand's first. Faxing, the
// job record takes the run's recipient and subject at each.
Status Analysis::rule(report::Report& rpt) {
  Status s = rpt.print("?RULE");
  // The fax header is filled at every rule, so with brand grouping each brand's section carries
  // it.
  if (s.ok() && routing_->faxing()) s = routing_->fill_fax_header(rpt);
  return s;
}

Status Analysis::print_detail(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  // 1. The brand, and the rule that opens the report or a brand.
  MANUF::file.clear();
  // Looked up by the line's manufacturer so the product band's MAN fields (broker number) show
  // that brand's record.
  MANUF::rec().MANUF_NAME = line.MANUFAC.raw();
  (void)get_or_clear(MANUF::file, MAN::BY_MANUF);  // not on file: blank
  // A rule opens the first printed entry and, with GrpByMfr on, each change of manufacturer. Rows
  // of brands A, A, B give rules before the first A and before B. This grouping relies on the view
  // ordering by manufacturer first.
  if (!printed_ || (core::GrpByMfr != 0 && !(line.MANUFAC == last_brand_))) {
    if (Status s = rule(rpt); !s.ok()) return s;
  }
  printed_ = true;
  // Updated for every printed entry, grouped or not, so switching grouping on mid-run would
  // compare against the right brand.
  last_brand_ = line.MANUFAC.raw();
  // 2. (Units of blank prices are hidden by the layout.) 3. Bid and line.
  if (Status s = rpt.print("?BIDLINE"); !s.ok()) return s;
  // 4. The award mark and the counts.
  if (ours_won_) {
    // The quote characters are part of the text, so the mark prints as "WON" in quotes.
    LOC_AWARD = "\"WON\"";
    ++WONCOUNT;
  } else if (competitor_won_) {
    LOC_AWARD = "\"LOST\"";
    ++LOSTCOUNT;
  } else {
    // Neither side awarded: the mark is four asterisks in quotes and the line counts as N/A.
    LOC_AWARD = "\"****\"";
    ++NACOUNT;
  }
  ++TOTALCOUNT;
  // The summary form ("S") prints only the bid line and the closing rule; the counts are still
  // kept.
  if (!form_is("S")) {
    // 5. to 8. The product, its comments, its distributors, the competition that won.
    Status s = rpt.print("?PRODUCT");
    // Comments print only when "Print Comments" was checked in the window.
    if (s.ok() && flags_.print_comments != 0) s = comments(rpt);
    if (s.ok()) s = distributors(rpt);
    if (s.ok()) s = competition(rpt);
    if (!s.ok()) return s;
  }
  // 9. The closing rule.
  return rpt.print("?CLOSINGRULE");
}

// The line's standard comments ("Comments:" on the first only), then its own four comment
// fields in two lines ("Comments:" only when no standard comment went before).
Status Analysis::comments(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  bool standard = false;
  // A PB_ID of 0 means the line has no standard comment links, so the search is skipped.
  if (line.PB_ID != 0) {
    PBComm::file.clear();
    PBComm::rec().PB_ID = line.PB_ID;
    for (KeyRange links(PBComm::file, PBC::ByPBIDStdID, 1); links.next();) {
      StdComm::file.clear();
      StdComm::rec().ID = PBComm::rec().STD_ID;
      // A link whose standard comment is not on file is skipped and does not affect the label.
      if (!get_by_key(StdComm::file, STC::AutoKey)) continue;
      // The label shows on the first printed standard comment only; from the second on, standard
      // is true and hides it.
      Status s = rpt.set_hidden("?STDCOMMLABEL", standard);
      if (s.ok()) s = rpt.print("?STDCOMMENT");
      if (!s.ok()) return s;
      standard = true;
    }
  }
  // All four own comment fields blank: no product comment band, whatever standard comments
  // printed.
  if (line.COMMENTS.blank() && line.COMMENTS2.blank() && line.COMMENTS3.blank() &&
      line.COMMENTS4.blank())
    return Status::Ok();
  // The first field is clipped and the second kept raw, so "Ships" and "weekly" give "Ships
  // weekly" with the second's padding after it.
  LOC_COMM1 = std::string(line.COMMENTS.clipped()) + " " + std::string(line.COMMENTS2.raw());
  LOC_COMM2 = std::string(line.COMMENTS3.clipped()) + " " + std::string(line.COMMENTS4.raw());
  // When standard comments already showed "Comments:", the product comments print without their
  // own label.
  Status s = rpt.set_hidden("?PRODCOMMLABEL", standard);
  return s.ok() ? rpt.print("?PRODCOMMENT") : s;
}

Status Analysis::distributor_line(report::Report& rpt, bool bold) {
  report::FontStyle style;
  style.bold = bold;
  // The style is set on every row, so a quote's bold (or plain) replaces the bold underline set
  // for the list heading.
  Status s = rpt.set_font_style("?SPECMSG", style);
  return s.ok() ? rpt.print("?DISTLINE") : s;
}

// The distributors quoted on the line, each with the brand's id for it (MFRDIST), "WON" and bold
// when awarded, and in the total form its bid price.
Status Analysis::distributors(report::Report& rpt) {
  const PRO::Record& line = PRODBID::rec();
  // Only the total form adds the bid price to each distributor row.
  const bool total = form_is("T");
  bool first = true;
  DISTBID::file.clear();
  DISTBID::rec().BID_ID = line.BID_ID;
  DISTBID::rec().LINE_NUM = line.LINE_NUM;
  // Both BID_ID and LINE_NUM are set as the key for the quotes of this one line.
  for (KeyRange quotes(DISTBID::file, BDI::BY_ID_LINE, 2); quotes.next();) {
    const BDI::Record& quote = DISTBID::rec();
    // The heading prints once, before the first quote; a line without quotes prints no distributor
    // block at all.
    if (first) {
      first = false;
      Status s = rpt.print("?DISTHEAD");
      if (s.ok()) {
        // Any form other than D or T gets an empty heading row, still in bold underline.
        SPECMSG = form_is("D") ? "Distributors To Be Quoted:"
                  : total      ? "Distributors To Be Quoted / Bid Price:"
                               : "";
        report::FontStyle heading;
        heading.bold = heading.underline = true;
        s = rpt.set_font_style("?SPECMSG", heading);
      }
      if (s.ok()) s = rpt.print("?DISTLINE");
      if (!s.ok()) return s;
    }
    const bool awarded = quote.AWARD_FLAG == "Y";
    std::string text;
    MFRDIST::file.clear();
    MFRDIST::rec().MANUF_NAME = line.MANUFAC.raw();
    MFRDIST::rec().DISTRI_NAME = quote.DISTRIBUTOR.raw();
    // The brand's id at the distributor is shown only when MFRDIST has it. An awarded quote from
    // North with id A12 in the total form gives (A12) "WON" North / followed by its bid price.
    if (get_by_key(MFRDIST::file, MDX::BY_MANUF_DST))
      text = "(" + std::string(MFRDIST::rec().MFR_DIST_ID.clipped()) + ") ";
    if (awarded) text += "\"WON\" ";
    text += std::string(quote.DISTRIBUTOR.raw());
    SPECMSG = text;
    // SPECMSG is clipped before the price is added, so the price follows the name after " / "
    // rather than after padding.
    if (total)
      SPECMSG = std::string(SPECMSG.clipped()) + " / " + std::string(quote.BID_PRICE.raw());
    if (Status s = distributor_line(rpt, awarded); !s.ok()) return s;
  }
  return Status::Ok();
}

// The competitor bids of the line that won, with their notes and product.
Status Analysis::competition(report::Report& rpt) {
  COMPBID::file.clear();
  COMPBID::rec().BID_LINE = PRODBID::rec().BID_LINE;
  for (KeyRange bids(COMPBID::file, COB::BY_BID_LINE, 1); bids.next();) {
    // Only the competitor bids that won the line print.
    if (!(COMPBID::rec().AWARD_FLAG == "Y")) continue;
    const std::string& notes = COMPBID::file.memo(COB::COMMENTS_MEMO);
    // The memo is split into two 60-character pieces starting at positions 1 and 61, one per
    // printed line.
    COMMENT1 = sub(notes, 1, 60);
    COMMENT2 = sub(notes, 61, 60);
    Status s = rpt.print("?COMPETITION");
    if (s.ok()) s = rpt.print("?COMPPRODUCT");
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// The counts, when anything was printed.
Status Analysis::closing_totals(report::Report& rpt) {
  // A run with no printed entries prints no totals and no end-of-report line.
  if (!printed_) return Status::Ok();
  return rpt.print("?TOTALS");
}

// ---- the option window ----------------------------------------------------------------------

constexpr const char* kAwardedOnly = "?LOC:AWARDEDONLY";
// kAwardedGroup is the "Awarded" option group that applies only when Print Bids is ALL.
constexpr const char* kAwardedGroup = "?LOC:NOTAWARDED";
constexpr const char* kPrintBids = "?Glo:PrintBids";
constexpr const char* kShowComm = "?ShowComm";

// Describes how this report's option window differs from the bid selection family's window. It
// gives the size and help, moved family controls, changed texts, and the report's own controls as
// a table. It also sets where they fall in the tab order, the globals to reset, and the texts for
// brand wording.
BidWindowVariant analysis_window() {
  BidWindowVariant v;
  v.title = AnalysisTitle();
  v.width = 376;
  v.height = 248;
  v.help = "~AnalysisReport";
  // Each entry gives a control's label and its new position and size.
  v.moved = {{"?Glo:OpenDate", {81, 7, -1, -1}},         {"?OpenDateNote", {151, 7, -1, -1}},
             {"?BeginDatePrompt", {31, 21, -1, -1}},     {"?BeginDate1", {81, 21, -1, -1}},
             {"?EndDatePrompt", {151, 21, -1, -1}},      {"?EndDate1", {187, 21, -1, -1}},
             {"?BidIdPrompt", {31, 35, -1, -1}},         {"?Glo:BID_ID", {81, 35, -1, -1}},
             {"?BidTypePrompt", {195, 35, -1, -1}},      {kBidTypeEntry, {232, 35, -1, -1}},
             {"?AgencyPrompt", {31, 47, -1, -1}},        {"?Glo:Agency", {81, 47, -1, -1}},
             {"?AgeTypeSizePrompt", {243, 47, -1, -1}},  {"?Glo:AgeTypeSize", {283, 47, -1, -1}},
             {kManufacPrompt, {31, 59, -1, -1}},         {kManufacEntry, {81, 59, -1, -1}},
             {kTypeSizePrompt, {227, 59, 53, 10}},       {"?GLO:TypeSize", {283, 59, 19, 10}},
             {"?SalesRepPrompt", {31, 71, 39, 10}},      {kSalesRepEntry, {81, 71, -1, -1}},
             {"?DistributorPrompt", {31, 82, -1, -1}},   {"?Glo:Distributor", {81, 82, -1, -1}},
             {"?DistTypeSizePrompt", {243, 82, -1, -1}}, {"?Glo:DistTypeSize", {283, 82, -1, -1}},
             {"?ProdCodePrompt", {31, 118, -1, -1}},     {kProdCodeEntry, {81, 118, -1, -1}},
             {"?DivisionPrompt", {152, 118, -1, -1}},    {"?Glo:Division", {183, 118, -1, -1}},
             {"?PackSizePrompt", {251, 118, -1, -1}},    {"?Glo:PackSize", {283, 118, -1, -1}},
             {"?Glo:Minority", {81, 130, -1, -1}},       {"?CompetitorPrompt", {31, 168, -1, -1}},
             {"?Glo:Competitor", {81, 168, -1, -1}},     {"?BidPricePrompt", {249, 168, -1, -1}},
             {"?Glo:BidPrice", {283, 168, -1, -1}},      {"?BidPriceNote", {305, 168, -1, -1}}};
  // The type/size prompt reads "Mfr Type/Size:" here; brand_texts changes it again under brand
  // wording.
  v.texts = {{kTypeSizePrompt, "Mfr Type/Size:"}};
  // The report's own controls. Those bound to LOC: names are resolved by AnalysisWindow::local
  // into flags_; the others bind globals.
  v.own_rows = R"window(
| check  | ?GLO:UseAltOrder   | "Use Alternate Order"                | GLO:UseAltOrder   | -     | 283,35        | |
| check  | ?GrpByMfr          | "Group By Mfr?"                      | GrpByMfr          | -     | 312,59,57,10  | |
| prompt | ?MfrRefPrompt      | "Mfr Ref#:"                          | -                 | -     | 245,71,35,10  | |
| entry  | ?Glo:MfrRef        |                                      | Glo:MfrRef        | @s10  | 283,71,85,10  | |
| prompt | ?RegionPrompt      | "Region:"                            | -                 | -     | 31,94         | hidden |
| entry  | ?GLO:Region        |                                      | GLO:Region        | @s36  | 81,94,137,10  | hidden alert=F2 |
| check  | ?LOC:AWARDEDONLY   | "Awarded to this distributor only"   | LOC:AWARDEDONLY   | -     | 81,106,161,10 | hidden |
| check  | ?Glo:Brand         | "Branded?"                           | Glo:Brand         | -     | 283,130       | values="Y","N" |
| option | ?Glo:PrintBids     | "Print Bids"                         | Glo:PrintBids     | -     | 44,143,133,21 | |
| radio  | ?PrintBidsAll      | "ALL"                                | -                 | -     | 52,152        | value=ALL |
| radio  | ?PrintBidsWon      | "WON"                                | -                 | -     | 92,152        | value=WON |
| radio  | ?PrintBidsLost     | "LOST"                               | -                 | -     | 132,152       | value=LOST |
| check  | ?ShowComm          | "Show Comm$"                         | ShowComm          | -     | 184,130       | hidden |
| option | ?LOC:NOTAWARDED    | "Awarded"                            | LOC:NOTAWARDED    | -     | 185,143,184,21 | |
| radio  | ?AwardedRadio      | "Awarded"                            | -                 | -     | 193,152       | value=0 |
| radio  | ?NotAwardedRadio   | "Not Awarded"                        | -                 | -     | 253,152       | value=1 |
| radio  | ?AwardedAllRadio   | "All"                                | -                 | -     | 323,152       | value=2 |
| prompt | ?BeginDate2Prompt  | "Enter the Beginning Award Date:"    | -                 | -     | 30,189,105,10 | |
| entry  | ?BeginDate2        |                                      | BeginDate2        | @d2   | 136,189,51,10 | right alert=F2 |
| prompt | ?EndDate2Prompt    | "Enter the Ending Award Date:"       | -                 | -     | 30,200,99,10  | |
| entry  | ?EndDate2          |                                      | EndDate2          | @d2   | 136,200,51,10 | right alert=F2 |
| prompt | ?BeginDate3Prompt  | "Enter Beginning Target Call Date:"  | -                 | -     | 199,189,113,10 | |
| entry  | ?BeginDate3        |                                      | BeginDate3        | @d2   | 315,189,51,10 | right alert=F2 |
| prompt | ?EndDate3Prompt    | "Enter Ending Target Call Date:"     | -                 | -     | 199,200,113,10 | |
| entry  | ?EndDate3          |                                      | EndDate3          | @d2   | 315,200,51,10 | right alert=F2 |
| check  | ?LOC:PRINTCOMMENTS | "Print Comments"                     | LOC:PRINTCOMMENTS | -     | 26,212,69,10  | |
| check  | ?LOC:NONPROFIT     | "Non Profit Only"                    | LOC:NONPROFIT     | -     | 119,212,69,10 | values="1","0" |
| button | ?Print             | "Print"                              | -                 | -     | 246,216,42,12 | |
| button | ?Cancel            | "Cancel"                             | -                 | -     | 299,216,42,12 | |
| check  | ?GLO:NewSpecOnly   | "New Spec Only"                      | GLO:NewSpecOnly   | -     | 26,222,69,10  | |
)window";
  // The controls between the family's, in the window's tab order.
  v.tab_after = {{"?GLO:UseAltOrder", kBidTypeEntry},
                 {"?GrpByMfr", "?GLO:TypeSize"},
                 {"?MfrRefPrompt", kSalesRepEntry},
                 {"?Glo:MfrRef", "?MfrRefPrompt"},
                 {"?RegionPrompt", "?Glo:DistTypeSize"},
                 {"?GLO:Region", "?RegionPrompt"},
                 {kAwardedOnly, "?GLO:Region"},
                 {"?Glo:Brand", "?Glo:Minority"},
                 {kPrintBids, "?Glo:Brand"},
                 {"?PrintBidsAll", kPrintBids},
                 {"?PrintBidsWon", "?PrintBidsAll"},
                 {"?PrintBidsLost", "?PrintBidsWon"},
                 {kShowComm, "?PrintBidsLost"},
                 {kAwardedGroup, kShowComm},
                 {"?AwardedRadio", kAwardedGroup},
                 {"?NotAwardedRadio", "?AwardedRadio"},
                 {"?AwardedAllRadio", "?NotAwardedRadio"}};
  // The globals listed for the window's reset, alongside reset_locals, which resets Print Bids and
  // the report's own flags.
  v.resets = {
      "Glo:Agency",       "Glo:Manufac",  "Glo:Distributor", "Glo:ProdCode",   "Glo:Division",
      "Glo:Minority",     "Glo:Brand",    "Glo:Remarks",     "Glo:Remarks2",   "Glo:BID_ID",
      "Glo:LINE_NUM",     "Glo:Bond",     "Glo:BidPrice",    "Glo:Competitor", "Glo:AgeTypeSize",
      "Glo:DistTypeSize", "Glo:PackSize", "GLO:SalesRep",    "GLO:TypeSize",   "GLO:BidType",
      "Glo:MfrRef",       "GLO:Region",   "Glo:Detail",      "Glo:History",    "Glo:OpenDate",
      "BeginDate1",       "BeginDate2",   "EndDate2",        "BeginDate3",     "EndDate3",
      "ShowComm",         "GrpByMfr",     "GLO:UseAltOrder", "GLO:NewSpecOnly"};
  // Texts used instead when the window shows brand wording.
  v.brand_texts = {{kManufacPrompt, "Brand:"},
                   {kTypeSizePrompt, "Brand Type/Size:"},
                   {"?GrpByMfr", "Grp by Brand?"},
                   {"?MfrRefPrompt", "Brand Ref#:"}};
  return v;
}

class AnalysisWindow : public BidSelectionWindow {
 public:
  AnalysisWindow() : BidSelectionWindow(analysis_window()) {}

 protected:
  VarRef local(std::string_view name) override {
    // The LOC: names map onto flags_, which print() passes to AnalysisRpt.
    if (name == "LOC:PRINTCOMMENTS") return VarRef::Long(&flags_.print_comments);
    if (name == "LOC:AWARDEDONLY") return VarRef::Long(&flags_.awarded_only);
    if (name == "LOC:NONPROFIT") return VarRef::Long(&flags_.non_profit);
    if (name == "LOC:NOTAWARDED") return VarRef::Long(&flags_.not_awarded);
    return VarRef();
  }
  void reset_locals() override {
    // A reset selects ALL and clears every flag, so the Awarded option is back at 0 (awarded).
    Glo::PrintBids = "ALL";
    flags_ = AnalysisFlags();
  }
  std::vector<LookupField> lookup_fields() override {
    std::vector<LookupField> fields = BidSelectionWindow::lookup_fields();
    // The region entry gets a lookup of its own, on top of the family's lookup fields.
    fields.push_back({"?GLO:Region", region_lookup(), false, true, false});
    return fields;
  }
  std::vector<DateField> date_fields() override {
    std::vector<DateField> dates = BidSelectionWindow::date_fields();
    // The award and target call date entries join the family's date fields.
    for (const DateField& d :
         {DateField{"?BeginDate2", &core::BeginDate2}, DateField{"?EndDate2", &core::EndDate2},
          DateField{"?BeginDate3", &core::BeginDate3}, DateField{"?EndDate3", &core::EndDate3}})
      dates.push_back(d);
    return dates;
  }
  // Brand wording also shows the region.
  void brand_wording(ui::Window& win) override {
    BidSelectionWindow::brand_wording(win);
    // The region prompt and entry are hidden in the control table and shown only under brand
    // wording.
    win.unhide("?RegionPrompt");
    win.unhide("?GLO:Region");
  }
  void window_opened(ui::Window& win) override {
    // The commission check is offered only in the total form, the only form in which report_opened
    // shows the column.
    win.set_hidden(kShowComm, !form_is("T"));
    follow_distributor(win);
    follow_print_bids(win);
  }
  void lookup_field_done(ui::Window& win, std::string_view label) override {
    // After a distributor is picked, the awarded-only check follows whether a distributor is now
    // entered.
    if (ui::same_label(label, "?Glo:Distributor")) follow_distributor(win);
  }
  bool on_own_event(ui::Window& win, const ui::Event& ev) override {
    // Only the Print Bids choice being accepted is handled here; any other event returns false.
    if (!ev.is(ui::EventKind::Accepted, kPrintBids)) return false;
    follow_print_bids(win);
    return true;
  }
  void print(ui::Window&) override {
    // FAXREPORT runs first; when it leaves the cancelled response, no report runs.
    FAXREPORT();
    if (core::GlobalResponse == core::kResponseCancelled) return;
    (void)AnalysisRpt(flags_.print_comments, flags_.awarded_only, flags_.non_profit,
                      flags_.not_awarded);
  }

 private:
  // "Awarded to this distributor only" goes with an entered distributor.
  void follow_distributor(ui::Window& win) {
    // The awarded-only check is hidden while no distributor is entered, matching
    // distributor_passes, which uses it only when a distributor is given.
    win.set_hidden(kAwardedOnly, Glo::Distributor.blank());
    win.display();
  }
  // The "Awarded" choice applies to "ALL" only.
  void follow_print_bids(ui::Window& win) {
    // The Awarded group is hidden unless Print Bids is ALL, matching award_state_passes, which
    // reads not_awarded only under ALL.
    win.set_hidden(kAwardedGroup, !(upper(Glo::PrintBids.clipped()) == "ALL"));
    win.display();
  }

  AnalysisFlags flags_;
};

}  // namespace

std::string AnalysisTitle() {
  // The title follows the analysis form: T for total, D for detail, S for summary; any other form
  // gives an empty title, both for the window and the report heading.
  if (form_is("T")) return "Total Bid Award / Activity Report";
  if (form_is("D")) return "Detail Bid Award / Activity Report";
  if (form_is("S")) return "Summary Bid Activity Report";
  return "";
}

// The first condition and the pieces in their order. The bid price type is the line test's
// (net_matches: "NET" also finds the net-priced lines), not a piece.
Result<std::string> AnalysisFilter(int32_t non_profit) {
  // A non-zero opening date entry filters on the bid's opening date, otherwise on its received
  // date, both between BeginDate1 and EndDate1. The text may grow to 1024 characters.
  FilterText f(Glo::OpenDate != 0 ? "HEA:OPEN_DATE => BeginDate1 and HEA:OPEN_DATE <= EndDate1 and"
                                  : "HEA:DATE_RECD => BeginDate1 and HEA:DATE_RECD <= EndDate1 and",
               1024);
  // Each piece is added only when its entry is filled, in this fixed order, each ending in " and"
  // like the first condition.
  f.append_if(!Glo::BID_ID.blank(), " SPE:BID_ID = Glo:BID_ID and");
  f.append_if(!Glo::Agency.blank(), " HEA:BID_AGENCY = Glo:Agency and");
  f.append_if(!Glo::Minority.blank(), " HEA:MINIOR_BID = 'Y' and");
  f.append_if(!Glo::Manufac.blank(), " PRO:Manufac = Glo:Manufac and");
  // New Spec Only compares the product's SERVE field with the flag's value.
  f.append_if(GLO::NewSpecOnly != 0, " PRO:SERVE = GLO:NewSpecOnly and");
  f.append_if(!Glo::AgeTypeSize.blank(), " AGE:Type_Size = Glo:AgeTypeSize and");
  f.append_if(!Glo::MfrRef.blank(), " PRO:MFR_REFNUM = Glo:MfrRef and");
  f.append_if(!Glo::PackSize.blank(), " Pro:Pack = Glo:PackSize and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCODE = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  // "Branded?" stores "N" when unchecked: only a checked box asks for branded lines.
  f.append_if(Glo::Brand == "Y", " (SPE:Branded) and");
  f.append_if(!GLO::SalesRep.blank(), " HEA:SALES_REP = GLO:SalesRep and");
  f.append_if(!GLO::BidType.blank(), " HEA:BidType = GLO:BidType and");
  // non_profit comes from the "Non Profit Only" check, which stores 1 when checked.
  f.append_if(non_profit != 0, " HEA:NonProfit = 1 and");
  return f.text();
}

void AnalysisView(view::View& v) {
  // Each SPECSBID row is joined to its bid header by bid id.
  const int bid = v.join_key(view::View::kPrimary, HEADBID::file, "BY_BID_ID", {"SPE:BID_ID"});
  // An outer, to-one join: a bid whose agency is not on file still appears, with blank agency
  // fields.
  v.join_condition(bid, AGENCY::file, "AGE:AGENCY_NAME=HEA:BID_AGENCY", view::Join::Outer,
                   view::Cardinality::ToOne);
  // An inner, to-many join: one row per offered product of the spec line, and spec lines with no
  // products drop out.
  v.join_key(view::View::kPrimary, PRODBID::file, "BY_ID_LINE", {"SPE:BID_ID", "SPE:LINE_NUM"},
             view::Join::Inner, view::Cardinality::ToMany);
  // Manufacturer comes first in both orders, which keeps each brand's entries together for the
  // brand rules in print_detail; the alternate order uses ALT_SEQ instead of the line number.
  v.set_order(GLO::UseAltOrder != 0 ? "+PRO:MANUFAC,+SPE:BID_ID,+SPE:ALT_SEQ"
                                    : "+PRO:MANUFAC,+SPE:BID_ID,+SPE:LINE_NUM");
}

int32_t AnalysisRpt(int32_t print_comments, int32_t awarded_only, int32_t non_profit,
                    int32_t not_awarded) {
  // The routing lives on the stack for the whole run, and the report holds only a pointer to it.
  ReportRouting routing({true, kDefaultFaxSubject, false});
  // The four values go into AnalysisFlags in this order: print comments, awarded only, non profit,
  // not awarded.
  Analysis report({print_comments, awarded_only, non_profit, not_awarded}, &routing);
  return report.run();
}

}  // namespace tdx::reports::bids

// The menu title registered for the ANALYSISRPTMNU entry point.
TDX_REPORT_TITLE(ANALYSISRPTMNU, "Bid Award / Activity Report");

// Exported entry point: opens the option window, whose Print runs the report; the window's result
// is ignored.
TDX_REPORT_EXPORT void ANALYSISRPTMNU(void) {
  tdx::reports::bids::AnalysisWindow window;
  (void)window.run();
}
