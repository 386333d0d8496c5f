// The product list report and its two option windows (product_list.h).
#include "reports/catalog/product_list.h"

#include "core/files.h"
#include "core/globals.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/routing.h"
#include "runtime/expr/bound_names.h"
#include "runtime/expr/filter_text.h"
#include "runtime/report/layout.h"

// Declared at global scope ahead of the namespace because ProductListOptions::print below calls
// this export before its definition at the end of the file.
TDX_REPORT_EXPORT void PRODUCTLISTPRINT(void);

namespace tdx::reports::catalog {

// ---- layout ---------------------------------------------------------------------------------
// The page header's RUNDATE and RUNTIME are the run's date and time. The run prints ?DETAILBAND
// once per product; the brand group around it prints ?BRANDHEAD when a brand starts and
// ?BRANDTOTAL (with the ended brand's PRD:MANUFAC and count) when it ends; the end of the data
// prints the last ?BRANDTOTAL and the summary ?GRANDTOTAL. The 28 controls of the price grid sit
// in the group ?PRICEGRID, which the summary variant hides; the detail band has no fixed height,
// so without the grid it ends below the weights line.
const char* const kProductListLayout = R"layout(
report body=510,1010,7500,9240 font="Arial 8"
variable RECCOUNT long count reset=?BRAND
variable TTLRECCOUNT long count

header at=500,500,7500,510
| kind  | label | text or field        | picture | x    | y   | w    | h   | attributes             |
| text  |       | "Run:"               |         | 73   | 52  | -    | -   |                        |
| field |       | RUNDATE              | @D1     | 396  | 63  | -    | -   | left                   |
| field |       | RUNTIME              | @T3     | 396  | 240 | -    | -   | left                   |
| text  |       | "Bid Product Report" |         | 2406 | 240 | 2698 | 198 | Arial 10 bold, centred |
| field |       | #PAGE                | @N4     | 7073 | 63  | -    | -   | left                   |
| text  |       | "Page:"              |         | 6573 | 63  | -    | -   |                        |

break ?BRAND by=PRD:MANUFAC
header ?BRANDHEAD
| kind  | label      | text or field         | picture | x    | y   | w    | h   | attributes     |
| text  | ?MFRPROMPT | "Manufacturer:"       |         | 42   | 63  | 813  | 167 | brand="Brand:" |
| field |            | PRD:MANUFAC           | @s36    | 927  | 63  | 2771 | 208 | bold       |
| text  |            | "Product Description" |         | 3667 | 323 | 1313 | 167 | bold       |
| text  |            | "Product Code"        |         | 563  | 333 | 813  | 167 | bold       |
| text  |            | "Pack"                |         | 2250 | 333 | 406  | 167 | bold       |

band ?DETAILBAND
| kind  | label      | text or field    | picture  | x    | y   | w    | h   | attributes  |
| field |            | PRD:PROD_CODE    | @s14     | 563  | 10  | -    | -   |             |
| field |            | PRD:PACK         | @s14     | 2250 | 10  | -    | -   |             |
| field |            | PRD:PROD_DES     | @s36     | 3667 | 10  | 2396 | 167 |             |
| text  |            | "Gross Weight:"  |          | 885  | 167 | 885  | 167 | bold        |
| field |            | PRD:GROSS_WT     | @n-10.2  | 1823 | 167 | 531  | 167 | right       |
| text  |            | "Net Weight:"    |          | 2552 | 167 | 719  | 167 | bold        |
| field |            | PRD:NET_WT       | @n-10.2  | 3323 | 167 | 500  | 167 | right       |
| text  |            | "Division:"      |          | 3948 | 167 | 542  | 167 | bold        |
| field |            | PRD:PROD_DIVISON | @s12     | 4531 | 167 | 792  | 167 |             |
| text  |            | "UPC Code:"      |          | 5448 | 167 | 656  | 167 | bold        |
| field |            | PRD:UPC_CODE     | @s15     | 6156 | 167 | -    | -   |             |
| group | ?PRICEGRID |                  |          | 885  | 323 | 5688 | 771 | hidden when "Glo:Detail = 0" |
| text  |            | "Range"          |          | 1521 | 323 | -    | -   | bold, left  |
| text  |            | "Price"          |          | 3188 | 323 | -    | -   | bold, right |
| text  |            | "Range"          |          | 4510 | 323 | -    | -   | bold, left  |
| text  |            | "Price"          |          | 6573 | 323 | -    | -   | bold, right |
| text  |            | "Level 1 >"      |          | 885  | 458 | 563  | 167 | bold, right |
| text  |            | "Level 2 >"      |          | 3885 | 458 | -    | -   | bold, right |
| text  |            | "Level 3 >"      |          | 885  | 615 | -    | -   | bold, right |
| text  |            | "Level 4 >"      |          | 3885 | 615 | -    | -   | bold, right |
| text  |            | "Level 5 >"      |          | 885  | 771 | -    | -   | bold, right |
| text  |            | "Level 6 >"      |          | 3885 | 771 | -    | -   | bold, right |
| text  |            | "Level 7 >"      |          | 885  | 927 | -    | -   | bold, right |
| text  |            | "Level 8 >"      |          | 3885 | 927 | -    | -   | bold, right |
| field |            | PRD:RANGE1       | @s15     | 1521 | 458 | -    | -   |             |
| field |            | PRD:RANGE3       | @s15     | 1521 | 615 | -    | -   |             |
| field |            | PRD:RANGE5       | @s15     | 1521 | 771 | -    | -   |             |
| field |            | PRD:RANGE7       | @s15     | 1521 | 927 | -    | -   |             |
| field |            | PRD:PRICE1       | @n$-15.4 | 2552 | 458 | -    | -   | right       |
| field |            | PRD:PRICE3       | @n$-15.4 | 2552 | 615 | -    | -   | right       |
| field |            | PRD:PRICE5       | @n$-15.4 | 2552 | 771 | -    | -   | right       |
| field |            | PRD:PRICE7       | @n$-15.4 | 2552 | 927 | -    | -   | right       |
| field |            | PRD:RANGE2       | @s15     | 4510 | 458 | -    | -   |             |
| field |            | PRD:RANGE4       | @s15     | 4510 | 615 | -    | -   |             |
| field |            | PRD:RANGE6       | @s15     | 4510 | 771 | -    | -   |             |
| field |            | PRD:RANGE8       | @s15     | 4510 | 927 | -    | -   |             |
| field |            | PRD:PRICE2       | @n$-15.4 | 5938 | 458 | -    | -   | right       |
| field |            | PRD:PRICE4       | @n$-15.4 | 5938 | 615 | -    | -   | right       |
| field |            | PRD:PRICE6       | @n$-15.4 | 5938 | 771 | -    | -   | right       |
| field |            | PRD:PRICE8       | @n$-15.4 | 5938 | 927 | -    | -   | right       |
| end   |
footer ?BRANDTOTAL height=281
| kind  | label | text or field                | picture | x    | y  | w    | h   | attributes              |
| text  |       | "Total Products Printed for" |         | 10   | 10 | 1958 | 198 | Arial 10 bold           |
| field |       | PRD:MANUFAC                  | @s36    | 1948 | 10 | 3031 | 167 | Arial 10 bold           |
| text  |       | "="                          |         | 5010 | 10 | 219  | 198 | Arial 10 bold, centred  |
| field |       | RECCOUNT                     | @n-13   | 5354 | 10 | -    | -   | Arial 10 bold, left     |

end

summary ?GRANDTOTAL height=396
| kind  | label | text or field              | picture | x    | y  | w    | h   | attributes          |
| text  |       | "Total Products Printed = " |        | 10   | 10 | 1854 | 198 | Arial 10 bold       |
| field |       | TTLRECCOUNT                | @n-13   | 1938 | 10 | 1021 | 167 | Arial 10 bold, left |

footer at=500,10250,7500,250
form at=500,500,7500,10000
)layout";

