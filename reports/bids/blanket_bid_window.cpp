// BLANKETBIDFMTRPTMNU: the option window "Blanket Bid Report Parameters". Its controls are
// declared below as data (runtime/ui/WINDOW_FORMAT.md); the common behaviour of option windows
// is reports/framework/option_window.h. What is its own: the bid, distributor and brand lookups
// (the latter two only for entries that are not blank); Print checks that the bid exists and
// that a distributor, when one is entered, exists (else a beep and the focus on the entry), then
// FAXREPORT; a cancelled output choice puts the focus on the distributor, otherwise the report
// runs with "Extension Information". The window stays open for further runs.
#include <string_view>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/keyed_read.h"
#include "reports/bids/blanket_bid.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/option_window.h"

namespace tdx::reports {
namespace {

constexpr std::string_view kWindow = R"window(
window "Blanket Bid Report Parameters" 315 160 centred help="~BlanketBidReportParameters" font="MS Sans Serif",8
| kind   | label             | text                       | variable           | picture | at            | attributes |
| prompt | -                 | "Bid ID:"                  | -                  | -       | 13,18         | |
| entry  | ?Glo:BID_ID       |                            | Glo:BID_ID         | @s24    | 61,18,103,10  | hint="Enter Bid ID" alert=F2 |
| prompt | -                 | "(Bid ID Must Be Entered)" | -                  | -       | 179,18        | disabled |
| prompt | -                 | "Distributor:"             | -                  | -       | 13,46         | |
| entry  | ?Glo:Distributor  |                            | Glo:Distributor    | @s36    | 61,46,137,10  | hint="Distributor Name" alert=F2 |
| prompt | ?BrandPrompt      | "Manufacturer:"            | -                  | -       | 10,74         | brand="Brand:" |
| entry  | ?Glo:Manufac      |                            | Glo:Manufac        | @s36    | 61,72,138,10  | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | -                 | "Remarks:"                 | -                  | -       | 13,99         | |
| entry  | ?Glo:Remarks      |                            | Glo:Remarks        | @s65    | 61,99,248,10  | hint="Remarks to print on report" |
| entry  | ?Glo:Remarks2     |                            | Glo:Remarks2       | @s65    | 61,114,248,10 | |
| check  | ?LOC:EXTINFORMATION | "Extension Information"  | LOC:EXTINFORMATION | -       | 61,143,94,10  | |
| button | ?Print            | "&Print"                   | -                  | -       | 220,143,42,12 | |
| button | ?Cancel           | "Cancel"                   | -                  | -       | 270,143,42,12 | |
)window";

class BlanketBidWindow : public OptionWindow {
 protected:
  ui::WindowDef window_def() override { return builtin_window(kWindow, "blanket_bid.window"); }

  VarRef local(std::string_view name) override {
    if (name == "LOC:EXTINFORMATION") return VarRef::Long(&extended_);
    return VarRef();
  }

  void reset_globals() override {
    reset_selection_globals();
    extended_ = 0;
  }

  std::vector<LookupField> lookup_fields() override {
    return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
            {"?Glo:Distributor", distributor_lookup(), false, true, false},
            {"?Glo:Manufac", brand_lookup(), false, true, false}};
  }

  void print(ui::Window& w) override {
    if (!require_record(w, bid_lookup(), "?Glo:BID_ID")) return;
    if (!Glo::Distributor.blank() && !require_record(w, distributor_lookup(), "?Glo:Distributor"))
      return;
    FAXREPORT();
    if (core::GlobalResponse == core::kResponseCancelled) {
      w.select("?Glo:Distributor");
      return;
    }
    RunBlanketBid(extended_);
  }

 private:
  int32_t extended_ = 0;
};

}  // namespace
}  // namespace tdx::reports

TDX_REPORT_TITLE(BLANKETBIDFMTRPTMNU, "Blanket Bid Report Parameters");

TDX_REPORT_EXPORT void BLANKETBIDFMTRPTMNU(void) {
  tdx::reports::BlanketBidWindow window;
  window.run();
}
