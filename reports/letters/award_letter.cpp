// The award information letter and its letter window (award_letter.h).
#include "reports/letters/award_letter.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "core/procedures.h"
#include "reports/framework/builtin.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "reports/letters/letter_window.h"
#include "runtime/datetime/datetime.h"
#include "runtime/decimal/decimal.h"
#include "runtime/report/layout.h"
#include "runtime/settings/settings.h"
#include "runtime/text/str.h"

namespace tdx::reports::letters {
namespace {

// ---- layout ---------------------------------------------------------------------------------
constexpr const char* kAwardLetterLayout = R"layout(
report body=500,1500,7500,8750 font="Arial 10"

header at=500,500,7500,1000

band ?DETAILBAND
| kind    | label | text or field | picture | x    | y    | w    | h   | attributes |
| field   |       | REPORTRUNDATE | @D4     | 667  | 83   | 1917 | 208 |            |
| field   |       | AWA:AGENCY    | @s36    | 667  | 792  | 2938 | 208 |            |
| field   |       | AGE:ADDRESS   | @s30    | 667  | 1000 | 2938 | 208 |            |
| field   |       | AGENCYCSZ     | @s36    | 667  | 1219 | 2938 | 208 |            |
| text    |       | "Re:"         |         | 667  | 1688 | 260  | 208 |            |
| field   |       | AWA:BID_ID    | @s24    | 990  | 1698 | -    | -   |            |
| textbox |       | AWA:LETTER    |         | 667  | 2083 | 6427 | -   |            |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

class AwardInfoLetterReport : public ReportRun {
 public:
  // dx and dy are the window's margin adjusts in thousandths: an adjust of 0.25 arrives as 250.
  AwardInfoLetterReport(int32_t dx, int32_t dy) : dx_(dx), dy_(dy) {}

 protected:
  std::vector<UsedFile> files() override {
    return {{&AWARDLTR::file, &AWARDLTR::Used}, {&AGENCY::file, &AGENCY::Used}};
  }
  // The date is taken once, at the start, so every letter of the run shows the same run date.
  bool start_of_run() override {
    report_run_date_ = today();
    return true;
  }
  // Stored order; a letter whose agency is not on file prints with blank agency fields.
  void declare_view(view::View& v) override {
    v.set_stored_order();
    v.join_condition(view::View::kPrimary, AGENCY::file, "AGE:AGENCY_NAME=AWA:AGENCY");
  }
  // The layout is parsed on first use and then shared by every later run.
  const report::Layout& layout() override {
    static const report::Layout l = builtin_layout(kAwardLetterLayout, "award_letter.layout");
    return l;
  }
  // Serves the two layout names that are not file fields. Any other name gets an empty reference.
  VarRef resolve(std::string_view name) override {
    if (name == "REPORTRUNDATE") return VarRef::Long(&report_run_date_);
    if (name == "AGENCYCSZ") return VarRef::String(agency_csz_.data(), 36);
    return VarRef();
  }
  // The body is moved only when an offset was entered; a zero pair leaves the layout as it was
  // designed.
  Status report_opened(report::Report& rpt) override {
    if (dx_ != 0 || dy_ != 0) rpt.move_body(dx_, dy_);
    return Status::Ok();
  }
  std::string default_job_title() const override { return "AwardInfoLetter"; }
  // The city, state and ZIP line is rebuilt for each letter from the joined agency record before
  // the band prints. It is the city, a comma and a space, then the state and ZIP taken raw with a
  // space between them.
  Status print_detail(report::Report& rpt) override {
    const AGE::Record& a = AGENCY::rec();
    agency_csz_ = a.CITY.str() + ", " + std::string(a.STATE.raw()) + " " + std::string(a.ZIP.raw());
    return rpt.print("?DETAILBAND");
  }

