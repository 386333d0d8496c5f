// The figures and messages of one offered product line (PRODBID with its SPECSBID line) as the
// quotes print them: units, billing kind, approximate mark, description, the allowance column,
// the weight of the price fields, and the line's requirement messages.
//
//   UNIT = unit_text(pro.UNIT.clipped());                   // "BL" prints "__"
//   NET = billing_text(pro.NET.clipped());                   // "OI" prints "OFF INVOICE"
//   PRODDESC = product_description(pro, PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO));
//   std::string msg = requirement_message(SPECSBID::rec());  // "" when none
//   if (!bold) regular_weight(rpt, {"?PRO:PRICE", "?PRO:FPRICE"});
//
// Pure functions of the records given, except the two reads (fetch_brand_and_product,
// product_discontinued) and regular_weight (changes the open report).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/bids.h"
#include "runtime/base/status.h"
#include "runtime/report/engine.h"
#include "runtime/text/str.h"
#include "runtime/view/view.h"

namespace tdx::reports {

// The quotes' view: PRODBID, its specification line (SPECSBID by SPE:BY_ID_LINE, inner: a line
// without one is not returned) and under that the bid header (HEADBID by HEA:BY_BID_ID); brand
// by brand, then the specification's alternate sequence, line, non-alternate first, code.
void declare_quote_view(view::View& v);

// The quotes' filter text: `first` ("PRO:BID_ID = Glo:BID_ID and"), then for each given selection
// " PRO:MANUFAC = Glo:Manufac and", " PRO:PBCODE = Glo:ProdCode and",
// " PRO:PROD_DIVISON = Glo:Division and", " HEA:MINIOR_BID = 'Y' and" (with `minority`),
// " PRO:ExtTerm and" (with `extended`), without the trailing " and". Error when it outgrows
// its 200 characters.
Result<std::string> quote_filter(std::string_view first, bool minority, bool extended);

// A 'Y' flag of a record.
inline bool flag_yes(const Str<1>& flag) { return flag == "Y"; }

// The line's brand into MANUF's buffer (MAN:BY_MANUF) and its product into PRODUCT's
// (PRD:BY_MAN_PRO); a brand or product that is not on file leaves its buffer cleared, so it
// prints blank and never as the previous line's. REQUIRES: MANUF and PRODUCT open.
void fetch_brand_and_product(const PRO::Record& line);

// The line check of the quotes that leave discontinued products out: true when the line's
// product is on file with PRD:DISCONTINUED 'Y' (a product not on file is not discontinued).
// Reads PRODUCT's buffer. REQUIRES: PRODUCT open.
bool product_discontinued(const PRO::Record& line);

// A unit as printed: "BL" (bulk, no unit) shows as "__", any other unit as it is.
std::string_view unit_text(std::string_view unit);

// The billing kind's text: "P" "NET BB OI", "Z" blank, "BB" "BILL BACK", "OI" "OFF INVOICE",
// any other value as it is. Never longer than 11 characters for a 3-character PRO:NET.
std::string_view billing_text(std::string_view net);

// "APPX" when PRO:APPROX is 'Y', else blank.
std::string_view approx_text(const PRO::Record& line);

// CLIP(PRO:DESCRIP) & " " & CLIP(LEFT(extended description of the product)) (LOC:PRODDESC).
std::string product_description(const PRO::Record& line, const std::string& extended);

// The allowance column of the special price quote: blank unless PRO:NET is "BB" or "OI" and the
// allowance is given; then CLIP(PRO:ALLOW) & " " & CLIP(PRO:ALLOWUM) & (" " when a unit is
// given) & the billing code, cut to 20 characters.
std::string allowance_column(const PRO::Record& line);

// The requirements of a specification line in one text, each piece appended to the clipped,
// left-aligned text so far: " *** CN Label Required ***", " *** Specification Sheet Required
// ***", " *** USDA ***", " *** Grade " & CLIP(SPE:GRADE) & " ***" - in that order, each when its
// flag is 'Y' (the grade when given). Blank when none applies; a piece alone keeps its leading
// blank, the text before a further piece is left-aligned.
std::string requirement_message(const SPE::Record& spec);

// " *** Approved Brands: " & CLIP(SPE:APPROVED_BRANDS) & " ***", or blank when none are given.
std::string approved_brands_message(const SPE::Record& spec);

// The price fields (labels of the open report) print in regular weight instead of bold; the
// first label the report does not have is the error.
Status regular_weight(report::Report& rpt, std::initializer_list<const char*> labels);

}  // namespace tdx::reports
