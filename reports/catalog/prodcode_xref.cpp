// The brand/distributor product-code cross reference and its option window (prodcode_xref.h).
#include "reports/catalog/prodcode_xref.h"

#include "core/files.h"
#include "reports/framework/builtin.h"
#include "reports/framework/export.h"
#include "reports/framework/routing.h"
#include "runtime/report/layout.h"

// Declares the exported entry point at global scope, outside the namespace below, so the title
// registration can name it before its definition at the end of the file.
TDX_REPORT_EXPORT void MFRDISTPRODXREFRPTMNU(void);

namespace tdx::reports::catalog {

namespace {

// ---- layout ---------------------------------------------------------------------------------
// The page header names the brand and distributor of the run (their globals) above the column
// headings. The run prints ?DETAILBAND once per line; the group ?XREF never breaks (XREFGROUP
// never changes), so its empty footer closes the list once, after the last line.
constexpr std::string_view kXRefLayout = R"layout(
report body=500,1854,7500,8396 font="Arial 8"
variable XREFGROUP string(1)

header at=510,500,7500,1354
| kind  | label      | text or field     | picture | x    | y    | w    | h   | attributes |
| text  |            | "Run:"            |         | 73   | 52   | -    | -   |            |
| field |            | RUNDATE           | @d2     | 396  | 63   | -    | -   | left       |
| field |            | RUNTIME           | @t3     | 396  | 240  | 979  | 208 | left       |
| text  | ?TITLE     | "Manufacturer / Distributor Product Code X-Reference Report" | | 1240 | 365 | 5021 | 167 | Arial 10 bold, centred, brand="Brand / Distributor Product Code X-Reference Report" |
| text  | ?MFRPROMPT | "Manufacturer:"   |         | 177  | 625  | 885  | 167 | bold, brand="Brand:" |
| field |            | Glo:Manufac       | @s36    | 1052 | 625  | 3021 | 167 | bold       |
| text  |            | "Distributor:"    |         | 177  | 792  | 740  | 167 | bold       |
| field |            | Glo:Distributor   | @s36    | 1052 | 792  | 2990 | 167 | bold       |
| text  | ?MFRCODE   | "Mfr. ProdCode"   |         | 146  | 1156 | 948  | 167 | bold, brand="Brand ProdCode" |
| text  |            | "Pack/Size"       |         | 1583 | 1156 | 740  | 167 | bold       |
| text  |            | "Description"     |         | 2948 | 1156 | 938  | 167 | bold       |
| text  |            | "Distr. ProdCode" |         | 6198 | 1156 | 1125 | 167 | bold       |
| field |            | #PAGE             | @N4     | 7021 | 63   | -    | -   | left       |
| text  |            | "Page:"           |         | 6521 | 63   | -    | -   |            |

break ?XREF by=XREFGROUP
band ?DETAILBAND
| kind  | label | text or field   | picture | x    | y  | w    | h   | attributes |
| field |       | MDP:MANUF_PCODE | @s14    | 146  | 21 | -    | -   |            |
| field |       | PRD:PACK        | @s14    | 1583 | 21 | -    | -   |            |
| field |       | PRD:PROD_DES    | @s36    | 2948 | 21 | 2594 | 167 |            |
| field |       | MDP:DISTR_PCODE | @s15    | 6198 | 21 | -    | -   |            |
footer ?XREFEND height=52
end

footer at=500,10250,7500,250
)layout";

// The two entries write straight into Glo:Manufac and Glo:Distributor, the same globals the
// report's filter compares against, so Print hands no values to the report. Both entries declare
// F2 as an alert key, and the brand prompt and entry carry their brand-wording alternatives.
constexpr std::string_view kXRefWindow = R"window(
window "Manufacturer / Distributor ProdCode X-Ref Report" 234 75 centred help="~ManufacturerDistributorProdCodeXRefReport" font="MS Sans Serif",8 brand="Brand / Distributor Prodcode X-Ref Report"
| kind   | label            | text             | variable        | picture | at           | attributes |
| prompt | ?MFRPROMPT       | "*Manufacturer:" | -               | -       | 13,13,-,-    | brand="*Brand:" |
| entry  | ?Glo:Manufac     |                  | Glo:Manufac     | @s36    | 63,13,140,10 | hint="Manufacturer Name" brandhint="Brand Name" alert=F2 |
| prompt | ?DISTPROMPT      | "Distributor:"   | -               | -       | 13,37,-,-    | |
| entry  | ?Glo:Distributor |                  | Glo:Distributor | @s36    | 63,37,140,10 | hint="Distributor Name" alert=F2 |
| button | ?Print           | "&Print"         | -               | -       | 18,57,42,12  | |
| button | ?Cancel          | "Cancel"         | -               | -       | 163,57,42,12 | |
)window";

}  // namespace

