// Product list benchmark: the detail and the summary variant of the product list over a large
// catalog, the whole report run (view through the brand/code key, group breaks, bands, the
// progress window's timer batches through the scripted frontend), each measured in a process of
// its own: records to the page spool (the run's page queue), and records straight to one PDF
// (our writer); then ReportLab drawing the same pages (every text, line and box of our pages)
// from a dump it streams, its drawing time apart from Python's start-up and the dump's parsing.
// Prints seconds, records/s, pages/s and peak memory of each, beside the 2,500 records/s that 25
// records per timer event of 1/100 s allow an interactive run. Memory flat in the page count:
// compare the peaks of two sizes (10000 products: about 1,250 detail pages; 200000: 25,000).
//   prodlist_bench [products] [folder] [spool]   default 100000 products, folder
//                                                /tmp/prodlist-bench; "spool": the page-image
//                                                runs alone (no PDF, no ReportLab)
//
// The catalog is the sample data set (scale 51: the small set and 50 generated brands of 20
// products), each product repeated with a numbered code ("G0001-001/07") until the count is
// reached. It is written by a child process, so the peak memory shown is the report's alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/sample/sample.h"
#include "reports/catalog/product_list.h"
#include "reports/framework/output_routing.h"
#include "runtime/path/path.h"
#include "runtime/report/render.h"
#include "runtime/store/transaction.h"
#include "runtime/text/cp1252.h"
#include "runtime/ui/scripted_frontend.h"

namespace fs = std::filesystem;
using namespace tdx;
using namespace tdx::bench;
using Clock = std::chrono::steady_clock;

namespace {

// The sample at scale 51, its products repeated up to `want`. Runs in the current directory.
int write_catalog(long want) {
  std::ostringstream log;
  Status s = core::WriteSample(".", 51, log);
  if (!s.ok()) {
    std::fprintf(stderr, "sample: %s\n", s.ToString().c_str());
    return 1;
  }
  if (!PRODUCT::file.open().ok()) return 1;
  std::vector<PRD::Record> base;
  std::vector<std::string> memos;
  (void)PRODUCT::file.set_file();
  for (Status r = PRODUCT::file.next(); r.ok(); r = PRODUCT::file.next()) {
    base.push_back(PRODUCT::rec());
    memos.push_back(std::string(PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO)));
  }
  long have = static_cast<long>(*PRODUCT::file.records());
  // One transaction: the adds are written together, as the sample writes its files.
  if (!store::logout(std::chrono::seconds(2), {&PRODUCT::file}).ok()) return 1;
  for (int copy = 1; have < want; ++copy)
    for (size_t i = 0; i < base.size() && have < want; ++i) {
      PRODUCT::rec() = base[i];
      char code[32];
      std::snprintf(code, sizeof code, "%s/%02d", std::string(base[i].PROD_CODE.clipped()).c_str(),
                    copy);
      PRODUCT::rec().PROD_CODE = code;
      PRODUCT::file.memo(PRD::EXTND_DESCR_MEMO) = memos[i];
      if (!PRODUCT::file.add().ok()) return 1;
      ++have;
    }
  if (!store::commit().ok()) return 1;
  PRODUCT::file.close();
  std::printf("catalog: %ld products\n", have);
  return 0;
}

// Our pages as the display-list dump reportlab_pages.py draws.
Status dump_pages(const report::PageSource& pages, const std::string& file) {
  std::ofstream out(file);
  for (size_t i = 0; i < pages.size(); ++i) {
    auto page = pages.page(i);
    if (!page.ok()) return page.status();
    out << "P " << page->width << ' ' << page->height << '\n';
    for (const report::PageItem& item : page->items) {
      if (auto t = std::get_if<report::TextRun>(&item)) {
        out << "T " << t->x << ' ' << t->y << ' ' << t->font.height << ' ' << t->font.bold << ' '
            << t->font.italic << ' ' << cp1252_to_utf8(t->text) << '\n';
      } else if (auto l = std::get_if<report::LineItem>(&item)) {
        out << "L " << l->x1 << ' ' << l->y1 << ' ' << l->x2 << ' ' << l->y2 << ' ' << l->width
            << '\n';
      } else if (auto b = std::get_if<report::BoxItem>(&item)) {
        out << "B " << b->r.x << ' ' << b->r.y << ' ' << b->r.w << ' ' << b->r.h << ' ' << b->width
            << '\n';
      }
    }
  }
  return out ? Status::Ok() : Status(1, "cannot write " + file);
}

