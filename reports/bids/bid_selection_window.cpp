/*
 * Builds the bid family's option window from data and answers the option window's questions for
 * it. bid_window_def writes a window header from the variant's title, size and help, appends the
 * family rows and then the variant's own rows, and parses the result. It then drops, moves,
 * retexts and reorders controls in that fixed order and renumbers them. BidSelectionWindow builds
 * that definition once and keeps it; has() uses it so that lookups are offered only for controls
 * the variant kept. Events on the product code entry are taken first, and all others go to the
 * member's on_own_event.
 */
#include "reports/bids/bid_selection_window.h"

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "reports/framework/builtin.h"
#include "runtime/datetime/datetime.h"
#include "runtime/text/str.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/window_text.h"

namespace tdx::reports::bids {
namespace {

// The family's controls in tab order: the selection every member asks for. Members add their
// own switches and buttons after these (BidWindowVariant::own_rows).
constexpr std::string_view kFamilyWindowRows = R"window(
| kind   | label               | text                                     | variable         | picture | at            | attributes |
| check  | -                   | "Use Open Date?"                         | Glo:OpenDate     | -       | 81,14         | |
| prompt | ?OpenDateNote       | "(If No then Receive Date will be used)" | -                | -       | 151,14,131,10 | |
| prompt | ?BeginDatePrompt    | "Begin Date:"                            | -                | -       | 31,28         | |
| entry  | -                   |                                          | BeginDate1       | @d2     | 81,28,-,10    | right hint="Begin Date" alert=F2 |
| prompt | ?EndDatePrompt      | "End Date:"                              | -                | -       | 151,28        | |
| entry  | -                   |                                          | EndDate1         | @d2     | 187,28,51,10  | right hint="End Date" alert=F2 |
| prompt | ?BidIdPrompt        | "Bid ID:"                                | -                | -       | 31,54         | |
| entry  | -                   |                                          | Glo:BID_ID       | @s24    | 81,54,103,10  | hint="Enter Bid ID" alert=F2 |
| prompt | ?BidTypePrompt      | "Bid Type:"                              | -                | -       | 249,54        | |
| entry  | -                   |                                          | GLO:BidType      | @s4     | 283,54,37,10  | alert=F2 |
| prompt | ?AgencyPrompt       | "Agency:"                                | -                | -       | 31,66         | |
| entry  | -                   |                                          | Glo:Agency       | @s36    | 81,66,-,10    | hint="Agency Name" alert=F2 |
| prompt | ?AgeTypeSizePrompt  | "Type/Size:"                             | -                | -       | 243,66        | |
| entry  | -                   |                                          | Glo:AgeTypeSize  | @s2     | 283,66,15,10  | hint="Agency Type/Size" |
| prompt | ?ManufacPrompt      | "Manufacturer:"                          | -                | -       | 31,78         | |
| entry  | -                   |                                          | Glo:Manufac      | @s36    | 81,78,137,10  | hint="Manufacturer Name" alert=F2 |
| prompt | ?MfrTypeSizePrompt  | "Mfr.Type/Size:"                         | -                | -       | 227,79,51,10  | |
| entry  | -                   |                                          | GLO:TypeSize     | @s2     | 283,79,15,10  | |
| prompt | ?SalesRepPrompt     | "SalesRep:"                              | -                | -       | 31,90,43,10   | |
| entry  | -                   |                                          | GLO:SalesRep     | @s36    | 81,90,137,10  | alert=F2 |
| prompt | ?DistributorPrompt  | "Distributor:"                           | -                | -       | 31,103        | |
| entry  | -                   |                                          | Glo:Distributor  | @s36    | 81,103,137,10 | hint="Distributor Name" alert=F2 |
| prompt | ?DistTypeSizePrompt | "Type/Size:"                             | -                | -       | 243,103       | |
| entry  | -                   |                                          | Glo:DistTypeSize | @s2     | 283,103,15,10 | hint="Distributor Type Size" |
| prompt | ?ProdCodePrompt     | "ProdCode:"                              | -                | -       | 31,114        | |
| entry  | -                   |                                          | Glo:ProdCode     | @s14    | 81,114,63,10  | hint="Product Code" alert=F2 |
| prompt | ?DivisionPrompt     | "Division:"                              | -                | -       | 152,114       | |
| entry  | -                   |                                          | Glo:Division     | @s12    | 183,114,55,10 | hint="Division Name" |
| prompt | ?PackSizePrompt     | "PackSz:"                                | -                | -       | 251,114       | |
| entry  | -                   |                                          | Glo:PackSize     | @s10    | 283,114,47,10 | hint="Package Size" |
| check  | -                   | "Minority"                               | Glo:Minority     | -       | 81,127        | hint="Minority Flag" |
| prompt | ?CompetitorPrompt   | "Competitor:"                            | -                | -       | 31,137        | |
| entry  | -                   |                                          | Glo:Competitor   | @s36    | 81,137,137,10 | msg="Competitor" alert=F2 |
| prompt | ?BidPricePrompt     | "Bid Price:"                             | -                | -       | 249,137       | |
| entry  | -                   |                                          | Glo:BidPrice     | @s3     | 283,137,19,10 | hint="Bid Price" |
| prompt | ?BidPriceNote       | "(NET, BB, OI, or Blank for All)"        | -                | -       | 305,137,52,20 | |
)window";

// Labels of the lookups that no control carries: the product code entry picks one of the two
// product lookups at the time of the event (on_event), but both take part in the opening pass.
constexpr const char* kProductByCode = "#product by code";
// The two lookup labels differ from each other and from kProdCodeEntry, so the two lookup fields
// that lookup_fields adds for that one control stay apart.
constexpr const char* kProductByBrand = "#product by brand and code";

// Code type of the bid types in Code_Def.
Str<4> bid_type_code_id("BIDT");

// The bid type browse, marking its entry changed after a lookup asked for with F2.
void bid_type_browse() {
  // The browse runs first; the last key is read only afterwards, so the mark is set only when F2
  // was the key that led out of it. With no active window nothing is marked.
  BROWSEBIDTYPECODES();
  if (ui::last_key() == ui::Key::F2) {
    if (ui::Window* w = ui::Window::active()) w->set_touched(kBidTypeEntry, true);
  }
}

// The sales representative browse; a completed choice is followed by an acceptance of the
// control that has the focus.
void salesrep_browse() {
  BROWSESALESREPS();
  // The acceptance goes to whichever control has the focus when the browse returns, so that
  // control's own accept handling runs again with the chosen value.
  if (core::GlobalResponse == core::kResponseCompleted) {
    if (ui::Window* w = ui::Window::active()) w->post(ui::EventKind::Accepted, w->focus_label());
  }
}

}  // namespace

