// MFRPRICEAUTHRPTMNU: the option window "Manufacturer Price Authorizations Report" ("Brand Price
// Authorizations Report" under brand wording). Its controls are declared below as data
// (runtime/ui/WINDOW_FORMAT.md); the common behaviour of option windows is
// reports/framework/option_window.h. What is its own:
//   - on opening it also clears GLO:UseAltOrder, GLO:HistFOB, GLO:AlternateCompany and its five
//     switches;
//   - "Use Alternate Company Info" shows only when the settings name an alternate company;
//   - "Del && FOB History" and "Print Comp Comments" show only with "Print Bid History" (and
//     are cleared without it);
//   - leaving the Bid ID entry re-checks the bid even when its text did not change; the product
//     code is looked up within the brand when one is entered, and the product's brand comes back
//     with the code;
//   - Print checks neither the bid nor the distributor: FAXREPORT, then the report; a cancelled
//     output choice puts the focus on Bid ID.
#include <string_view>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/file_use.h"
#include "reports/bids/price_auth.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/option_window.h"
#include "runtime/text/str.h"

namespace tdx::reports {
namespace {

constexpr std::string_view kWindow = R"window(
window "Manufacturer Price Authorizations Report" 315 220 centred help="~ManufacturerPriceAuthorizationsReport" font="MS Sans Serif",8 brand="Brand Price Authorizations Report"
| kind   | label                 | text                            | variable             | picture | at             | attributes |
| prompt | -                     | "Bid ID:"                       | -                    | -       | 13,10          | |
| entry  | ?Glo:BID_ID           |                                 | Glo:BID_ID           | @s24    | 61,10,103,10   | hint="Enter Bid ID" alert=F2 |
| prompt | -                     | "(Bid ID Must Be Entered)"      | -                    | -       | 179,10         | disabled |
| prompt | -                     | "(Specify Selections Required or Blank for All)" | - | -      | 61,40          | disabled |
| prompt | ?BrandPrompt          | "Manufacturer:"                 | -                    | -       | 13,51          | brand="Brand:" |
| entry  | ?Glo:Manufac          |                                 | Glo:Manufac          | @s36    | 61,51,137,10   | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | -                     | "Distributor:"                  | -                    | -       | 13,63          | |
| entry  | ?Glo:Distributor      |                                 | Glo:Distributor      | @s36    | 61,63,137,10   | hint="Distributor Name" alert=F2 |
| prompt | -                     | "ProdCode:"                     | -                    | -       | 13,75          | |
| entry  | ?Glo:ProdCode         |                                 | Glo:ProdCode         | @s14    | 61,75,-,10     | hint="Product Code" alert=F2 |
| prompt | -                     | "Division:"                     | -                    | -       | 163,75         | |
| entry  | ?Glo:Division         |                                 | Glo:Division         | @s12    | 197,75,-,10    | hint="Division Name" |
| check  | ?Glo:Minority         | "Minority"                      | Glo:Minority         | -       | 61,87          | hint="Minority Flag" values="Y","N" |
| check  | ?Glo:Brand            | "Brand"                         | Glo:Brand            | -       | 197,87         | hint="Print Brand Information" values="Y","N" |
| prompt | -                     | "Remarks:"                      | -                    | -       | 13,99          | |
| entry  | ?Glo:Remarks          |                                 | Glo:Remarks          | @s65    | 61,99,248,10   | hint="Remarks to print on report" |
| prompt | -                     | "(Print Additional Information)" | -                   | -       | 61,113         | disabled |
| check  | ?Glo:Detail           | "Print Extended Description"    | Glo:Detail           | -       | 61,128         | hint="Print Detailed Information" |
| check  | ?EXTENDED             | "Extension Information"         | EXTENDED             | -       | 61,143,99,10   | |
| check  | ?LOC:BOLDPRICES       | "Bold Prices"                   | LOC:BOLDPRICES       | -       | 61,157,99,10   | |
| check  | ?LOC:ALLTOGETHER      | "Product Breaks"                | LOC:ALLTOGETHER      | -       | 61,170,99,10   | |
| check  | ?GLO:HistFOB          | "Del && FOB History"            | GLO:HistFOB          | -       | 186,170        | hidden |
| check  | ?GLO:AlternateCompany | "Use Alternate Company Info"    | GLO:AlternateCompany | -       | 56,183         | hidden |
| check  | ?LOC:DISCONTINUED     | "Print *** Discontinued **"     | LOC:DISCONTINUED     | -       | 171,128        | |
| check  | ?Glo:History          | "Print Bid History"             | Glo:History          | -       | 197,142        | hint="Print History" |
| check  | ?LOC:COMPCOMMENTS     | "Print Comp Comments"           | LOC:COMPCOMMENTS     | -       | 177,156        | hidden values="1","0" |
| button | ?Print                | "&Print"                        | -                    | -       | 134,203,42,12  | |
| button | ?Cancel               | "Cancel"                        | -                    | -       | 183,203,42,12  | |
)window";

class PriceAuthWindow : public OptionWindow {
 protected:
  ui::WindowDef window_def() override {
    ui::WindowDef def = builtin_window(kWindow, "price_auth.window");
    offer_alternate_company(def);
    return def;
  }

