// DISTQUOTERPTSPECIALMNU: the option window "Distributor Quote Report (Special Format)". Its
// controls are declared below as data (runtime/ui/WINDOW_FORMAT.md); the common behaviour of
// option windows is reports/framework/option_window.h. What is its own:
//   - on opening it blanks only the bid, the brand and the remarks and zeroes the two dates
//     (no other selection global is touched), runs the distributor and both product lookups once
//     without the user besides the bid and brand lookups, and then reads the remarks from
//     ".\TENDIX.INI" [SpecDistrQuote] SpecialRmks ("NONE" without the key); the window never
//     writes them back;
//   - the bid lookup runs whenever the Bid ID entry is accepted, also when it is blank; the brand
//     lookup only for a brand that is not blank; neither date entry has a calendar key;
//   - Print: the bid must exist, a brand that is given must exist, and both dates must be given,
//     else a beep and the focus on the entry (no message); then FAXREPORT (cancelled: the focus
//     goes to the Bid ID entry), then the report. The window stays open.
#include <string_view>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "files/file_use.h"
#include "files/keyed_read.h"
#include "reports/bids/dist_quote_special.h"
#include "reports/framework/builtin.h"
#include "reports/framework/display_strings.h"
#include "reports/framework/export.h"
#include "reports/framework/option_window.h"
#include "runtime/settings/settings.h"
#include "runtime/text/str.h"

namespace tdx::reports {
namespace {

constexpr std::string_view kWindow = R"window(
window "Distributor Quote Report (Special Format)" 315 160 centred help="~DistributorQuoteReport" font="MS Sans Serif",8
| kind   | label                   | text                             | variable               | picture | at             | attributes |
| prompt | -                       | "Bid ID:"                        | -                      | -       | 13,18          | |
| entry  | ?Glo:BID_ID             |                                  | Glo:BID_ID             | @s24    | 61,18,103,10   | hint="Enter Bid ID" alert=F2 |
| prompt | -                       | "(Bid ID Must Be Entered)"       | -                      | -       | 169,18,87,10   | disabled |
| prompt | ?BrandPrompt            | "Manufacturer:"                  | -                      | -       | 13,35          | brand="Brand:" |
| entry  | ?Glo:Manufac            |                                  | Glo:Manufac            | @s36    | 61,35,137,10   | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | -                       | "(Manufacturer Must Be Entered)" | -                      | -       | 202,35,106,10  | disabled |
| prompt | -                       | "Date to MF:"                    | -                      | -       | 13,52          | |
| entry  | ?BeginDate2             |                                  | BeginDate2             | @d2b    | 61,52,63,10    | |
| prompt | -                       | "Need By:"                       | -                      | -       | 13,69          | |
| entry  | ?EndDate2               |                                  | EndDate2               | @d2b    | 61,70,63,10    | |
| prompt | -                       | "Remarks:"                       | -                      | -       | 13,91          | |
| text   | ?GLO:SPECDISTRQUOTERMKS |                                  | GLO:SPECDISTRQUOTERMKS | -       | 61,89,244,30   | |
| prompt | -                       | "(Additional Remarks to Print)"  | -                      | -       | 59,120         | disabled |
| button | ?Print                  | "&Print"                         | -                      | -       | 200,143,42,12  | |
| button | ?Cancel                 | "Cancel"                         | -                      | -       | 250,143,42,12  | |
)window";

class DistQuoteSpecialWindow : public OptionWindow {
 protected:
  ui::WindowDef window_def() override {
    return builtin_window(kWindow, "dist_quote_special.window");
  }

  VarRef local(std::string_view name) override {
    if (equals_nocase(name, "GLO:SPECDISTRQUOTERMKS"))
      return VarRef::CString(SpecDistrQuoteRemarks().data(),
                             static_cast<uint32_t>(CStr<300>::kSize));
    return VarRef();
  }

  void reset_globals() override {
    Glo::Manufac = "";
    Glo::BID_ID = "";
    SpecDistrQuoteRemarks() = "";
    core::BeginDate2 = 0;
    core::EndDate2 = 0;
    // The window's other lookups: their opening pass.
    lookup(distributor_lookup(), false, false);
    lookup(product_lookup(), false, false);
    lookup(brand_product_lookup(), false, false);
    // The remarks of the settings file; the window never writes them back.
    SpecDistrQuoteRemarks() =
        get_ini(kSpecialRemarksSection, kSpecialRemarksKey, kSpecialRemarksDefault, kSettingsFile);
  }

  std::vector<LookupField> lookup_fields() override {
    return {{"?Glo:BID_ID", bid_lookup(), true, false, false},
            {"?Glo:Manufac", brand_lookup(), false, true, false}};
  }

  void print(ui::Window& w) override {
    auto refuse = [&w](std::string_view label) {
      w.beep();
      w.select(label);
    };
    HEADBID::file.clear();
    HEADBID::rec().BID_ID = Glo::BID_ID.raw();
    if (!get_or_clear(HEADBID::file, HEA::BY_BID_ID)) return refuse("?Glo:BID_ID");
    if (!Glo::Manufac.blank()) {
      MANUF::file.clear();
      MANUF::rec().MANUF_NAME = Glo::Manufac.raw();
      if (!get_or_clear(MANUF::file, MAN::BY_MANUF)) return refuse("?Glo:Manufac");
    }
    if (core::BeginDate2 == 0) return refuse("?BeginDate2");
    if (core::EndDate2 == 0) return refuse("?EndDate2");
    FAXREPORT();
    if (core::GlobalResponse == core::kResponseCancelled) {
      w.select("?Glo:BID_ID");
      return;
    }
    RunDistQuoteSpecial();
  }
};

}  // namespace
}  // namespace tdx::reports

TDX_REPORT_TITLE(DISTQUOTERPTSPECIALMNU, "Distributor Quote Report (Special Format)");

TDX_REPORT_EXPORT void DISTQUOTERPTSPECIALMNU(void) {
  // DISTRI and PRODUCT are this window's own lookups' files; HEADBID and MANUF come with the
  // bid and brand lookups.
  tdx::reports::FileUse files;
  if (!files.use({{&DISTRI::file, &DISTRI::Used}, {&PRODUCT::file, &PRODUCT::Used}})) return;
  tdx::reports::DistQuoteSpecialWindow window;
  window.run();
}
