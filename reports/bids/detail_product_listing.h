// The detail product listing ("Detail Product Report"): the brand product lines of the selected
// bids regrouped by product. Under a heading per product (brand and product code, with the pack
// and description of its first line) it prints every bid line that offered it, in bid and line
// order, with the bid's agency, dates and sales representative, the specification and the
// line's weights, quantity, prices, allowance, billing code, point of origin, guarantee and
// comments. Each product ends with its number of bids and its total quantity; the report ends
// with the number of products and the total quantity. Preview and print only.
//
//   DETAILPRODLISTRPTMNU  the option window "Detail Product Listing Report" (exported; no
//                         arguments, no result, GlobalResponse 2 on return), a member of the
//                         listings' window family (bid_selection_window.h) without the bid
//                         type. It stays open after each run.
//   DetailProdListRpt     the report procedure the window's Print calls. Returns the run's
//                         response (1 completed or printed, 2 cancelled), also in
//                         GlobalResponse.
//
// Selection. A view over PRODBID with its specification line (SPECSBID), bid header (HEADBID),
// the bid's agency (AGENCY) and the catalog product (PRODUCT), in the order product code, brand,
// bid, line. The filter takes the date range on the bid's opening date when Glo:OpenDate is set,
// else on its received date (a blank begin date lets through bids whose date is blank), then
// the bid, agency, minority, brand, agency type/size, pack size, product code, division and
// sales representative that are given. Each line the filter passes must then have the bid price
// type ("NET" also finds the net-priced lines, stored as "P") and pass the listings' line test:
// its brand's type/size, its first competitor bid, and the distributors that quoted it
// (bid_line_conditions.h). Comparisons are whole-field, trailing blanks ignored.
//
// Groups. A product is a brand and a product code: the same code of two brands makes two
// groups, each with its own heading and totals. Within a product, a blank separator stands
// between the lines of different bids, and the bids are counted: two lines of one bid are one
// bid. The totals are the layout's counts and sums; their figures are wide enough for any
// file (the sums of the LONG quantities are kept in 19 digits).
//
// Failures: no COMPANY record shows "Please go to company defaults under the utility menu"
// (caption "No Company Defaults File") and the run ends with nothing printed; file errors go
// through the standard messages; an empty selection shows the common "Nothing to ..." message.
#pragma once

#include <cstdint>

#include "reports/framework/export.h"

namespace tdx::reports::bids {

int32_t DetailProdListRpt();

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void DETAILPRODLISTRPTMNU(void);
