// The price authorization: the letter the broker sends each brand of a bid, asking it to confirm
// (authorize) the prices the broker intends to bid, with the distributors to be quoted and a
// line for the brand's signature.
//
// MFRPRICEAUTHRPTMNU (price_auth_window.cpp) is the exported option window "Manufacturer Price
// Authorizations Report"; it fills the main module's selection globals, lets FAXREPORT choose the
// output and calls RunPriceAuth() with its five window-local switches. RunPriceAuth() runs one
// report over the selections of the moment:
//
//   selections   Glo:BID_ID, Glo:Manufac, Glo:ProdCode, Glo:Division, Glo:Minority ('Y'),
//                Glo:Brand ('Y'), Glo:Remarks, Glo:History, GLO:HistFOB,
//                GLO:AlternateCompany, Glo:Distributor (the run goes on only when that
//                distributor quoted on the bid); Glo:Detail is not read;
//   output       always the page queue; preview, print, fax, PDF and e-mail as FAXREPORT left
//                the output globals (reports/framework/routing.h);
//   outcome      GlobalResponse 1 when the run completed (or was printed from the preview),
//                2 when cancelled, empty, stopped for want of the company record, or when the
//                distributor entered quoted nothing on the bid (silently, before any page).
//
// Runs on the windows' thread, one at a time; it keeps nothing between runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/base/status.h"

namespace tdx::reports {

// The five switches of the option window, in the order the report takes them.
struct PriceAuthSwitches {
  int32_t extended = 0;        // "Extension Information": only lines with extension pricing
  int32_t bold_prices = 0;     // "Bold Prices"
  int32_t comp_comments = 0;   // "Print Comp Comments": competitor notes under the history
  int32_t discontinued = 0;    // "Print *** Discontinued **": include discontinued products
  int32_t product_breaks = 0;  // "Product Breaks": keep each product's block on one page
};

// The view's filter text from the selection globals: "PRO:BID_ID = GLO:Bid_ID", then the brand,
// product code, division, minority (only when Glo:Minority is 'Y') and extension pieces given.
Result<std::string> PriceAuthFilter(bool extended);

// The title from brand wording, "Print Bid History" and "Extension Information".
std::string_view PriceAuthTitle(bool brand_wording, bool history, bool extended);

// The report procedure. Returns GlobalResponse.
int32_t RunPriceAuth(const PriceAuthSwitches& switches);

}  // namespace tdx::reports
