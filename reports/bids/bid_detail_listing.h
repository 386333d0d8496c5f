// The bid detail listing ("Detail Bid Listing Report"): bid by bid in bid-id order, every
// specification line of the bids that meet the header options, each with the brand product
// offered on it in full (code, pack, description, weights, quantity, delivered and FOB prices
// with units, allowance, billing code, point of origin, guarantee, price expiration), its four
// comment lines, and a grid of the distributors quoted on the line, "*WON* " before the one
// awarded. Preview and print only.
//
//   BIDDETAILLISTRPTMNU  the option window "Bid Detail Listing Report" (exported; no arguments,
//                        no result, GlobalResponse 2 on return), a member of the bid window
//                        family (bid_selection_window.h). It stays open after each run.
//   BidDetailListRpt     the report procedure the window's Print calls, with non-profit-only
//                        (1 = only non-profit bids). Returns the run's response (1 completed or
//                        printed, 2 cancelled), also left in GlobalResponse.
//
// Bids. The header view reads HEADBID in bid-id order with its agency, filtered by the bid
// (when given), the date range (HEA:OPEN_DATE when Glo:OpenDate is set, else HEA:DATE_RECD),
// agency, bid type, non-profit, minority, agency type/size and sales representative, each when
// given. With New Spec Only a bid is listed only when one of its product lines is a new
// specification (PRO:SERVE = 1). Each listed bid prints its heading, even when none of its lines
// is printed, and counts in the total of bids; one bid is handled per timer event.
//
// Lines of a bid. A view over SPECSBID with its product lines (one row per product offered, a
// line without a product once with blank product fields) reads the bid's lines in line order,
// filtered by the bid id (quoted as a text literal, so any character of a bid id is safe), brand,
// pack size, product code, division and new specification, each when given; each row must then
// meet the bid price type ("NET" also finds "P"), brand type/size, competitor, distributor and
// distributor type/size conditions (bid_line_conditions.h). A line's delivered (FOB) price unit
// prints only when the price does. The distributor grid flows four cells to a row: the first
// row starts with "Distributors Quoted:", later rows with an empty cell; quotes with a blank
// distributor name are left out.
//
// Failures: no COMPANY record shows "Please go to company defaults under the utility menu"
// (caption "No Company Defaults File") and the run ends with nothing printed; a line view that
// cannot be opened shows "CODE: TEXT" (caption "Open...") and the bid prints no lines; file
// errors go through the standard messages; no bid listed shows the common "Nothing to ..."
// message.
#pragma once

#include <cstdint>

#include "reports/framework/export.h"

namespace tdx::reports::bids {

int32_t BidDetailListRpt(int32_t non_profit_only);

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void BIDDETAILLISTRPTMNU(void);