// Where a run's pages go: the run's page queue (its spool written on the queue's own thread),
// or straight into one PDF. The queued pages are dumped for ReportLab (not timed) when `dump` is
// set, after the peak memory of the run is taken.
class BenchRouting : public reports::OutputRouting {
 public:
  std::string pdf;  // set: pages straight into this PDF
  std::string dump;
  long pages = 0;
  long peak_kb = 0;
  double seconds = 0;  // from the start of the run to the last page written
  Clock::time_point start;
  Status status;

  Status open_report(reports::RunState& st, report::Report& rpt) override {
    if (!pdf.empty()) {
      auto doc = report::DocumentWriter::Create(pdf, report::DocumentKind::Pdf);
      if (!doc.ok()) return doc.status();
      doc_ = std::move(*doc);
      rpt.set_sink(doc_.get());
      return Status::Ok();
    }
    std::error_code ec;
    fs::create_directories(st.page_folder, ec);
    rpt.set_sink(st.pages);
    return Status::Ok();
  }
  long pages_done = 0;

  void end_run(reports::RunState& st) override {
    if (st.report) status = st.report->end_page();
    if (st.report) pages_done = st.report->pages_done();
    if (doc_) {
      Status s = doc_->close();
      if (status.ok()) status = s;
    } else {
      Status s = st.pages->finish();  // waits for the spool's thread
      if (status.ok()) status = s;
      pages = static_cast<long>(st.pages->size());
    }
    seconds = seconds_since(start);
    peak_kb = peak_rss_kb();
    if (!dump.empty() && status.ok()) status = dump_pages(*st.pages, dump);
  }
  void finish(reports::RunState& st) override {
    if (st.pages) (void)st.pages->remove_files();
    std::error_code ec;
    fs::remove(st.page_folder, ec);
  }

 private:
  std::unique_ptr<report::DocumentWriter> doc_;
};

// What one measured run gives back from its child process.
struct Measured {
  long records = 0;
  long pages = 0;
  double seconds = 0;
  double fill_cpu = 0;  // processor seconds of the report's own thread (the fill)
  double run_cpu = 0;   // processor seconds of the whole process during the run
  long peak_kb = 0;
  bool ok = false;
};

