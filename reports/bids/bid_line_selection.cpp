/*
 * Builds the option window shared by the bid award summary and the bid brand summary list from a
 * table of control rows. bid_line_window_def puts a window line, made from the report's title,
 * size and help key, in front of the rows and parses the whole text. BidLineWindow gives that
 * declaration, the lookups of the opening pass and the product code's event handling to the common
 * option window. LineQuotedBy scans the distributor quotes of one bid line for a given
 * distributor.
 */
#include "reports/bids/bid_line_selection.h"

#include <string_view>
#include <utility>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/framework/builtin.h"
#include "runtime/ui/window_text.h"

namespace tdx::reports::bids {
namespace {

// The controls in tab order, after the window line of the report's title.
constexpr std::string_view kBidLineWindowRows = R"window(
| kind   | label            | text                                             | variable        | picture | at            | attributes |
| prompt | -                | "Bid ID:"                                        | -               | -       | 13,18         | |
| entry  | ?Glo:BID_ID      |                                                  | Glo:BID_ID      | @s24    | 61,18,103,10  | hint="Enter Bid ID" alert=F2 |
| prompt | -                | "(Bid ID Must Be Entered)"                       | -               | -       | 179,18        | disabled |
| prompt | -                | "(Specify Selections Required or Blank for All)" | -               | -       | 61,34         | disabled |
| prompt | ?BrandPrompt     | "Manufacturer:"                                  | -               | -       | 13,51         | brand="Brand:" |
| entry  | ?Glo:Manufac     |                                                  | Glo:Manufac     | @s36    | 61,51,137,10  | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | -                | "Distributor:"                                   | -               | -       | 13,63         | |
| entry  | ?Glo:Distributor |                                                  | Glo:Distributor | @s36    | 61,63,137,10  | hint="Distributor Name" alert=F2 |
| prompt | -                | "ProdCode:"                                      | -               | -       | 13,75         | |
| entry  | ?Glo:ProdCode    |                                                  | Glo:ProdCode    | @s14    | 61,75,-,10    | hint="Product Code" alert=F2 |
| prompt | -                | "Division:"                                      | -               | -       | 163,75        | |
| entry  | ?Glo:Division    |                                                  | Glo:Division    | @s12    | 197,75,-,10   | hint="Division Name" |
| check  | ?Glo:Minority    | "Minority"                                       | Glo:Minority    | -       | 61,87         | hint="Minority Flag" values="Y","N" |
| check  | ?Glo:Brand       | "Include Brand Info"                             | Glo:Brand       | -       | 197,87        | hint="Print Brand Information" values="Y","N" |
| button | ?Print           | "&Print"                                         | -               | -       | 219,108,42,12 | |
| button | ?Cancel          | "Cancel"                                         | -               | -       | 269,108,42,12 | |
)window";

// Lookups that no control carries: the product code entry picks one of the two at the time of
// its event (on_event), but both take part in the opening pass.
constexpr const char* kProductByCode = "#product by code";
constexpr const char* kProductByBrand = "#product by brand and code";

}  // namespace

Result<ui::WindowDef> bid_line_window_def(const BidLineWindowTitle& t) {
  // With the default size the line reads window "<title>" 315 126 centred help="<help>" plus the
  // font, and the control rows follow on the next lines.
  std::string text = "window \"" + t.title + "\" " + std::to_string(t.width) + " " +
                     std::to_string(t.height) + " centred help=\"" + t.help +
                     "\" font=\"MS Sans Serif\",8\n";
  text += kBidLineWindowRows;
  // The title plus ".window" names the text, so a faulty row is reported against the report's own
  // window.
  return ui::parse_window(text, t.title + ".window");
}

// The declaration is rebuilt from title_ on each call.
ui::WindowDef BidLineWindow::window_def() { return builtin(bid_line_window_def(title_)); }

std::vector<LookupField> BidLineWindow::lookup_fields() {
  // Only the Bid ID entry has the first flag set and the second clear; the other four lookups
  // share one setting, and the two product lookups sit under labels that no control has.
  return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
          {"?Glo:Manufac", brand_lookup(), false, true, false},
          {"?Glo:Distributor", distributor_lookup(), false, true, false},
          {kProductByCode, product_lookup(), false, true, false},
          {kProductByBrand, brand_product_lookup(), false, true, false}};
}

bool BidLineWindow::on_event(ui::Window& win, const ui::Event& ev) {
  // Only the product code entry is handled here; an event on any other control returns false.
  if (!ui::same_label(ev.label, "?Glo:ProdCode")) return false;
  const bool f2 = ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2;
  if (!f2 && !ev.is(ui::EventKind::Accepted)) return false;
  // F2 forces the lookup even on a blank code; an accepted blank code looks nothing up, yet the
  // event still counts as handled.
  if (f2 || !Glo::ProdCode.blank()) (void)product_code_lookup(win, f2);
  return true;
}

bool LineQuotedBy(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor) {
  // Bid and line are set as the first two key components, and the range stops when either changes,
  // so only this line's quotes are scanned; the first whose DISTRIBUTOR equals the name returns
  // true.
  DISTBID::file.clear();
  DISTBID::rec().BID_ID = bid;
  DISTBID::rec().LINE_NUM = line;
  for (KeyRange quotes(DISTBID::file, BDI::BY_ID_LINE, 2); quotes.next();)
    if (DISTBID::rec().DISTRIBUTOR == distributor) return true;
  return false;
}

}  // namespace tdx::reports::bids
