// The bid award / activity analysis: the brand product lines offered on bids, one entry per
// specification line and offered product, each marked in its award column "WON" (our brand won
// it), "LOST" (a competitor won it) or "****" (nobody is awarded yet), the word between double
// quotes, ending with the count of each. Preview, print, fax, PDF and e-mail (the output dialog).
//
// Three forms, chosen by the caller in Glo:Analysis before it calls the window:
//   "T"  "Total Bid Award / Activity Report": bid and line, the product with its prices,
//        comments, distributors with their MFRDIST ids and bid prices, competitor awards, and the
//        commission when "Show Comm$" is checked;
//   "D"  "Detail Bid Award / Activity Report": as "T" without bid prices and commission;
//   "S"  "Summary Bid Activity Report": bid and line only.
// Every form selects, orders and counts alike; only the bands printed differ.
//
//   ANALYSISRPTMNU  the option window (exported; no arguments, no result, GlobalResponse 2 on
//                   return), a member of the bid window family (bid_selection_window.h). Print
//                   checks the names, asks the output dialog (FAXREPORT) and, unless it was
//                   cancelled, runs the report; the window stays open.
//   AnalysisRpt     the report procedure, with the window's four flags: print comments (1),
//                   awarded only (1: the distributor condition counts only awarded
//                   distributors), non-profit only (1) and the "Awarded" choice (0 awarded, 1 not
//                   awarded, 2 all). Returns the run's response (1 completed, 2 cancelled), also
//                   left in GlobalResponse.
//
// Selection. The view reads SPECSBID with its bid header, the header's agency and the line's
// offered products (a line without one is not read), by brand, bid and line number (or the
// line's alternate sequence with "Use Alternate Order"), filtered by AnalysisFilter(). Each row
// must then pass the line tests, in this order: a competitor bid of the line by Glo:Competitor;
// the Print Bids choice ("WON": our product won; "LOST": a competitor bid won; "ALL" by the
// Awarded choice: 0 either won, 1 neither, 2 always); the award dates (the line's own award date
// or a competitor bid's within BeginDate2..EndDate2); the target call dates (a competitor bid's
// COB:CALL_DATE within BeginDate3..EndDate3); the brand type/size; the distributor (a quote by
// it, awarded with "awarded only"; else a competitor bid naming it as COB:DISTRI) and the
// distributor type/size; the region of the bid's sales representative. A date range is tested
// when either end is given; both ends are inclusive.
//
// Counts are 32-bit: they never wrap, whatever the size of the bid files.
//
// Failures: no COMPANY record shows "Please go to company defaults under the utility menu"
// (caption "No Company Defaults File") and nothing is printed; a filter that cannot be set shows
// the file-error message and the run ends with nothing sent; file errors go through the standard
// messages; an empty selection shows the common "Nothing to ..." message.
#pragma once

#include <cstdint>
#include <string>

#include "reports/framework/export.h"
#include "runtime/base/status.h"
#include "runtime/view/view.h"

namespace tdx::reports::bids {

struct AnalysisFlags {
  int32_t print_comments = 0;  // LOC:PRINTCOMMENTS
  int32_t awarded_only = 0;    // LOC:AWARDEDONLY
  int32_t non_profit = 0;      // LOC:NONPROFIT
  int32_t not_awarded = 0;     // LOC:NOTAWARDED
};

// The window and report title of the form in Glo:Analysis (empty for any other value).
std::string AnalysisTitle();

// The view's filter text from the selection globals and the non-profit flag.
Result<std::string> AnalysisFilter(int32_t non_profit);

// The report's view: joins and order (GLO:UseAltOrder chooses the order). REQUIRES: SPECSBID is
// the view's primary file; HEADBID, AGENCY and PRODBID open before it opens.
void AnalysisView(view::View& v);

int32_t AnalysisRpt(int32_t print_comments, int32_t awarded_only, int32_t non_profit,
                    int32_t not_awarded);

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void ANALYSISRPTMNU(void);