// ---- the report -----------------------------------------------------------------------------

// The names the filter and the layout's conditions read.
Status ProductList::bind_names() {
  // Binds three names in order and stops at the first failure. The status of the first failing
  // bind is returned, and the binds after it are skipped.
  BoundNames& n = BoundNames::global();
  // Reads 36 characters straight from the MANUFAC buffer of PRODUCT's current record, so the
  // filter and the layout always see whichever product the scan last loaded.
  Status s = n.bind("PRD:MANUFAC", VarRef::String(PRODUCT::rec().MANUFAC.data(), 36));
  if (s.ok()) s = n.bind("Glo:Manufac", VarRef::String(Glo::Manufac.data(), 36));
  // Bound as a long for the layout's hidden-when condition on ?PRICEGRID. The filter itself never
  // reads Glo:Detail.
  return s.ok() ? n.bind("Glo:Detail", VarRef::Long(&Glo::Detail)) : s;
}

// Only PRODUCT is opened: the brand name printed in the heading and totals is the product record's
// own field, with no other file joined.
std::vector<UsedFile> ProductList::files() { return {{&PRODUCT::file, &PRODUCT::Used}}; }

// Brand, then product code, through the key: the same order as "+PRD:MANUFAC,+PRD:PROD_CODE",
// without the products the key leaves out (no code). A brand selection pins the brand, so only
// that brand's part of the key is read.
void ProductList::declare_view(view::View& v) { v.set_key_order("BY_MAN_PRO"); }

// With a blank Glo:Manufac nothing is appended and no brand condition applies, so every brand is
// listed. A typed brand adds the single equality test.
Result<std::string> ProductList::filter() {
  FilterText f;
  f.append_if(!Glo::Manufac.blank(), " PRD:MANUFAC = Glo:Manufac and");
  return f.text();
}

// Parsed once into a function-local static and shared by every run. The summary and detail
// variants use this same layout and differ only through the Glo:Detail condition.
const report::Layout& ProductList::layout() {
  static const report::Layout l = builtin_layout(kProductListLayout, "product_list.layout");
  return l;
}

