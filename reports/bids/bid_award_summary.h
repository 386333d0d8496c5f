// The bid award summary: for one bid, every specification line that has been awarded - the
// bid's agency, id and dates, the line number and specification, then the awarded brand product
// ("Won") and/or the awarded competitor bid ("Lost"). An internal report: preview or print.
//
//   BIDAWARDSUMRPTMNU   the option window "Bid Award Summary Report" (exported; no arguments,
//                       no result, GlobalResponse 2 on return; bid_line_selection.h). Its Print
//                       runs RunBidAwardSummary() at once; the window stays open.
//   RunBidAwardSummary  one run over the selection globals of the moment; asks the preview
//                       question (Yes preview, No print, Cancel nothing). Returns the run's
//                       response (1 completed or printed, 2 cancelled or nothing printed), also
//                       left in GlobalResponse.
//
// Selection. The view reads SPECSBID in SPE:BY_BID_ID order with the bid header (and its
// agency) and, side by side, the line's awarded PRODBID and awarded COMPBID records, so a line
// gives one row per awarded brand product and awarded competitor bid, read in step (a row with
// only one of them has the other's fields blank; runtime/view/VIEWS.md). The filter keeps the
// rows of the bid Glo:BID_ID with an award (BidAwardSummaryFilter()); then each row is checked:
//   - an awarded brand product must be of Glo:Manufac, Glo:ProdCode and Glo:Division, each when
//     given; a row awarded only to a competitor is not limited by these three;
//   - with Glo:Distributor given, the distributor must have quoted the line (DISTBID).
//
// Per row: the line band, then the won band when the brand product is awarded, then the lost
// band when the competitor bid is. "D/F" reads "DEL" for the price basis 'D', "FOB" for any
// other, blank included. No groups or totals.
//
// Failures: no COMPANY record shows "Please set company defaults under Utility Menu" (caption
// "Company Defaults Not Found") and the run ends with nothing printed; a view read error other
// than the end of the data is reported naming SPECSBID and ends the data; an unknown bid or a
// bid without awards gives the empty-run message.
#pragma once

#include <cstdint>
#include <string>

#include "reports/framework/export.h"
#include "runtime/base/status.h"

namespace tdx::reports::bids {

// "SPE:BID_ID = Glo:BID_ID and (COB:AWARD_FLAG = 'Y' or PRO:AWARD_FLAG = 'Y')", then
// " HEA:MINIOR_BID = 'Y'" when Glo:Minority is 'Y' and " SPE:BRANDED" when Glo:Brand is 'Y',
// joined by " and".
Result<std::string> BidAwardSummaryFilter();

int32_t RunBidAwardSummary();

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void BIDAWARDSUMRPTMNU(void);
