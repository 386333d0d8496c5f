// The extended product description letter and its letter window (ext_prod_letter.h).
#include "reports/letters/ext_prod_letter.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"
#include "reports/framework/builtin.h"
#include "reports/framework/report_run.h"
#include "reports/framework/routing.h"
#include "reports/letters/letter_window.h"
#include "reports/letters/mark_products.h"
#include "runtime/datetime/datetime.h"
#include "runtime/report/layout.h"
#include "runtime/text/str.h"

namespace tdx::reports::letters {
namespace {

// ---- layout ---------------------------------------------------------------------------------
// ?DETAILBAND is the letter; ?PRODUCTBAND one marked product.
constexpr const char* kExtLetterLayout = R"layout(
report body=500,1500,7500,8750 font="Arial 10"

header at=500,500,7500,1000

band ?DETAILBAND
| kind    | label | text or field | picture | x    | y    | w    | h   | attributes |
| field   |       | REPORTRUNDATE | @D4     | 667  | 83   | 1917 | 208 |            |
| field   |       | EXT:AGENCY    | @s36    | 667  | 771  | 2938 | 208 |            |
| field   |       | AGE:ADDRESS   | @s30    | 667  | 1000 | 2938 | 208 |            |
| field   |       | AGENCYCSZ     | @s36    | 667  | 1219 | 2938 | 208 |            |
| textbox |       | EXT:LETTER    |         | 667  | 1604 | 6458 | -   |            |

band ?PRODUCTBAND
| kind  | label | text or field | picture | x    | y    | w    | h   | attributes            |
| text  |       | "/"           |         | 3594 | 94   | 250  | 208 | centred, transparent  |
| field |       | PRD:PROD_CODE | @s14    | 3875 | 94   | 1052 | 208 | transparent           |
| field |       | PRD:PROD_DES  | @s36    | 927  | 323  | 4094 | 208 | transparent           |
| field |       | COMMENT1      | @s70    | 927  | 521  | 6344 | 208 | transparent           |
| field |       | COMMENT2      | @s70    | 927  | 688  | 6344 | 208 | transparent           |
| field |       | COMMENT3      | @s70    | 927  | 854  | 6344 | 208 | transparent           |
| field |       | COMMENT4      | @s70    | 927  | 1021 | 6344 | 208 | transparent           |
| field |       | COMMENT5      | @s70    | 927  | 1188 | 6344 | 208 | transparent           |
| field |       | COMMENT6      | @s70    | 927  | 1354 | 6344 | 208 | transparent           |
| field |       | COMMENT8      | @s70    | 927  | 1688 | 6344 | 208 | transparent           |
| field |       | COMMENT7      | @s70    | 927  | 1521 | 6344 | 208 | transparent           |
| text  |       | "Re:"         |         | 667  | 94   | 292  | 208 | transparent           |
| field |       | PRD:MANUFAC   | @s36    | 927  | 94   | 2635 | 208 | transparent           |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

// The product of a mark: the first record with that code and that brand, read into PRODUCT's
// buffer. False when it is no longer on file.
bool get_marked_product(const core::ProdMark& m) {
  // The buffer is cleared and only the mark's code is set before the key range starts, so the walk
  // begins at that code in key order. The buffer is left holding the record found. The caller
  // reads the extended description memo from it.
  PRODUCT::file.clear();
  PRODUCT::rec().PROD_CODE = m.PROD_CODE.raw();
  for (KeyRange r(PRODUCT::file, PRD::BY_PROD_CODE, 1); r.next();) {
    const PRD::Record& p = PRODUCT::rec();
    // Both fields must match. For example, if code "A1" is on file under brands X and Y, a mark
    // for (A1, Y) passes over the X record and returns on the Y one.
    if (p.PROD_CODE == m.PROD_CODE && p.MANUFAC == m.MANUFAC) return true;
  }
  // The caller skips this product without a message. The letter goes on with the next mark.
  return false;
}

// ReportRun calls these hooks to build one letter per EXTPRLTR record. That is the letter band,
// then one product band for each marked product that is still on file.
class ExtProdDescLetterReport : public ReportRun {
 protected:
  std::vector<UsedFile> files() override {
    return {{&EXTPRLTR::file, &EXTPRLTR::Used},
            {&AGENCY::file, &AGENCY::Used},
            {&PRODUCT::file, &PRODUCT::Used}};
  }
  bool start_of_run() override {
    // The date is taken once at the start of the run, so every letter printed in the same run
    // carries the same date.
    report_run_date_ = today();
    return true;
  }
  void declare_view(view::View& v) override {
    v.set_stored_order();
    // The join reads the AGENCY record whose name equals the letter's agency, so AGENCY::rec()
    // holds the address when print_detail() builds the city line.
    v.join_condition(view::View::kPrimary, AGENCY::file, "AGE:AGENCY_NAME=EXT:AGENCY");
  }
  const report::Layout& layout() override {
    // The layout is parsed once, on first use, and the same object serves every later run.
    static const report::Layout l = builtin_layout(kExtLetterLayout, "ext_prod_letter.layout");
    return l;
  }
  VarRef resolve(std::string_view name) override {
    if (name == "REPORTRUNDATE") return VarRef::Long(&report_run_date_);
    if (name == "AGENCYCSZ") return VarRef::String(agency_csz_.data(), 36);
    // Only the eight names COMMENT1 to COMMENT8 reach an array slot, through the digit minus '1'.
    // For example, "COMMENT3" gives index 2. "COMMENT9" or "COMMENT10" fall through to an invalid
    // reference.
    if (name.size() == 8 && name.substr(0, 7) == "COMMENT" && name[7] >= '1' && name[7] <= '8')
      return VarRef::String(comments_[static_cast<size_t>(name[7] - '1')].data(), 70);
    return VarRef();
  }
  std::string default_job_title() const override { return "ExtProdDescLetter"; }
  Status print_detail(report::Report& rpt) override {
    const AGE::Record& a = AGENCY::rec();
    // The field is built as "City, ST ZIP" from the joined agency record for the AGENCYCSZ field
    // of the letter band.
    agency_csz_ = a.CITY.str() + ", " + std::string(a.STATE.raw()) + " " + std::string(a.ZIP.raw());
    // The letter body prints first. A failed print stops the product loop before any product band.
    Status s = rpt.print("?DETAILBAND");
    for (const core::ProdMark& m : core::QProdMark) {
      if (!s.ok()) break;
      if (!get_marked_product(m)) continue;
      const auto lines = ExtendedDescriptionLines(PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO));
      // ExtendedDescriptionLines() always returns eight strings, blank past the text. So all eight
      // slots are overwritten for each product, and nothing of the previous product's description
      // stays behind.
      for (size_t i = 0; i < lines.size(); ++i) comments_[i] = lines[i];
      s = rpt.print("?PRODUCTBAND");
    }
    return s;
  }

