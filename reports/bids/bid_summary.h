// The bid summary ("Summary Bid Listing Report"): for the bids received (or opened) in a date
// range, every brand product line offered on them, under a heading per bid, one line per
// product line with its specification, quantity, price (or allowance), brand, product code,
// pack, description, brand reference and award mark, optionally followed by the line's
// commission; it ends with the number of bids and of lines printed. Preview and print only.
//
//   BIDSUMMARYRPTMNU   the option window "Bid Summary Report" (exported; no arguments, no
//                      result, GlobalResponse 2 on return), a member of the bid window family
//                      (bid_selection_window.h) without the bid type, brand type/size and sales
//                      representative entries. It stays open after each run. Opening blanks
//                      the brand type/size too, though this window does not show it, so a
//                      value left by another window never restricts this report unseen.
//   BidSummaryRpt      the report procedure the window's Print calls, with show-commission
//                      (1 = print each line's non-zero commission). Returns the run's response
//                      (1 completed or printed, 2 cancelled), also left in GlobalResponse.
//   GLO::PRINTALLOW    the report module's switch "Print Allowance instead of Price" (1 = the
//                      price column shows the first 10 characters of the allowance and is
//                      headed "Allow"). The window offers it only while a bid price type is
//                      entered and zeroes it when the bid price type is emptied or the window
//                      opens.
//
// Selection. The view reads PRODBID with its specification line, bid header and the header's
// agency (outer joins: a line without them reads them blank), in the order received date, bid
// id, line number; its filter takes the date range (on HEA:OPEN_DATE when Glo:OpenDate is set,
// else HEA:DATE_RECD), then the bid, minority, brand, agency, agency type/size, new
// specification, pack size, product code and division conditions that are given. Each line
// then has to meet the bid price type (bid_line_conditions.h: "NET" also finds "P"), and the
// brand type/size, competitor (first competitor bid of the line only), distributor and
// distributor type/size conditions, each when given.
//
// Award mark: "W" when the product line is awarded, else "L" when a competitor bid of the line
// is awarded, else "_".
//
// Failures: no COMPANY record shows "Please set company defaults under Utility Menu" (caption
// "Company Defaults Not Found") and the run ends with nothing printed; file errors go through
// the standard messages; an empty selection shows the common "Nothing to ..." message.
#pragma once

#include <cstdint>

#include "reports/framework/export.h"

namespace GLO {
extern uint8_t PRINTALLOW;
}  // namespace GLO

namespace tdx::reports::bids {

int32_t BidSummaryRpt(int32_t show_commission);

}  // namespace tdx::reports::bids

TDX_REPORT_EXPORT void BIDSUMMARYRPTMNU(void);
