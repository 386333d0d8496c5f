// Bid award / activity analysis benchmark: the whole run of the total form ("T", every line
// whatever its award, comments and commission on) over the sample data at scale 100 - view,
// line tests, brand, distributors with their MFRDIST ids, competitor awards, comments, page
// images, the spool printer's PDF - beside a full read of the same view (same joins, same
// order, no filter) in the same process, so the report's cost per line stands next to the
// cost of the rows it reads.
//   analysis_bench [folder] [scale]       default /tmp/analysis-bench, scale 100
//
// The data set is written once into <folder>/scale-N by a child process and kept for later
// runs. Prints the view's rows and the time and rows/s of the read, then the lines, pages, time
// and lines/s of the report, and the report's own count of lines (its "Total:", read back from
// the printed PDF with pdftotext) beside the rows read: at this scale it is past 32,767, where a
// 16-bit count would have wrapped.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "bench/measure.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/sample/sample.h"
#include "files/file_use.h"
#include "reports/bids/bid_analysis.h"
#include "runtime/datetime/datetime.h"
#include "runtime/expr/bound_names.h"
#include "runtime/settings/settings.h"
#include "runtime/ui/scripted_frontend.h"
#include "runtime/view/view.h"

namespace fs = std::filesystem;
using namespace tdx;
using namespace tdx::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Every row of the report's view in its order; -1 when the view does not open.
long read_view() {
  reports::FileUse use;
  if (!use.use({{&SPECSBID::file, &SPECSBID::Used},
                {&HEADBID::file, &HEADBID::Used},
                {&AGENCY::file, &AGENCY::Used},
                {&PRODBID::file, &PRODBID::Used}}))
    return -1;
  BoundNames::global().push_frame();
  if (Status s = use.bind_records(); !s.ok()) {
    std::fprintf(stderr, "binding: %s\n", s.ToString().c_str());
    return -1;
  }
  view::View v(SPECSBID::file);
  reports::bids::AnalysisView(v);
  if (Status s = v.open(); !s.ok()) {
    std::fprintf(stderr, "view: %s\n", s.ToString().c_str());
    return -1;
  }
  long rows = 0;
  while (v.next().ok()) ++rows;
  v.close();
  (void)BoundNames::global().pop_frame();
  return rows;
}

// "Total:" of the report's totals band in the printed PDF; -1 when not found.
long printed_total(const fs::path& spool) {
  for (const auto& e : fs::directory_iterator(spool)) {
    if (e.path().extension() != ".pdf") continue;
    std::string cmd = "pdftotext -layout '" + e.path().string() + "' - 2>/dev/null | tail -40";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(Total:\s+([\d,]+))"))) {
      std::string digits;
      for (char c : m[1].str())
        if (c != ',') digits += c;
      return std::atol(digits.c_str());
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? argv[1] : "/tmp/analysis-bench";
  const int scale = argc > 2 ? std::atoi(argv[2]) : 100;
  const fs::path dir = folder / ("scale-" + std::to_string(scale));
  if (write_sample(dir, scale) != 0) return 1;
  fs::current_path(dir);
  fs::remove_all("spool");
  (void)put_ini("Printer", "Kind", "spool", ".\\TENDIX.INI");
  (void)put_ini("Printer", "SpoolDir", "spool", ".\\TENDIX.INI");

  core::ResetGlobals();
  const auto t_read = Clock::now();
  const double c_read = process_cpu_seconds();
  const long rows = read_view();
  const double read_s = seconds_since(t_read), read_cpu = process_cpu_seconds() - c_read;
  if (rows < 0) return 1;

  // The total form, every line: the window's start with "All" as the Awarded choice,
  // comments and commission, printed.
  core::ResetGlobals();
  Glo::Analysis = "T";
  Glo::PrintBids = "ALL";
  core::EndDate1 = make_date(12, 31, 2099);
  core::ShowComm = 1;
  FAX::PrintYes = 1;
  ui::ScriptedFrontend fe;
  (void)fe.load("");
  ui::ScopedFrontend scope(&fe);
  const auto t_run = Clock::now();
  const double c_run = process_cpu_seconds();
  const int32_t response = reports::bids::AnalysisRpt(1, 0, 0, 2);
  const double run_s = seconds_since(t_run), run_cpu = process_cpu_seconds() - c_run;
  if (response != 1 || !fe.finish().ok()) {
    std::fprintf(stderr, "the report did not complete:\n%s\n", fe.transcript().c_str());
    return 1;
  }
  long pages = 0;
  {
    const std::string& t = fe.transcript();
    std::smatch m;
    if (std::regex_search(t, m, std::regex(R"((\d+) pages?)")))
      pages = std::atol(m[1].str().c_str());
  }
  const long total = printed_total("spool");

  std::printf("bid award / activity analysis, total form, sample scale %d\n", scale);
  std::printf("%-40s %8s %7s %9s %9s %10s %11s\n", "stage", "rows", "pages", "wall s", "CPU s",
              "rows/s", "rows/CPU s");
  std::printf("%-40s %8ld %7s %9.2f %9.2f %10.0f %11.0f\n", "view read in the report's order", rows,
              "", read_s, read_cpu, rows / read_s, rows / read_cpu);
  std::printf("%-40s %8ld %7ld %9.2f %9.2f %10.0f %11.0f\n",
              "report run, lines to the printer's PDF", rows, pages, run_s, run_cpu, rows / run_s,
              rows / run_cpu);
  std::printf("lines counted by the report (\"Total:\"): %ld, rows read: %ld%s\n", total, rows,
              total == rows ? "" : "  MISMATCH");
  return total == rows ? 0 : 1;
}