 private:
  int32_t report_run_date_ = 0;
  // This is the width that resolve() reports for AGENCYCSZ.
  Str<36> agency_csz_;
  // There is one 70-character slot per COMMENTn field of the product band.
  Str<70> comments_[8];
};

// ---- the letter window ----------------------------------------------------------------------

constexpr std::string_view kWindow = R"window(
window "Extended Product Description Letter" 274 156 help="~ExtendedProductDescriptionLetter" font="MS Sans Serif",8
| kind   | label          | text               | variable   | picture | at            | attributes |
| prompt | -              | "Agency:"          | -          | -       | 16,4          | |
| entry  | ?EXT:AGENCY    |                    | EXT:AGENCY | @s36    | 66,4,137,10   | msg="Agency Name" alert=F2 |
| text   | ?EXT:LETTER    |                    | EXT:LETTER | -       | 6,18,262,116  | |
| button | ?MarkProducts  | "&Mark Products"   | -          | -       | 5,138,62,12   | |
| field  | ?RECMARKED     |                    | RECMARKED  | @n-6    | 139,138,32,10 | |
| button | ?Print         | "&Print"           | -          | -       | 177,138,42,12 | |
| button | ?Cancel        | "Cancel"           | -          | -       | 224,138,42,12 | |
| prompt | -              | "Products Marked:" | -          | -       | 75,138        | |
)window";