// Fills a lookup of GLO:BidType against Code_Def: the global's name and bound value, the file and
// its used flag, the key, and the field compared. COD:ID is fixed to the code type, and the browse
// is bid_type_browse.
NameLookup bid_type_lookup() {
  NameLookup l;
  l.global = "GLO:BidType";
  l.value = core::find_global("GLO:BidType");
  l.file = &Code_Def::file;
  l.used = &Code_Def::Used;
  l.key = "COD:By_ID_Value";
  l.field = "COD:VALUE";
  // The fixed value reads the namespace-scope Str's buffer, four characters long, so it stays
  // valid for as long as the lookup is used.
  l.fixed.push_back({"COD:ID", VarRef::String(bid_type_code_id.data(), 4)});
  l.browse = bid_type_browse;
  return l;
}

Result<ui::WindowDef> bid_window_def(const BidWindowVariant& v) {
  // For example, title "Bid Summary Report" with size 360 by 166 gives: window "Bid Summary
  // Report" 360 166 centred, followed by the help key and font.
  std::string text = "window \"" + v.title + "\" " + std::to_string(v.width) + " " +
                     std::to_string(v.height) + " centred";
  // A help attribute is written only when the variant names a help key.
  if (!v.help.empty()) text += " help=\"" + v.help + "\"";
  text += " font=\"MS Sans Serif\",8\n";
  // Family rows come before the variant's rows, which places the member's own switches and buttons
  // after the family's controls in tab order.
  text += kFamilyWindowRows;
  text += v.own_rows;
  // A parse failure is returned unchanged; its source name is the title plus ".window".
  Result<ui::WindowDef> parsed = ui::parse_window(text, v.title + ".window");
  if (!parsed.ok()) return parsed.status();
  ui::WindowDef def = std::move(*parsed);
  // A label that is not found is an error rather than being skipped, so a misspelled or repeated
  // label in without stops the build.
  for (const std::string& label : v.without) {
    int i = def.find(label);
    if (i < 0)
      return Status(1, "window \"" + v.title + "\": no control " + label + " to leave out");
    def.controls.erase(def.controls.begin() + i);
  }
  // x and y are always replaced, while w and h are replaced only when 0 or more. For example {31,
  // 90, -1, -1} moves a control and keeps its family size.
  for (const auto& [label, at] : v.moved) {
    int i = def.find(label);
    if (i < 0) return Status(1, "window \"" + v.title + "\": no control " + label + " to move");
    ui::Rect& r = def.controls[i].at;
    r.x = at.x;
    r.y = at.y;
    if (at.w >= 0) r.w = at.w;
    if (at.h >= 0) r.h = at.h;
  }
  for (const auto& [label, text] : v.texts) {
    int i = def.find(label);
    if (i < 0) return Status(1, "window \"" + v.title + "\": no control " + label + " to retext");
    def.controls[i].text = text;
  }
  // The control is removed before its anchor is searched for, so the anchor's index refers to the
  // shortened list. Each entry sees the result of the entries before it. A control named as its
  // own anchor is therefore not found and gives an error.
  for (const auto& [label, after] : v.tab_after) {
    int i = def.find(label);
    if (i < 0) return Status(1, "window \"" + v.title + "\": no control " + label + " to place");
    ui::ControlDef c = std::move(def.controls[i]);
    def.controls.erase(def.controls.begin() + i);
    int at = def.find(after);
    if (at < 0) return Status(1, "window \"" + v.title + "\": no control " + after + " to follow");
    def.controls.insert(def.controls.begin() + at + 1, std::move(c));
  }
  // Ids run 1 to n in the final order, after all removals and reorders, so they follow the tab
  // order with no gaps.
  for (size_t i = 0; i < def.controls.size(); ++i) def.controls[i].id = static_cast<int>(i + 1);
  Status s = def.finish();
  if (!s.ok()) return s;
  return def;
}

