// The bid brand summary list ("Bid Manufacturer Summary"): what the broker offers on a bid - a
// heading with the bid's agency, opening date and delivery period, then per brand a heading and
// one row per offered product with its code, description, delivered price, FOB price and
// allowance. An internal list: preview or print.
//
//   BIDMFRLISTRPT      the report itself (exported; no arguments, no result), run over the
//                      selection globals of the moment: the main module runs it directly, the
//                      option window from its Print. It asks the preview question first (Yes
//                      preview, No print, Cancel ends it at once); GlobalResponse 1 when it
//                      completed or was printed, 2 when cancelled or nothing was printed.
//   BIDMFRLISTRPTMNU   the option window "Bid Manufacturer List Report" (exported; no arguments,
//                      GlobalResponse 2 on return; bid_line_selection.h); Print runs
//                      BIDMFRLISTRPT at once and the window stays open.
//
// Selection. The view reads PRODBID with its specification line (SPECSBID by line) and the bid
// header under it, both outer joins, in brand order (equal brands in the order the lines were
// added). The filter keeps the lines of Glo:BID_ID of Glo:Manufac, Glo:ProdCode and
// Glo:Division when given, of minority bids with Glo:Minority 'Y', of branded specification
// lines with Glo:Brand 'Y' (BidBrandListFilter()). With Glo:Distributor given, a line is kept
// only when that distributor quoted it (DISTBID), so a brand none of whose lines it quoted gets
// no heading.
//
// Per line: a new bid (and the first line) prints the bid heading and the brand heading; a new
// brand within the bid prints the brand heading; then the line's row. No totals.
//
// The page header prints the company's name from the first COMPANY record, read when the run
// starts; without a company record the name prints blank and the list runs as usual (it has
// never asked for company defaults). A view read error other than the end of the data is
// reported naming PRODBID and ends the data; no line selected gives the empty-run message.
#pragma once

#include <string>

#include "reports/framework/export.h"
#include "runtime/base/status.h"

namespace tdx::reports::bids {

// "PRO:BID_ID = Glo:BID_ID", then " PRO:Manufac = Glo:Manufac", " PRO:PBCODE = Glo:ProdCode",
// " PRO:PROD_DIVISON = Glo:Division" (each when its global is not blank),
// " HEA:MINIOR_BID = 'Y'" (Glo:Minority 'Y') and " SPE:BRANDED" (Glo:Brand 'Y'), joined by
// " and".
Result<std::string> BidBrandListFilter();

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void BIDMFRLISTRPT(void);
TDX_REPORT_EXPORT void BIDMFRLISTRPTMNU(void);