  // The window's own switches; every other control names a main-module global.
  VarRef local(std::string_view name) override {
    if (name == "EXTENDED") return VarRef::Long(&switches_.extended);
    if (name == "LOC:BOLDPRICES") return VarRef::Long(&switches_.bold_prices);
    if (name == "LOC:COMPCOMMENTS") return VarRef::Long(&switches_.comp_comments);
    if (name == "LOC:DISCONTINUED") return VarRef::Long(&switches_.discontinued);
    if (name == "LOC:ALLTOGETHER") return VarRef::Long(&switches_.product_breaks);
    return VarRef();
  }

  void reset_globals() override {
    reset_selection_globals();
    GLO::UseAltOrder = 0;
    switches_ = PriceAuthSwitches();
    GLO::HistFOB = 0;
    GLO::AlternateCompany = 0;
    // The product code is this window's own lookup; its opening pass.
    lookup(product_lookup(), false, false);
  }

  std::vector<LookupField> lookup_fields() override {
    return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
            {"?Glo:Manufac", brand_lookup(), false, true, false},
            {"?Glo:Distributor", distributor_lookup(), false, true, false}};
  }

  bool on_event(ui::Window& w, const ui::Event& ev) override {
    using ui::EventKind;
    const bool f2 = ev.is(EventKind::AlertKey) && ev.key == ui::Key::F2;
    if (ev.is(EventKind::Selected, "?Glo:BID_ID")) {
      // Leaving the entry re-checks the bid even when its text did not change.
      w.set_touched("?Glo:BID_ID", true);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?Glo:ProdCode") ||
        (f2 && ui::same_label(ev.label, "?Glo:ProdCode"))) {
      if (f2 || !Glo::ProdCode.blank()) (void)product_code_lookup(w, f2);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?Glo:History")) {
      const bool on = Glo::History != 0;
      if (!on) {
        GLO::HistFOB = 0;
        switches_.comp_comments = 0;
      }
      w.set_hidden("?GLO:HistFOB", !on);
      w.set_hidden("?LOC:COMPCOMMENTS", !on);
      w.display();
      return true;
    }
    return false;
  }

  void print(ui::Window& w) override {
    FAXREPORT();
    if (core::GlobalResponse != core::kResponseCompleted) {
      w.select("?Glo:BID_ID");
      return;
    }
    RunPriceAuth(switches_);
  }

 private:
  PriceAuthSwitches switches_;
};

}  // namespace
}  // namespace tdx::reports

TDX_REPORT_TITLE(MFRPRICEAUTHRPTMNU, "Manufacturer Price Authorizations Report");

TDX_REPORT_EXPORT void MFRPRICEAUTHRPTMNU(void) {
  // DISTRI and PRODUCT are this window's lookups' files besides the common ones (HEADBID,
  // MANUF come with the bid and brand lookups).
  tdx::reports::FileUse files;
  if (!files.use({{&DISTRI::file, &DISTRI::Used}, {&PRODUCT::file, &PRODUCT::Used}})) return;
  tdx::reports::PriceAuthWindow window;
  window.run();
}
