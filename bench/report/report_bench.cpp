// Report engine benchmark: fills N pages (default 10,000) of the product list's own layout
// (reports/catalog/product_list.cpp) into the page queue (its spool), renders the pages into one
// PDF, and has ReportLab draw the same pages for comparison. Prints pages/s for each stage and the
// peak memory. The bands are printed by hand here, without the report run, so the figures are the
// engine's alone.
//   report_bench [pages]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/measure.h"
#include "reports/catalog/product_list.h"
#include "runtime/base/value.h"
#include "runtime/report/engine.h"
#include "runtime/report/page_queue.h"
#include "runtime/report/render.h"
#include "runtime/text/cp1252.h"

using namespace tdx;
using namespace tdx::report;
using namespace tdx::bench;

namespace {

// Holds the report's variables by name, each value in its own heap cell. The address that get
// hands out therefore stays the same when more names are added or a value is set again, so values
// set before each print reach the report through the same VarRef.
struct Vars {
  std::map<std::string, std::unique_ptr<char[]>> texts;
  std::map<std::string, std::unique_ptr<double>> reals;
  std::map<std::string, std::unique_ptr<int32_t>> longs;
  void set(const std::string& n, const std::string& v) {
    auto& p = texts[n];
    // Text values are fixed 40-byte cells, padded with spaces and with no terminator. A longer
    // value is cut, so a 45-character description keeps only its first 40 bytes.
    if (!p) p.reset(new char[40]);
    std::memset(p.get(), ' ', 40);
    std::memcpy(p.get(), v.data(), std::min<size_t>(v.size(), 40));
  }
  void set(const std::string& n, double v) {
    auto& p = reals[n];
    if (!p) p.reset(new double);
    *p = v;
  }
  void set_long(const std::string& n, int32_t v) {
    auto& p = longs[n];
    if (!p) p.reset(new int32_t);
    *p = v;
  }
  // Looks in texts, then reals, then longs. A name found in none of them gives an empty VarRef,
  // and a name set both as text and as real resolves to the text.
  VarRef get(std::string_view name) {
    std::string n(name);
    if (auto it = texts.find(n); it != texts.end()) return VarRef::String(it->second.get(), 40);
    if (auto it = reals.find(n); it != reals.end()) return VarRef::Real(it->second.get());
    if (auto it = longs.find(n); it != longs.end()) return VarRef::Long(it->second.get());
    return VarRef();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int target = argc > 1 ? std::atoi(argv[1]) : 10000;
  auto layout = parse_layout(tdx::reports::catalog::kProductListLayout, "product_list.layout");
  if (!layout.ok()) {
    std::fprintf(stderr, "%s\n", layout.status().ToString().c_str());
    return 1;
  }
  // mkdtemp replaces the X's in place, so tmpl then names the created folder. The folder holds the
  // spool, both PDFs and the dump, and is removed at the end.
  char tmpl[] = "/tmp/report_bench_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;

  Vars v;
  // Creates every record field with an empty or zero value before the report opens. The loop below
  // only overwrites them.
  for (const char* n : {"PRD:MANUFAC", "PRD:PROD_CODE", "PRD:PACK", "PRD:PROD_DES",
                        "PRD:PROD_DIVISON", "PRD:UPC_CODE"})
    v.set(n, "");
  for (const char* n : {"PRD:GROSS_WT", "PRD:NET_WT"}) v.set(n, 0.0);
  // The eight-level price grid: ranges 1-2 and 3-8 differ, as in a real catalog.
  for (int k = 1; k <= 8; ++k) {
    v.set("PRD:RANGE" + std::to_string(k),
          std::to_string(k * 10) + "-" + std::to_string(k * 10 + 9) + " CS");
    v.set("PRD:PRICE" + std::to_string(k), 1234.5678 - 11.25 * k);
  }
  v.set_long("Glo:Detail", 1);  // the detail variant: the price grid shows
  v.set_long("RUNDATE", 81234);
  v.set_long("RUNTIME", 4500001);
  // The resolver captures v by reference, so v must outlive the report.
  auto report = Report::Open(*layout, [&](std::string_view n) { return v.get(n); });
  if (!report.ok()) {
    std::fprintf(stderr, "%s\n", report.status().ToString().c_str());
    return 1;
  }
  Report& r = **report;
  // Everything r prints goes to this queue from here on. Its pages are later read back both for
  // the PDF and for the dump.
  PageQueue queue(dir + "/pages.spool");
  r.set_sink(&queue);

  // Stage 1: fill to the page spool.
  auto t1 = std::chrono::steady_clock::now();
  long records = 0;
  Status st;
  // The layout's brand break prints the heading and the brand total, and counts the products.
  while (st.ok() && r.pages_done() < target - 1) {
    // Starts a new brand every 40 records: records 0-39 are BRAND 00000 FOODS, 40-79 are BRAND
    // 00001 FOODS. This gives the layout's brand break something to fire on.
    if (records % 40 == 0) {
      char brand[40];
      std::snprintf(brand, sizeof brand, "BRAND %05ld FOODS", records / 40);
      v.set("PRD:MANUFAC", brand);
    }
    char code[24];
    std::snprintf(code, sizeof code, "P%07ld", records);
    v.set("PRD:PROD_CODE", code);
    v.set("PRD:PACK", "6/#10 CAN");
    v.set("PRD:PROD_DES", "TOMATO PASTE, 26% SOLIDS, FANCY " + std::to_string(records % 97));
    v.set("PRD:PROD_DIVISON", "GROCERY");
    v.set("PRD:UPC_CODE", "0 12345 67890 " + std::to_string(records % 10));
    v.set("PRD:GROSS_WT", 41.25 + records % 7);
    v.set("PRD:NET_WT", 39.5);
    *v.reals["PRD:PRICE1"] = 1234.5678 + records % 13;
    if (st.ok()) st = r.print("?DETAILBAND");
    ++records;
  }
  if (st.ok()) st = r.close();
  if (!st.ok()) {
    std::fprintf(stderr, "fill: %s\n", st.ToString().c_str());
    return 1;
  }
  // Waits until the queued pages are on disk. Without it the fill time would leave out the spool
  // writing and the size read at 842 could come up short.
  st = queue.finish();  // the last pages are on disk
  if (!st.ok()) {
    std::fprintf(stderr, "spool: %s\n", st.ToString().c_str());
    return 1;
  }
  const double fill_s = seconds_since(t1);
  const int pages = static_cast<int>(queue.size());
  // Opened at the end (ios::ate), so tellg gives the file's size in bytes.
  std::ifstream sf(queue.spool_file(), std::ios::binary | std::ios::ate);
  const long spool_bytes = static_cast<long>(sf.tellg());
  const long rss_fill = peak_rss_kb();

  // Stage 2: spooled pages -> one PDF.
  auto t2 = std::chrono::steady_clock::now();
  const std::string pdf = dir + "/report.pdf";
  st = pages_to_pdf(queue, pdf);
  if (!st.ok()) {
    std::fprintf(stderr, "pdf: %s\n", st.ToString().c_str());
    return 1;
  }
  const double pdf_s = seconds_since(t2);
  // VmHWM is the process's high-water mark, so rss_pdf is never below rss_fill. It only rises if
  // the PDF stage needed more memory than the fill.
  const long rss_pdf = peak_rss_kb();
  std::ifstream pf(pdf, std::ios::binary | std::ios::ate);
  const long pdf_bytes = static_cast<long>(pf.tellg());

  // The same pages for ReportLab (not timed here).
  const std::string dump = dir + "/pages.txt";
  {
    std::ofstream out(dump);
    // Writes one line per page and one per text, line or box, in the form reportlab_pages.py
    // reads.
    for (size_t i = 0; i < queue.size(); ++i) {
      auto page = queue.page(i);
      if (!page.ok()) return 1;
      out << "P " << page->width << ' ' << page->height << '\n';
      for (const PageItem& it : page->items) {
        if (auto* t = std::get_if<TextRun>(&it)) {
          out << "T " << t->x << ' ' << t->y << ' ' << t->font.height << ' ' << t->font.bold << ' '
              << t->font.italic << ' ' << cp1252_to_utf8(t->text) << '\n';
        } else if (auto* l = std::get_if<LineItem>(&it)) {
          out << "L " << l->x1 << ' ' << l->y1 << ' ' << l->x2 << ' ' << l->y2 << ' ' << l->width
              << '\n';
        } else if (auto* b = std::get_if<BoxItem>(&it)) {
          out << "B " << b->r.x << ' ' << b->r.y << ' ' << b->r.w << ' ' << b->r.h << ' '
              << b->width << '\n';
        }
      }
    }
  }
  std::string cmd = "/usr/bin/python3 " + std::string(TDX_SOURCE_DIR) +
                    "/bench/report/reportlab_pages.py " + dump + " " + dir + "/reportlab.pdf";
  std::string rl = "reportlab: not run";
  // Collects the script's output until it ends. A nonzero exit keeps that output but prefixes it
  // with "reportlab failed:", and the trailing newlines are trimmed for printing.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    rl.clear();
    while (fgets(buf, sizeof buf, p)) rl += buf;
    if (pclose(p) != 0) rl = "reportlab failed: " + rl;
    while (!rl.empty() && rl.back() == '\n') rl.pop_back();
  }

  std::printf("records printed: %ld, pages: %d\n", records, pages);
  std::printf(
      "fill to page spool:  %.2f s = %.0f pages/s (peak RSS %ld KiB, spool %ld bytes = "
      "%ld a page)\n",
      fill_s, pages / fill_s, rss_fill, spool_bytes, spool_bytes / std::max(pages, 1));
  std::printf("spooled pages to PDF: %.2f s = %.0f pages/s (peak RSS %ld KiB, PDF %ld bytes)\n",
              pdf_s, pages / pdf_s, rss_pdf, pdf_bytes);
  std::printf("%s\n", rl.c_str());
  std::string clean = "rm -rf " + dir;
  // The exit status reflects only the removal of the folder: 0 when rm succeeds, 1 otherwise.
  return std::system(clean.c_str()) == 0 ? 0 : 1;
}