ui::WindowDef BidSelectionWindow::window_def() {
  // The definition is built on first use only; later calls return a copy of the cached one.
  if (!def_made_) {
    def_ = builtin(bid_window_def(variant_));
    def_made_ = true;
  }
  return def_;
}

bool BidSelectionWindow::has(std::string_view label) {
  // Builds the definition when needed, so lookup_fields can ask about controls before window_def
  // has been called.
  if (!def_made_) (void)window_def();
  return def_.find(label) >= 0;
}

void BidSelectionWindow::reset_globals() {
  // EndDate1 is set after the variant's resets, so it ends at 31 December 2099 even if a reset
  // list names it. The member's locals come last.
  for (const std::string& name : variant_.resets) clear_global(name);
  core::EndDate1 = make_date(12, 31, 2099);
  reset_locals();
}

std::vector<LookupField> BidSelectionWindow::lookup_fields() {
  // Opening pass order: bid, agency, brand, distributor, product (by code), product (by brand
  // and code), sales representative, competitor; then the bid type.
  std::vector<LookupField> fields;
  auto add = [&](const char* label, NameLookup l, const char* control) {
    // Each lookup is added only when its control survived the variant's without list. For example,
    // the bid summary drops kSalesRepEntry and kBidTypeEntry, so those two lookups are not added
    // there.
    if (has(control)) fields.push_back({label, std::move(l), false, true, false});
  };
  add("?Glo:BID_ID", bid_lookup(), "?Glo:BID_ID");
  add("?Glo:Agency", agency_lookup(), "?Glo:Agency");
  add(kManufacEntry, brand_lookup(), kManufacEntry);
  add("?Glo:Distributor", distributor_lookup(), "?Glo:Distributor");
  add(kProductByCode, product_lookup(), kProdCodeEntry);
  // Both product lookups depend on the one product code entry: both are present or both are
  // absent.
  add(kProductByBrand, brand_product_lookup(), kProdCodeEntry);
  NameLookup rep = salesrep_lookup();
  // The stock sales representative browse is replaced by one that also posts an acceptance after a
  // completed choice.
  rep.browse = salesrep_browse;
  add(kSalesRepEntry, rep, kSalesRepEntry);
  add("?Glo:Competitor", competitor_lookup(), "?Glo:Competitor");
  add(kBidTypeEntry, bid_type_lookup(), kBidTypeEntry);
  return fields;
}

std::vector<DateField> BidSelectionWindow::date_fields() {
  return {{"?BeginDate1", &core::BeginDate1}, {"?EndDate1", &core::EndDate1}};
}

void BidSelectionWindow::brand_wording(ui::Window& win) {
  // The variant's prompt texts change first; then the brand entry gets the common brand wording.
  for (const auto& [label, text] : variant_.brand_texts) win.set_text(label, text);
  brand_entry_wording(win, kManufacEntry);
}

bool BidSelectionWindow::on_event(ui::Window& win, const ui::Event& ev) {
  // The product code entry's events are handled here first; a handled event never reaches
  // on_own_event.
  if (product_code_event(win, ev)) return true;
  return on_own_event(win, ev);
}

bool BidSelectionWindow::product_code_event(ui::Window& win, const ui::Event& ev) {
  if (!ui::same_label(ev.label, kProdCodeEntry)) return false;
  // Only Accepted, or F2 as an alert key, is handled on this entry; any other event returns false
  // and is left to the member.
  const bool f2 = ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2;
  if (!f2 && !ev.is(ui::EventKind::Accepted)) return false;
  // A blank entry consumes the acceptance without a lookup, but F2 looks up even when the entry is
  // blank. The lookup's result is discarded and the event counts as handled either way.
  if (!f2 && Glo::ProdCode.blank()) return true;  // a blank entry is not looked up
  (void)product_code_lookup(win, f2);
  return true;
}

}  // namespace tdx::reports::bids
