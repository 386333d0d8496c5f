// The blanket bid report: the compact price sheet of one bid for a distributor, brand by brand.
//
// BLANKETBIDFMTRPTMNU (blanket_bid_window.cpp) is the exported option window "Blanket Bid Report
// Parameters"; it fills the selection globals, lets FAXREPORT choose the output and calls
// RunBlanketBid() with its "Extension Information" switch. RunBlanketBid() runs one report:
//
//   selections   Glo:BID_ID (required), Glo:Distributor (the addressee; when given only the
//                lines it quoted print), Glo:Manufac, Glo:Remarks and Glo:Remarks2 (printed in
//                every brand heading);
//   output       the page queue; preview, print, fax, PDF and e-mail as FAXREPORT left the
//                output globals (reports/framework/routing.h);
//   outcome      GlobalResponse 1 when the run completed, 2 when cancelled, empty, or stopped
//                for want of the company record.
//
// With extension information only lines with extension pricing print, under the title "Blanket
// Bid Extension Report" instead of "Blanket Bid Price Report".
//
// Runs on the windows' thread, one at a time; it keeps nothing between runs.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/base/status.h"

namespace tdx::reports {

// The view's filter text from the selection globals: "PRO:BID_ID = Glo:BID_ID", then
// " PRO:ExtTerm" with `extended` and " PRO:MANUFAC = GLO:Manufac" with a brand, joined by
// " and". Error when it outgrows its 200 characters.
Result<std::string> BlanketBidFilter(bool extended);

// The title printed in the page header.
std::string BlanketBidTitle(bool extended);

// The report procedure. Returns GlobalResponse.
int32_t RunBlanketBid(int32_t extended);

}  // namespace tdx::reports