// This supplies EXTPRLTR and the letter window declaration to LetterWindow. It adds the
// products-marked counter and the button that opens Mark Products.
class ExtLetterWindow : public LetterWindow {
 protected:
  store::KeyedFile& letter_file() override { return EXTPRLTR::file; }
  int32_t& letter_used() override { return EXTPRLTR::Used; }
  ui::WindowDef window_def() override { return builtin_window(kWindow, "ext_prod_letter.window"); }
  std::vector<UsedFile> data_files() override {
    // EXTPRLTR is listed again here although run() already opened it. So its use counter goes up a
    // second time, and both uses are released at closing.
    return {{&AGENCY::file, &AGENCY::Used},
            {&EXTPRLTR::file, &EXTPRLTR::Used},
            {&PRODUCT::file, &PRODUCT::Used}};
  }
  std::vector<LetterLookup> lookups() override {
    NameLookup agency = agency_lookup();
    // The lookup reads and writes the agency field of the letter record itself. So a name it fills
    // or clears counts as a change in changed().
    agency.value = EXTPRLTR::file.field("EXT:AGENCY");
    // With no follow-up step, an accepted lookup redisplays only the agency field, not the whole
    // window.
    return {{"?EXT:AGENCY", agency, nullptr}};
  }
  VarRef local(std::string_view name) override {
    // open_window() asks local() first, so the counter field shows recmarked_ and not a file or
    // global variable.
    if (name == "RECMARKED") return VarRef::Short(&recmarked_);
    return VarRef();
  }
  void opened(ui::Window& win) override { count_marks(win); }
  void on_event(ui::Window& win, const ui::Event& ev) override {
    if (ev.is(ui::EventKind::Accepted, "?MarkProducts")) {
      // The whole window is shown again after Mark Products returns. count_marks() then refreshes
      // the counter field with the new total.
      MarkProducts();
      win.display();
      count_marks(win);
    }
  }
  // The report's own response is dropped. LetterWindow::run() sets GlobalResponse from the
  // window's response after this call.
  void print_letter() override { (void)RunExtProdDescLetter(); }

 private:
  void count_marks(ui::Window& win) {
    // The count of marks is narrowed to the 16-bit field that the window displays with @n-6.
    recmarked_ = static_cast<int16_t>(core::QProdMark.records());
    win.display("?RECMARKED");
  }

  int16_t recmarked_ = 0;
};

}  // namespace

// The description is cut into fixed 70-character slices with no regard for word breaks. For
// example, 150 characters give slices of 70, 70 and 10, then five blanks. Text past character 560
// is not printed.
std::array<std::string, 8> ExtendedDescriptionLines(std::string_view description) {
  std::array<std::string, 8> lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t from = i * 70;
    if (from < description.size()) lines[i] = std::string(description.substr(from, 70));
  }
  return lines;
}

int32_t RunExtProdDescLetter() {
  // The routing lives only for this call, so each run takes its own route.
  ReportRouting routing;
  ExtProdDescLetterReport report;
  report.set_routing(&routing);
  return report.run();
}

}  // namespace tdx::reports::letters

TDX_REPORT_TITLE(EXTPRODDESCLETTERMNU, "Extended Product Description Letter");

// The window's response reaches callers through GlobalResponse, which run() sets on return.
TDX_REPORT_EXPORT void EXTPRODDESCLETTERMNU(void) {
  tdx::reports::letters::ExtLetterWindow window;
  (void)window.run();
}
