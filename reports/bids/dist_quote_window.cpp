// DISTQUOTERPTMNU: the option window "Distributor Quote Report". Its controls are declared
// below as data (runtime/ui/WINDOW_FORMAT.md); the common behaviour of option windows is
// reports/framework/option_window.h. What is its own:
//   - on opening it also clears GLO:UseAltOrder, GLO:PrintDistProd, GLO:HistFOB,
//     GLO:AlternateCompany and its three switches, and keeps "Print Distr Bid ID"
//     (GLO:DISTBIDIDREQ) as the last opening left it;
//   - "Use Alternate Company Info" shows only when the settings name an alternate company;
//   - "Print Distr Bid ID" shows once a distributor is entered (and is cleared without one);
//   - "Print Dist. ProdCode" makes the distributor required; "DEL && FOB History" shows only
//     with "Print Bid History";
//   - the product code is looked up within the brand when one is entered, and the product's
//     brand comes back with the code;
//   - Print: the bid must exist, and the distributor too when its product codes are asked for
//     (else a beep and the focus on the entry); then FAXREPORT, then the report.
#include <string_view>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/file_use.h"
#include "files/keyed_read.h"
#include "reports/bids/dist_quote.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/option_window.h"
#include "runtime/text/str.h"

namespace tdx::reports {
namespace {

constexpr std::string_view kWindow = R"window(
window "Distributor Quote Report" 315 218 centred help="~DistributorQuoteReport" font="MS Sans Serif",8
| kind   | label                 | text                            | variable             | picture | at             | attributes |
| prompt | -                     | "Bid ID:"                       | -                    | -       | 13,18          | |
| entry  | ?Glo:BID_ID           |                                 | Glo:BID_ID           | @s24    | 61,18,103,10   | hint="Enter Bid ID" alert=F2 |
| prompt | -                     | "(Bid ID Must Be Entered)"      | -                    | -       | 179,18         | disabled |
| prompt | -                     | "(Specify Selections Required or Blank for All)" | - | -      | 61,34          | disabled |
| prompt | ?BrandPrompt          | "Manufacturer:"                 | -                    | -       | 13,51          | |
| entry  | ?Glo:Manufac          |                                 | Glo:Manufac          | @s36    | 61,51,137,10   | hint="Manufacturer Name" alert=F2 |
| prompt | ?DistRequiredPrompt   | "(Distrubutor Must Be Entered)" | -                    | -       | 204,63         | hidden disabled |
| prompt | -                     | "Distributor:"                  | -                    | -       | 13,63          | |
| entry  | ?Glo:Distributor      |                                 | Glo:Distributor      | @s36    | 61,63,137,10   | hint="Distributor Name" alert=F2 |
| prompt | -                     | "ProdCode:"                     | -                    | -       | 13,75          | |
| entry  | ?Glo:ProdCode         |                                 | Glo:ProdCode         | @s14    | 61,75,-,10     | hint="Product Code" alert=F2 |
| prompt | -                     | "Division:"                     | -                    | -       | 163,75         | |
| entry  | ?Glo:Division         |                                 | Glo:Division         | @s12    | 197,75,-,10    | hint="Division Name" |
| check  | ?Glo:Minority         | "Minority"                      | Glo:Minority         | -       | 61,87          | hint="Minority Flag" |
| check  | ?Glo:Brand            | "Brand"                         | Glo:Brand            | -       | 197,87         | hint="Print Brand Information" |
| prompt | -                     | "Remarks:"                      | -                    | -       | 13,99          | |
| entry  | ?Glo:Remarks          |                                 | Glo:Remarks          | @s65    | 61,99,248,10   | hint="Remarks to print on report" |
| prompt | -                     | "(Print Additional Information)" | -                   | -       | 61,113         | disabled |
| check  | ?Glo:Detail           | "Print Extended Description  "  | Glo:Detail           | -       | 57,128         | hint="Print Detailed Information" |
| check  | ?GLO:PrintDistProd    | "Print Dist. ProdCode"          | GLO:PrintDistProd    | -       | 177,128        | hint="Print History" |
| check  | ?EXTENDED             | "Extension Information"         | EXTENDED             | -       | 61,141,99,10   | |
| check  | ?LOC:DISCONTINUED     | "Print ***Discontinued***"      | LOC:DISCONTINUED     | -       | 167,155        | values="1","0" |
| check  | ?LOC:BOLDPRICES       | "Bold Prices"                   | LOC:BOLDPRICES       | -       | 61,154,99,10   | |
| check  | ?GLO:DISTBIDIDREQ     | "Print Distr Bid ID"            | GLO:DISTBIDIDREQ     | -       | 189,169        | hidden |
| check  | ?GLO:AlternateCompany | "Use Alternate Company Info"    | GLO:AlternateCompany | -       | 56,169         | hidden |
| check  | ?Glo:History          | "Print Bid History"             | Glo:History          | -       | 191,142        | hint="Print History" |
| check  | ?GLO:HistFOB          | "DEL && FOB History"            | GLO:HistFOB          | -       | 177,183        | hidden |
| button | ?Print                | "&Print"                        | -                    | -       | 212,201,42,12  | |
| button | ?Cancel               | "Cancel"                        | -                    | -       | 262,201,42,12  | |
)window";

class DistQuoteWindow : public OptionWindow {
 protected:
  ui::WindowDef window_def() override {
    ui::WindowDef def = builtin_window(kWindow, "dist_quote.window");
    offer_alternate_company(def);
    return def;
  }