// ---- the option windows ---------------------------------------------------------------------

namespace {

// Holds the same controls and variable as kDetailWindow. The differences are the caption, the help
// key and the brand wording of ?MFRPROMPT, which here reads "Brand:" without the asterisk.
// ?BLANKPROMPT is a disabled prompt used only as a note that a blank entry means every product.
constexpr const char* kSummaryWindow = R"window(
window "Product Summary Report" 214 72 centred help="~ProductSummaryReport" font="MS Sans Serif",8
| kind   | label         | text                                                | variable    | picture | at             | attributes |
| prompt | ?MFRPROMPT    | "*Manufacturer:"                                    | -           | -       | 13,13,-,-      | brand="Brand:" |
| entry  | ?Glo:Manufac  |                                                     | Glo:Manufac | @s36    | 63,13,140,10   | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | ?BLANKPROMPT  | "* Leave Manufacturer field blank for all products" | -           | -       | 13,31,185,12   | disabled brand="* Leave Brand field blank for all products" |
| button | ?Print        | "&Print"                                            | -           | -       | 18,55,42,12    | |
| button | ?Cancel       | "Cancel"                                            | -           | -       | 163,55,42,12   | |
)window";

// Both windows write the same Glo:Manufac. The window chosen changes only its own texts and the
// Glo:Detail value that Print sets.
constexpr const char* kDetailWindow = R"window(
window "Product Detail Report" 214 72 centred help="~ProductDetailReport" font="MS Sans Serif",8
| kind   | label         | text                                                | variable    | picture | at             | attributes |
| prompt | ?MFRPROMPT    | "*Manufacturer:"                                    | -           | -       | 13,13,-,-      | brand="*Brand:" |
| entry  | ?Glo:Manufac  |                                                     | Glo:Manufac | @s36    | 63,13,140,10   | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | ?BLANKPROMPT  | "* Leave Manufacturer field blank for all products" | -           | -       | 13,31,185,12   | disabled brand="* Leave Brand field blank for all products" |
| button | ?Print        | "&Print"                                            | -           | -       | 18,55,42,12    | |
| button | ?Cancel       | "Cancel"                                            | -           | -       | 163,55,42,12   | |
)window";

}  // namespace

// detail_ selects the text and its name together, so each name always accompanies the window text
// it labels.
ui::WindowDef ProductListOptions::window_def() {
  return builtin_window(detail_ ? kDetailWindow : kSummaryWindow,
                        detail_ ? "product_detail.window" : "product_summary.window");
}

// A blank brand is valid (every brand): the lookup runs only for a typed name.
std::vector<LookupField> ProductListOptions::lookup_fields() {
  // on_selected is false here, unlike both entries of the cross-reference window. required is
  // false, so leaving the brand blank never blocks Print.
  return {{"?Glo:Manufac", brand_lookup(), /*required=*/false, /*skip_when_blank=*/true,
           /*on_selected=*/false}};
}

// Glo:Detail is set before the export runs, and the export reads Glo:Manufac as the entry left it.
// For example, the detail window sets 1, so the grid condition "Glo:Detail = 0" is false and the
// eight price levels print under each product.
void ProductListOptions::print(ui::Window&) {
  Glo::Detail = detail_ ? 1 : 0;
  // Print goes through the export instead of building a report here, so the menus and a direct
  // PRODUCTLISTPRINT call share one run path. A direct call, though, prints with whatever
  // Glo:Detail was last set.
  PRODUCTLISTPRINT();
}

}  // namespace tdx::reports::catalog

// ---- exports --------------------------------------------------------------------------------

TDX_REPORT_TITLE(PRODUCTLISTPRINT, "Product List");
// Title for the summary menu export, the same text as kSummaryWindow's caption.
TDX_REPORT_TITLE(PRODSUMMARYRPTMNU, "Product Summary Report");
// Title for the detail menu export, the same text as kDetailWindow's caption.
TDX_REPORT_TITLE(PRODDETRPTMNU, "Product Detail Report");

// Runs at once with the current globals and shows no window. A blank Glo:Manufac lists every
// brand, and Glo:Detail decides whether the price grid prints.
TDX_REPORT_EXPORT void PRODUCTLISTPRINT(void) {
  // The routing is a local passed to the report by address; it outlives run() because both are
  // destroyed only when this function returns.
  tdx::reports::ReportRouting routing;
  tdx::reports::catalog::ProductList report;
  report.set_routing(&routing);
  report.run();
}

// false makes detail_ false, so this window shows the summary texts and its Print sets Glo:Detail
// to 0, hiding the price grid.
TDX_REPORT_EXPORT void PRODSUMMARYRPTMNU(void) {
  tdx::reports::catalog::ProductListOptions window(false);
  window.run();
}

// true makes detail_ true, so this window shows the detail texts and its Print sets Glo:Detail to
// 1, showing the price grid.
TDX_REPORT_EXPORT void PRODDETRPTMNU(void) {
  tdx::reports::catalog::ProductListOptions window(true);
  window.run();
}
