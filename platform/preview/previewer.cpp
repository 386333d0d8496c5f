/*
 * Shows a report's pages and prints them through a Printer and the current frontend. PRINTPREVIEW
 * may also write the pages as a PDF, plus PNGs on request, into the configured output folder
 * before showing them. HANDLECOPIES stores a copy count and collate switch that only the next
 * flush() uses; flush() then resets them. flush() renders the pages, repeated for each copy when
 * the printer cannot make copies itself, into a claimed temporary PDF and sends it as one job. It
 * removes the temporary file, then reports the job to the frontend.
 */
#include "platform/preview/previewer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/temp/temp_files.h"
#include "runtime/path/path.h"
#include "runtime/report/render.h"
#include "runtime/ui/frontend.h"

namespace tdx::platform {

namespace {

namespace fs = std::filesystem;

// A report title as a file name: letters, digits, '-' and '_' kept, the rest '_'.
std::string file_stem(const std::string& title) {
  std::string s;
  // Example: "Q3 Bids!" gives "Q3_Bids_". An empty title gives "preview".
  for (unsigned char c : title) s += std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_';
  return s.empty() ? "preview" : s;
}

// The first name "<stem>.pdf", "<stem>-2.pdf", ... not yet in the folder, claimed by creating it.
std::string claim_name(const fs::path& folder, const std::string& stem) {
  for (int n = 1; n < 100000; ++n) {
    fs::path p = folder / (n == 1 ? stem : stem + "-" + std::to_string(n));
    p += ".pdf";
    // "x" opens the file only if it does not exist yet, so two previews writing into the same
    // folder never take the same name.
    FILE* f = std::fopen(p.c_str(), "wx");
    if (f) {
      std::fclose(f);
      return p.string();
    }
    // Only an existing name moves on to the next number; any other error (no permission, missing
    // folder) gives up with an empty name.
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

Previewer::Previewer(Printer* printer, PreviewSettings settings)
    : printer_(printer), settings_(std::move(settings)) {}

int Previewer::SUPPORTED(PrinterProperty property) const {
  switch (property) {
    case PrinterProperty::Copies:
      return printer_ && printer_->supports_copies() ? 1 : 0;
  }
  return 0;
}

int Previewer::PRINTPREVIEW(const report::PageSource& pages, const std::string& title) {
  // Cleared first, so a preview that writes nothing, or fails, never reports the previous
  // preview's file.
  last_preview_file_.clear();
  ui::PreviewRequest req;
  req.title = title;
  req.source = &pages;
  req.page_count = static_cast<int>(pages.size());
  // Files are written only when a folder is configured and there are pages; otherwise the preview
  // is just shown.
  if (!settings_.output_dir.empty() && !pages.empty()) {
    auto dir = map_path(settings_.output_dir);
    std::error_code ec;
    // The comma runs create_directories and then tests its error code; an existing folder is not
    // an error.
    if (dir.ok() && (fs::create_directories(*dir, ec), !ec)) {
      std::string pdf = claim_name(*dir, file_stem(title));
      if (!pdf.empty() && report::pages_to_pdf(pages, pdf).ok()) {
        last_preview_file_ = pdf;
        req.folder = settings_.output_dir;
        if (settings_.png) {
          // Drops ".pdf", so "/out/Bids.pdf" gives "/out/Bids", and the pages become
          // "/out/Bids-p001.png", "/out/Bids-p002.png" and so on. A page that fails to load is
          // skipped, and render failures are ignored.
          const std::string base = pdf.substr(0, pdf.size() - 4);
          for (size_t i = 0; i < pages.size(); ++i) {
            auto page = pages.page(i);
            if (!page.ok()) continue;
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "-p%03zu.png", i + 1);
            (void)report::render_png(*page, settings_.png_dpi, base + suffix);
          }
        }
      } else if (!pdf.empty()) {
        // The name was claimed by creating an empty file; when the PDF fails, that file is removed
        // so no empty PDF is left behind.
        fs::remove(pdf, ec);
      }
    }
  }
  // 1 for Print, 2 for any other answer.
  return ui::preview(req) == ui::PreviewAnswer::Print ? 1 : 2;
}

void Previewer::HANDLECOPIES(int copies, bool collate) {
  // Counts below 1 are stored as 1.
  copies_ = copies < 1 ? 1 : copies;
  collate_ = collate;
}

Status Previewer::ASSGNPGOFPG(report::PageQueue& queue) { return queue.assign_page_of_pages(); }

Status Previewer::flush(const report::PageSource& pages, const std::string& title) {
  // The copy settings are taken and reset before any early return, so they apply to this flush
  // only, even when it prints nothing or fails.
  const int copies = copies_;
  const bool collate = collate_;
  copies_ = 1;
  collate_ = false;
  if (pages.empty()) return Status();
  if (!printer_) return Status(kNoPrinter, "No printer is set up: nothing was printed.");
  const bool printer_copies = printer_->supports_copies();
  std::vector<size_t> once(pages.size());
  for (size_t i = 0; i < once.size(); ++i) once[i] = i;
  // When the printer makes copies, the pages go once with the copy count. Otherwise the pages are
  // repeated in the file: 2 pages in 2 copies give 0,1,0,1 collated or 0,0,1,1 not, and the job
  // carries 1 copy.
  const std::vector<size_t> order = printer_copies ? once : copy_order(once, copies, collate);
  auto claimed = claim_temp_file("tdxprint", ".pdf");
  if (!claimed.ok()) return claimed.status();
  const std::string pdf = *claimed;
  Status s = report::pages_to_pdf(pages, pdf, &order);
  // The first page decides the job's orientation: wider than tall makes a landscape job.
  auto first = s.ok() ? pages.page(0) : Result<report::Page>(s);
  if (s.ok()) {
    PrintJob job;
    job.pdf_path = pdf;
    job.copies = printer_copies ? copies : 1;
    job.collate = collate;
    job.title = title;
    job.landscape = first.ok() && first->width > first->height;
    s = printer_->Print(job);
  }
  std::error_code ec;
  // The temporary PDF is removed whether the render or the print succeeded or not; errors from the
  // removal are ignored.
  fs::remove(pdf, ec);
  if (!s.ok()) return s;
  ui::PrintJobNotice n;
  n.title = title;
  n.printer = printer_->name();
  // Counts the pages actually in the file, repeats included: 3 pages in 2 uncollated copies on a
  // printer without copies gives 6.
  n.pages = static_cast<int>(order.size());
  n.copies = printer_copies ? copies : 1;
  ui::current_frontend().print_job(n);
  return Status();
}

}  // namespace tdx::platform
