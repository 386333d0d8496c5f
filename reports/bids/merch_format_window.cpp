// MERCHFORMATRPTMNU: the option window "Merchandizing Format Report". Its controls are declared
// below as data (runtime/ui/WINDOW_FORMAT.md); the common behaviour of option windows is
// reports/framework/option_window.h. What is its own:
//   - on opening it also clears its "Extension Information" switch; it offers no remarks entry,
//     so the general remarks print blank;
//   - the bid, brand and distributor lookups, and the product code looked up within the brand
//     when one is entered (the product's brand comes back with the code);
//   - "Minority" stores 'Y' or 'N' (the report selects minority bids on 'Y'); "Include Brand
//     Info" stores "1" or blank (the report selects branded lines when it is not blank);
//   - Print: the bid must exist and so must the distributor, a blank one included (else a beep
//     and the focus on the entry); then FAXREPORT; unless the output choice was cancelled the
//     report runs. The window stays open for further runs.
#include <string_view>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/file_use.h"
#include "files/keyed_read.h"
#include "reports/bids/merch_format.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/option_window.h"

namespace tdx::reports {
namespace {

constexpr std::string_view kWindow = R"window(
window "Merchandizing Format Report" 315 126 centred help="~MerchandizingFormatReport" font="MS Sans Serif",8
| kind   | label            | text                         | variable        | picture | at           | attributes |
| prompt | -                | "Bid ID:"                    | -               | -       | 13,18        | |
| entry  | ?Glo:BID_ID      |                              | Glo:BID_ID      | @s24    | 61,18,103,10 | hint="Enter Bid ID" alert=F2 |
| prompt | -                | "(Bid ID Must Be Entered)"   | -               | -       | 179,18       | disabled |
| prompt | -                | "(Specify Selections Required or Blank for All)" | - | -    | 61,34        | disabled |
| prompt | ?BrandPrompt     | "Manufacturer:"              | -               | -       | 13,51        | brand="Brand:" |
| entry  | ?Glo:Manufac     |                              | Glo:Manufac     | @s36    | 61,51,137,10 | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | -                | "Distributor:"               | -               | -       | 13,63        | |
| entry  | ?Glo:Distributor |                              | Glo:Distributor | @s36    | 61,63,137,10 | hint="Distributor Name" alert=F2 |
| prompt | -                | "ProdCode:"                  | -               | -       | 13,75        | |
| entry  | ?Glo:ProdCode    |                              | Glo:ProdCode    | @s14    | 61,75,-,10   | hint="Product Code" alert=F2 |
| prompt | -                | "Division:"                  | -               | -       | 163,75       | |
| entry  | ?Glo:Division    |                              | Glo:Division    | @s12    | 197,75,-,10  | hint="Division Name" |
| check  | ?Glo:Minority    | "Minority"                   | Glo:Minority    | -       | 61,87        | hint="Minority Flag" values="Y","N" |
| check  | ?Glo:Brand       | "Include Brand Info"         | Glo:Brand       | -       | 197,87       | hint="Print Brand Information" |
| check  | ?EXTENDED        | "Extension Information"      | EXTENDED        | -       | 61,108       | |
| button | ?Print           | "&Print"                     | -               | -       | 219,108,42,12 | |
| button | ?Cancel          | "Cancel"                     | -               | -       | 269,108,42,12 | |
)window";

class MerchFormatWindow : public OptionWindow {
 protected:
  ui::WindowDef window_def() override { return builtin_window(kWindow, "merch_format.window"); }

  VarRef local(std::string_view name) override {
    if (name == "EXTENDED") return VarRef::Long(&extended_);
    return VarRef();
  }

  void reset_globals() override {
    reset_selection_globals();
    extended_ = 0;
    lookup(product_lookup(), false, false);
  }

  std::vector<LookupField> lookup_fields() override {
    return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
            {"?Glo:Manufac", brand_lookup(), false, true, false},
            {"?Glo:Distributor", distributor_lookup(), false, true, false}};
  }

  bool on_event(ui::Window& w, const ui::Event& ev) override {
    const bool f2 = ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2;
    if (ev.is(ui::EventKind::Accepted, "?Glo:ProdCode") ||
        (f2 && ui::same_label(ev.label, "?Glo:ProdCode"))) {
      if (f2 || !Glo::ProdCode.blank()) (void)product_code_lookup(w, f2);
      return true;
    }
    return false;
  }

  void print(ui::Window& w) override {
    // The distributor is required: a blank one names no record either.
    if (!require_record(w, bid_lookup(), "?Glo:BID_ID")) return;
    if (!require_record(w, distributor_lookup(), "?Glo:Distributor")) return;
    FAXREPORT();
    if (core::GlobalResponse == core::kResponseCancelled) return;
    RunMerchFormat(extended_);
  }

 private:
  int32_t extended_ = 0;
};

}  // namespace
}  // namespace tdx::reports

TDX_REPORT_TITLE(MERCHFORMATRPTMNU, "Merchandizing Format Report");

TDX_REPORT_EXPORT void MERCHFORMATRPTMNU(void) {
  // PRODUCT is the product code lookup's file; HEADBID, MANUF and DISTRI come with the lookup
  // fields.
  tdx::reports::FileUse files;
  if (!files.use({{&PRODUCT::file, &PRODUCT::Used}})) return;
  tdx::reports::MerchFormatWindow window;
  window.run();
}