// ---- the report -----------------------------------------------------------------------------

// The filter's globals (the files' records are bound by the run).
Status ProdCodeXRef::bind_names() { return bind_globals({"Glo:Manufac", "Glo:Distributor"}); }

// MDPRODS holds the cross-reference lines that the view orders and filters. PRODUCT supplies pack
// and description through the join in declare_view. Each pair gives a file and its Used flag.
std::vector<UsedFile> ProdCodeXRef::files() {
  return {{&MDPRODS::file, &MDPRODS::Used}, {&PRODUCT::file, &PRODUCT::Used}};
}

void ProdCodeXRef::declare_view(view::View& v) {
  // A PRODUCT record matches an MDPRODS line by brand name and the brand's own product code, so
  // PRD:PACK and PRD:PROD_DES describe the brand's product. The distributor's code plays no part
  // in the match.
  v.join_condition(view::View::kPrimary, PRODUCT::file,
                   "PRD:MANUFAC=MDP:MANUF AND PRD:PROD_CODE=MDP:MANUF_PCODE");
  // The filter pins both sort fields to a single value, so this order groups nothing beyond the
  // one brand and distributor pair that the filter lets through.
  v.set_order("+MDP:MANUF,+MDP:DISTR");
}

Result<std::string> ProdCodeXRef::filter() {
  // Both tests are always present, unlike a filter built with conditional parts. A blank brand or
  // distributor therefore does not widen the selection to every brand or every distributor.
  return std::string("MDP:MANUF = Glo:Manufac and MDP:DISTR = Glo:Distributor");
}

const report::Layout& ProdCodeXRef::layout() {
  // The layout is parsed once, on the first call, into a function-local static. Every later run,
  // and every Print from the window, reuses the same parsed layout.
  static const report::Layout l = builtin_layout(kXRefLayout, "prodcode_xref.layout");
  return l;
}

// ---- the option window ----------------------------------------------------------------------

ui::WindowDef ProdCodeXRefOptions::window_def() {
  // The window definition is built anew from the same constant text on each call, unlike layout(),
  // which caches its result.
  return builtin_window(kXRefWindow, "prodcode_xref.window");
}

// Both lookups run on every accept (a blank field opens the lookup window) and when the focus
// arrives; the brand is the required one.
std::vector<LookupField> ProdCodeXRefOptions::lookup_fields() {
  // Only the brand entry is marked required. skip_when_blank is false for both entries, so a blank
  // distributor still goes through its lookup rather than being passed over.
  return {{"?Glo:Manufac", brand_lookup(), /*required=*/true, /*skip_when_blank=*/false,
           /*on_selected=*/true},
          {"?Glo:Distributor", distributor_lookup(), /*required=*/false,
           /*skip_when_blank=*/false, /*on_selected=*/true}};
}

// Each Print builds a fresh routing and report on the stack, so nothing carries over between runs
// except the globals the entries wrote. The window parameter is not used, and nothing here closes
// the window.
void ProdCodeXRefOptions::print(ui::Window&) {
  ReportRouting routing;
  ProdCodeXRef report;
  // The routing is passed by address and must outlive run(). Both are locals of this function and
  // are destroyed together when it returns.
  report.set_routing(&routing);
  report.run();
}

}  // namespace tdx::reports::catalog

// Registers the export's title, the same text as the window's caption.
TDX_REPORT_TITLE(MFRDISTPRODXREFRPTMNU, "Manufacturer / Distributor ProdCode X-Ref Report");

// The menu entry point only opens the option window. The report starts only from that window's
// Print.
TDX_REPORT_EXPORT void MFRDISTPRODXREFRPTMNU(void) {
  tdx::reports::catalog::ProdCodeXRefOptions window;
  window.run();
}
