/*
 * Shared pieces of the quote reports' line loop: the view's joins and order, the filter built from
 * the selection globals, per-line lookups, and the text of the line's columns.
 * fetch_brand_and_product and product_discontinued load records into the shared MANUF and PRODUCT
 * buffers, so the layout reads whatever the last call left there. The text functions depend only
 * on their arguments.
 */
#include "reports/bids/quote_line.h"

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "runtime/expr/filter_text.h"

namespace tdx::reports {

void declare_quote_view(view::View& v) {
  // The inner join drops any quoted line that has no SPECSBID record.
  int spe = v.join_key(view::View::kPrimary, SPECSBID::file, "BY_ID_LINE",
                       {"PRO:BID_ID", "PRO:LINE_NUM"}, view::Join::Inner);
  v.join_key(spe, HEADBID::file, "BY_BID_ID", {"SPE:BID_ID"});
  // Ordering by brand within each bid keeps a brand's lines together, so a brand break fires once
  // per brand of a bid.
  v.set_order("+PRO:BID_ID,+PRO:MANUFAC,+SPE:ALT_SEQ,+PRO:LINE_NUM,+PRO:ALT_PROD,+PRO:PBCODE");
}

Result<std::string> quote_filter(std::string_view first, bool minority, bool extended) {
  FilterText f(first, 200);
  // Each condition is added only when its selection is given, so a blank selection leaves that
  // field unrestricted.
  f.append_if(!Glo::Manufac.blank(), " PRO:MANUFAC = Glo:Manufac and");
  f.append_if(!Glo::ProdCode.blank(), " PRO:PBCODE = Glo:ProdCode and");
  f.append_if(!Glo::Division.blank(), " PRO:PROD_DIVISON = Glo:Division and");
  f.append_if(minority, " HEA:MINIOR_BID = 'Y' and");
  f.append_if(extended, " PRO:ExtTerm and");
  return f.text();
}

void fetch_brand_and_product(const PRO::Record& line) {
  MANUF::file.clear();
  MANUF::rec().MANUF_NAME = line.MANUFAC.raw();
  (void)get_or_clear(MANUF::file, MAN::BY_MANUF);
  PRODUCT::file.clear();
  PRODUCT::rec().MANUFAC = line.MANUFAC.raw();
  PRODUCT::rec().PROD_CODE = line.PBCODE.raw();
  (void)get_or_clear(PRODUCT::file, PRD::BY_MAN_PRO);
}

bool product_discontinued(const PRO::Record& line) {
  PRODUCT::file.clear();
  PRODUCT::rec().MANUFAC = line.MANUFAC.raw();
  PRODUCT::rec().PROD_CODE = line.PBCODE.raw();
  // A product missing from PRODUCT counts as not discontinued.
  return get_by_key(PRODUCT::file, PRD::BY_MAN_PRO) && flag_yes(PRODUCT::rec().DISCONTINUED);
}

std::string_view unit_text(std::string_view unit) { return unit == "BL" ? "__" : unit; }

// For example, "P" prints as "NET BB OI" and "Z" as nothing; any other code prints as given.
std::string_view billing_text(std::string_view net) {
  if (net == "P") return "NET BB OI";
  if (net == "Z") return "";
  if (net == "BB") return "BILL BACK";
  if (net == "OI") return "OFF INVOICE";
  return net;
}

std::string_view approx_text(const PRO::Record& line) {
  return flag_yes(line.APPROX) ? "APPX" : "";
}

std::string product_description(const PRO::Record& line, const std::string& extended) {
  return std::string(line.DESCRIP.clipped()) + " " + std::string(clip(left(extended)));
}

std::string allowance_column(const PRO::Record& line) {
  const std::string_view net = line.NET.clipped();
  // An allowance shows only for bill-back or off-invoice billing, and only when one is given.
  if (net != "BB" && net != "OI") return "";
  if (line.ALLOW.blank()) return "";
  std::string text = std::string(line.ALLOW.clipped()) + " " + std::string(line.ALLOWUM.clipped());
  // With ALLOW "1.50" and ALLOWUM "CS", net "BB" gives "1.50 CS BB"; with ALLOWUM blank the single
  // blank already added gives "1.50 BB".
  if (!line.ALLOWUM.blank()) text += " ";
  text += net;
  text = left(text);
  // The column holds at most 20 characters; longer text is cut.
  if (text.size() > 20) text.resize(20);
  return text;
}

std::string requirement_message(const SPE::Record& spec) {
  std::string msg;
  auto append = [&msg](std::string_view piece) {
    // Before each piece, the text so far goes through left and clip; the piece's own leading blank
    // then separates it from the previous piece.
    msg = std::string(clip(left(msg))) + std::string(piece);
  };
  if (flag_yes(spec.CN_LABEL)) append(" *** CN Label Required ***");
  if (flag_yes(spec.SPEC_SHEET)) append(" *** Specification Sheet Required ***");
  if (flag_yes(spec.USDA)) append(" *** USDA ***");
  if (!spec.GRADE.blank()) append(" *** Grade " + std::string(spec.GRADE.clipped()) + " ***");
  return msg;
}

std::string approved_brands_message(const SPE::Record& spec) {
  if (spec.APPROVED_BRANDS.blank()) return "";
  return " *** Approved Brands: " + std::string(spec.APPROVED_BRANDS.clipped()) + " ***";
}

Status regular_weight(report::Report& rpt, std::initializer_list<const char*> labels) {
  // Stops at the first failing label; labels before it have already been set back to regular.
  for (const char* label : labels)
    if (Status s = rpt.set_font_style(label, report::FontStyle{}); !s.ok()) return s;
  return Status::Ok();
}

}  // namespace tdx::reports