// Runs `body` in a child process (so that its peak memory is its own) and reads what it measured.
template <class Body>
Measured in_child(Body body) {
  int fd[2];
  Measured m;
  if (pipe(fd) != 0) return m;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    Measured r = body();
    if (r.peak_kb == 0) r.peak_kb = peak_rss_kb();  // the body's own when it took it
    (void)!write(fd[1], &r, sizeof r);
    _exit(r.ok ? 0 : 1);
  }
  close(fd[1]);
  const bool got = read(fd[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  close(fd[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  m.ok = got && m.ok && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
  return m;
}

// One run of the product list (every brand) with `detail` set; pages to the page queue, or into
// `pdf` when given. Dumps the queued pages into `dump` when given.
Measured run_report(int detail, const std::string& pdf, const std::string& dump) {
  Measured m;
  core::ResetGlobals();
  Glo::Detail = static_cast<uint8_t>(detail);
  ui::ScriptedFrontend fe;
  if (!fe.load("answer Yes").ok()) return m;
  ui::ScopedFrontend scope(&fe);
  BenchRouting routing;
  routing.pdf = pdf;
  routing.dump = dump;
  reports::catalog::ProductList report;
  report.set_routing(&routing);
  routing.start = Clock::now();
  const double cpu_start = thread_cpu_seconds(), run_start = process_cpu_seconds();
  report.run();
  m.fill_cpu = thread_cpu_seconds() - cpu_start;
  m.run_cpu = process_cpu_seconds() - run_start;
  if (!fe.finish().ok() || !routing.status.ok()) {
    std::fprintf(stderr, "run: %s %s\n%s", fe.finish().ToString().c_str(),
                 routing.status.ToString().c_str(), fe.transcript().c_str());
    return m;
  }
  m.records = report.state().records_processed;
  m.seconds = routing.seconds;
  m.pages = pdf.empty() ? routing.pages : routing.pages_done;
  m.ok = true;
  if (!dump.empty()) m.peak_kb = routing.peak_kb;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const long products = argc > 1 ? std::atol(argv[1]) : 100000;
  const fs::path folder = fs::absolute(argc > 2 ? argv[2] : "/tmp/prodlist-bench");
  const bool spool_only = argc > 3 && std::string(argv[3]) == "spool";
  fs::remove_all(folder);
  fs::create_directories(folder);
  if (!change_dir(folder.string()).ok()) return 1;

  const auto t_data = Clock::now();
  pid_t child = fork();
  if (child == 0) _exit(write_catalog(products));
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    std::fprintf(stderr, "writing the catalog failed\n");
    return 1;
  }
  std::printf("data written in %.1f s (not measured below)\n", seconds_since(t_data));
  // The sample is written beside the folder and moved over it: enter the folder now there.
  if (!change_dir(folder.string()).ok()) return 1;

  const std::string script = std::string(TDX_SOURCE_DIR) + "/bench/report/reportlab_pages.py";
  bool all_ok = true;
  for (int detail : {1, 0}) {
    const char* variant = detail ? "detail" : "summary";
    const std::string dump = (folder / (std::string(variant) + ".dump")).string();
    // Records to the page spool, then (not timed) the pages dumped for ReportLab.
    const Measured spool = in_child([&] { return run_report(detail, "", spool_only ? "" : dump); });
    if (spool_only) {
      if (!spool.ok) return 1;
      std::printf(
          "%s: %ld records %ld pages %.2f s %.0f records/s peak %.1f MB; fill thread %.2f s cpu, "
          "%.0f records/cpu-s; other threads %.2f s cpu\n",
          variant, spool.records, spool.pages, spool.seconds, spool.records / spool.seconds,
          spool.peak_kb / 1024.0, spool.fill_cpu, spool.records / spool.fill_cpu,
          spool.run_cpu - spool.fill_cpu);
      continue;
    }
    // Records straight into one PDF.
    const std::string ours = (folder / ("ours-" + std::string(variant) + ".pdf")).string();
    const Measured pdf = in_child([&] { return run_report(detail, ours, ""); });
    if (!spool.ok || !pdf.ok) {
      std::fprintf(stderr, "%s: a run failed\n", variant);
      return 1;
    }
    // ReportLab drawing the same pages from the dump, streamed.
    const std::string rl_pdf = (folder / ("reportlab-" + std::string(variant) + ".pdf")).string();
    std::string rl_out;
    if (FILE* p = popen(("/usr/bin/python3 " + script + " " + dump + " " + rl_pdf).c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, p)) rl_out += buf;
      if (pclose(p) != 0) rl_out.clear();
    }
    double rl_draw = 0, rl_parse = 0;
    long rl_pages = 0, rl_peak = 0;
    const size_t at = rl_out.find("reportlab-draw-seconds");
    const bool rl_ok =
        at != std::string::npos &&
        std::sscanf(rl_out.c_str() + at,
                    "reportlab-draw-seconds %lf parse-seconds %lf pages %ld peak-kb %ld", &rl_draw,
                    &rl_parse, &rl_pages, &rl_peak) == 4 &&
        rl_draw > 0;
    fs::remove(dump);

    std::printf("\nproduct list, %s variant, every brand: %ld products, %ld pages\n", variant,
                spool.records, spool.pages);
    std::printf("%-46s %8s %12s %10s %9s\n", "stage", "seconds", "records/s", "pages/s", "peak MB");
    auto row = [&](const char* what, double secs, long records, long pages, long peak_kb) {
      std::printf("%-46s %8.2f %12.0f %10.0f %9.1f\n", what, secs, records / secs, pages / secs,
                  peak_kb / 1024.0);
    };
    row("ours: records to the page spool", spool.seconds, spool.records, spool.pages,
        spool.peak_kb);
    row("ours: records straight to PDF", pdf.seconds, pdf.records, pdf.pages, pdf.peak_kb);
    if (rl_ok) {
      row("ReportLab: drawing the same pages (no parse)", rl_draw, spool.records, rl_pages,
          rl_peak);
      std::printf("%-46s %8.2f  (Python start-up not counted either)\n",
                  "ReportLab: parsing the streamed dump, apart", rl_parse);
      std::printf("records to PDF, ours against ReportLab's drawing alone: %.1fx\n",
                  rl_draw / pdf.seconds);
    } else {
      std::printf("ReportLab did not run (python3-reportlab installed?)\n");
      all_ok = false;
    }
    std::printf(
        "timer limit of an interactive run: 25 records per 1/100 s event = 2500 records/s\n");
    std::printf("PDFs: %s, %s\n", ours.c_str(), rl_pdf.c_str());
  }
  return all_ok ? 0 : 1;
}
