// The merchandising format report: the landscape bid form a distributor's merchandising
// department fills in and signs, one row per offered line of one bid.
//
// MERCHFORMATRPTMNU (merch_format_window.cpp) is the exported option window "Merchandizing Format
// Report"; it fills the selection globals, lets FAXREPORT choose the output and calls
// RunMerchFormat() with its "Extension Information" switch. RunMerchFormat() runs one report:
//
//   selections   Glo:BID_ID (required; matched without regard to case), Glo:Distributor
//                (required: the addressee, and only the lines it quoted print), Glo:Manufac,
//                Glo:ProdCode, Glo:Division, Glo:Minority ('Y': minority bids only), Glo:Brand
//                (not blank: branded specification lines only), Glo:Remarks;
//   picture      the signature "tndx_sig.bmp" from the working directory; a missing or
//                unreadable file leaves the signature area empty and the report still prints;
//   output       the page queue; preview, print, fax, PDF and e-mail as FAXREPORT left the
//                output globals (reports/framework/routing.h); landscape pages throughout;
//   outcome      GlobalResponse 1 when the run completed, 2 when cancelled, empty, or stopped
//                for want of the company record.
//
// Runs on the windows' thread, one at a time; it keeps nothing between runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/status.h"

namespace tdx::reports {

// The signature picture's file name.
inline constexpr const char* kSignatureFile = "tndx_sig.bmp";

// The view's filter text: "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID)", then " AND" and the pieces
// of the selections given (minority, brand information, product code, division, brand,
// extension pricing, in that order, joined by " and"). Error when the pieces outgrow 200
// characters.
Result<std::string> MerchFormatFilter(bool extended);

// The comments of a line as printed: the standard comments, then the four comment fields, then
// the brand's comments, parts separated by two blanks (the separators stand between blank comment
// fields too; the brand's comments follow without them when nothing comes before). An alternate
// product's text starts with "*** Alternate Product *** ".
struct LineComments {
  std::vector<std::string> standard;  // the texts of the line's standard comments, in order
  std::string_view comments, comments2, comments3, comments4;
  std::string_view brand;  // the brand's comments
  bool alternate = false;
};
std::string MerchLineComments(const LineComments& c);

// The report procedure. Returns GlobalResponse.
int32_t RunMerchFormat(int32_t extended);

}  // namespace tdx::reports