 private:
  int32_t dx_, dy_;
  int32_t report_run_date_ = 0;
  Str<36> agency_csz_;
};

// ---- the letter window ----------------------------------------------------------------------

constexpr std::string_view kWindow = R"window(
window "Award Info Letter" 296 188 help="~AwardInfoLetter" font="MS Sans Serif",8
| kind   | label        | text                  | variable   | picture | at             | attributes |
| entry  | ?AWA:AGENCY  |                       | AWA:AGENCY | @s36    | 77,5,-,10      | hint="Agency Name" alert=F2 |
| prompt | -            | "Agency:"             | -          | -       | 8,5,65,10      | |
| entry  | ?AWA:BID_ID  |                       | AWA:BID_ID | @s24    | 77,20,103,10   | msg="Bid Id" alert=F2 |
| prompt | -            | "Left Margin Adjust:" | -          | -       | 8,36,65,10     | |
| spin   | ?LOC:DXMOVE  |                       | LOC:DXMOVE | @n-6.2  | 77,36,36,10    | range=-1,2.5,0.1 |
| prompt | -            | "Top Margin Adjust"   | -          | -       | 123,36,65,10   | |
| spin   | ?LOC:DYMOVE  |                       | LOC:DYMOVE | @n-6.2  | 195,36,36,10   | range=-1,2.5,0.1 |
| prompt | -            | "Bid ID:"             | -          | -       | 8,20,65,10     | |
| text   | ?AWA:LETTER  |                       | AWA:LETTER | -       | 7,50,277,117   | |
| button | ?Print       | "&Print"              | -          | -       | 195,170,42,12  | |
| button | ?Cancel      | "Cancel"              | -          | -       | 243,170,42,12  | |
)window";

// LOC:DXMOVE and LOC:DYMOVE: DECIMAL(5,2), three bytes each.
constexpr int kOffsetDigits = 5, kOffsetPlaces = 2;

// Edits one award letter record. The base window runs the editing, and these overrides give it the
// letter file, the files to open, the lookups, the stored margin adjusts and the print step.
class AwardLetterWindow : public LetterWindow {
 protected:
  store::KeyedFile& letter_file() override { return AWARDLTR::file; }
  int32_t& letter_used() override { return AWARDLTR::Used; }
  ui::WindowDef window_def() override { return builtin_window(kWindow, "award_letter.window"); }
  std::vector<UsedFile> data_files() override {
    return {{&AGENCY::file, &AGENCY::Used},
            {&AWARDLTR::file, &AWARDLTR::Used},
            {&HEADBID::file, &HEADBID::Used}};
  }
  // Both entry fields look names up, and choosing a bid also sets the agency from it.
  std::vector<LetterLookup> lookups() override {
    NameLookup agency = agency_lookup();
    agency.value = AWARDLTR::file.field("AWA:AGENCY");
    NameLookup bid = bid_lookup();
    bid.value = AWARDLTR::file.field("AWA:BID_ID");
    // The agency follows the bid: the bid's agency, or none when the bid is not on file.
    auto agency_of_bid = [](int32_t response) {
      if (response == core::kResponseCompleted)
        AWARDLTR::rec().AGENCY = HEADBID::rec().BID_AGENCY.raw();
      else
        AWARDLTR::rec().AGENCY = "";
    };
    return {{"?AWA:AGENCY", agency, nullptr}, {"?AWA:BID_ID", bid, agency_of_bid}};
  }
  // The margin adjusts are read from the letter offsets section of the settings file into the
  // packed fields.
  void read_settings() override {
    load(dxmove_, "HorizAdj");
    load(dymove_, "VertAdj");
  }
  // The spin controls edit the packed bytes directly through these references.
  VarRef local(std::string_view name) override {
    if (name == "LOC:DXMOVE") return VarRef::Packed(dxmove_, kOffsetDigits, kOffsetPlaces);
    if (name == "LOC:DYMOVE") return VarRef::Packed(dymove_, kOffsetDigits, kOffsetPlaces);
    return VarRef();
  }
  // The adjusts are scaled to thousandths: 0.25 becomes 250 and -0.15 becomes -150. They are saved
  // back whatever the report returns, so the next window opens with them.
  void print_letter() override {
    const Decimal dx = offset(dxmove_), dy = offset(dymove_);
    (void)RunAwardInfoLetter(static_cast<int32_t>((dx * 1000).to_integer()),
                             static_cast<int32_t>((dy * 1000).to_integer()));
    (void)put_ini_decimal(kLetterOffsetsSection, "HorizAdj", dx.Normalized(), kSettingsFile);
    (void)put_ini_decimal(kLetterOffsetsSection, "VertAdj", dy.Normalized(), kSettingsFile);
  }

 private:
  // A stored offset that does not fit the field reads as 0.
  static void load(unsigned char* v, const char* key) {
    const Decimal d = get_ini_decimal(kLetterOffsetsSection, key, Decimal(0), kSettingsFile);
    if (!d.Pack(kOffsetDigits, kOffsetPlaces, v).ok())
      (void)Decimal(0).Pack(kOffsetDigits, kOffsetPlaces, v);
  }
  // Bytes that do not unpack read as zero.
  static Decimal offset(const unsigned char* v) {
    auto d = Decimal::Unpack(kOffsetDigits, kOffsetPlaces, v);
    return d.ok() ? *d : Decimal(0);
  }

  unsigned char dxmove_[3] = {}, dymove_[3] = {};
};

}  // namespace

// The routing and the report are both locals, so the routing stays alive for the whole run. It is
// set on the report before run is called. Returns the run's result.
int32_t RunAwardInfoLetter(int32_t dx, int32_t dy) {
  ReportRouting routing;
  AwardInfoLetterReport report(dx, dy);
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::letters

TDX_REPORT_TITLE(AWARDINFOLETTERMNU, "Award Info Letter");

// Menu entry: builds the letter window and runs it, and the window's result is not used.
TDX_REPORT_EXPORT void AWARDINFOLETTERMNU(void) {
  tdx::reports::letters::AwardLetterWindow window;
  (void)window.run();
}