  // The window's own switches; every other control names a main-module global.
  VarRef local(std::string_view name) override {
    if (name == "EXTENDED") return VarRef::Long(&switches_.extended);
    if (name == "LOC:DISCONTINUED") return VarRef::Long(&switches_.discontinued);
    if (name == "LOC:BOLDPRICES") return VarRef::Long(&switches_.bold_prices);
    if (name == "GLO:DISTBIDIDREQ") return VarRef::Byte(&DistBidIdRequested());
    return VarRef();
  }

  void reset_globals() override {
    reset_selection_globals();
    GLO::UseAltOrder = 0;
    switches_ = DistQuoteSwitches();
    GLO::PrintDistProd = 0;
    GLO::HistFOB = 0;
    GLO::AlternateCompany = 0;
    // The distributor and product code are this window's own lookups; their opening pass.
    lookup(distributor_lookup(), false, false);
    lookup(product_lookup(), false, false);
  }

  std::vector<LookupField> lookup_fields() override {
    return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
            {"?Glo:Manufac", brand_lookup(), false, true, false}};
  }

  void brand_wording(ui::Window& w) override {
    w.set_text("?BrandPrompt", "Brand:");
    brand_entry_wording(w, "?Glo:Manufac");
  }

  bool on_event(ui::Window& w, const ui::Event& ev) override {
    using ui::EventKind;
    const bool f2 = ev.is(EventKind::AlertKey) && ev.key == ui::Key::F2;
    if (ev.is(EventKind::Selected, "?Glo:Distributor")) {
      // Leaving the entry re-checks the distributor even when its text did not change.
      w.set_touched("?Glo:Distributor", true);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?Glo:Distributor") ||
        (f2 && ui::same_label(ev.label, "?Glo:Distributor"))) {
      if (f2 || !Glo::Distributor.blank()) {
        const int32_t r = lookup(distributor_lookup(), true, f2);
        w.display();
        // Required while the distributor's product codes are asked for.
        if (r == core::kResponseCancelled && (GLO::PrintDistProd != 0 || !Glo::Distributor.blank()))
          w.select("?Glo:Distributor");
      }
      distributor_entered(w);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?Glo:ProdCode") ||
        (f2 && ui::same_label(ev.label, "?Glo:ProdCode"))) {
      if (f2 || !Glo::ProdCode.blank()) (void)product_code_lookup(w, f2);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?GLO:PrintDistProd")) {
      const bool on = GLO::PrintDistProd != 0;
      w.set_hidden("?DistRequiredPrompt", !on);
      w.set_required("?Glo:Distributor", on);
      return true;
    }
    if (ev.is(EventKind::Accepted, "?Glo:History")) {
      if (Glo::History == 0) GLO::HistFOB = 0;
      w.set_hidden("?GLO:HistFOB", Glo::History == 0);
      w.display();
      return true;
    }
    return false;
  }

  void print(ui::Window& w) override {
    HEADBID::file.clear();
    HEADBID::rec().BID_ID = Glo::BID_ID.raw();
    if (!get_or_clear(HEADBID::file, HEA::BY_BID_ID)) {
      w.beep();
      w.select("?Glo:BID_ID");
      return;
    }
    if (GLO::PrintDistProd != 0) {
      DISTRI::file.clear();
      DISTRI::rec().DISTRI_NAME = Glo::Distributor.raw();
      if (!get_or_clear(DISTRI::file, DIS::BY_DISTRI)) {
        w.beep();
        w.select("?Glo:Distributor");
        return;
      }
    }
    FAXREPORT();
    if (core::GlobalResponse == core::kResponseCancelled) {
      w.select("?Glo:Distributor");
      return;
    }
    RunDistQuote(switches_);
  }

 private:
  // "Print Distr Bid ID" goes with an entered distributor.
  void distributor_entered(ui::Window& w) {
    const bool given = !Glo::Distributor.blank();
    if (!given) DistBidIdRequested() = 0;
    w.set_hidden("?GLO:DISTBIDIDREQ", !given);
    w.display();
  }

  DistQuoteSwitches switches_;
};

}  // namespace
}  // namespace tdx::reports

TDX_REPORT_TITLE(DISTQUOTERPTMNU, "Distributor Quote Report");

TDX_REPORT_EXPORT void DISTQUOTERPTMNU(void) {
  // DISTRI and PRODUCT are this window's own lookups' files; HEADBID and MANUF come with the
  // common lookups.
  tdx::reports::FileUse files;
  if (!files.use({{&DISTRI::file, &DISTRI::Used}, {&PRODUCT::file, &PRODUCT::Used}})) return;
  tdx::reports::DistQuoteWindow window;
  window.run();
}
