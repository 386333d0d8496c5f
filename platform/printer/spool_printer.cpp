/*
 * Prints by writing each job into a spool folder as a numbered pair of files: NNNNNN.job with the
 * job's settings and NNNNNN.pdf with its pages. Copy support is whatever the configuration says,
 * and set_copies changes only this printer's copy of the config. OpenSpoolPrinter refuses an empty
 * folder setting with kNoPrinter.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/printer/printer.h"

namespace tdx::platform {
namespace {

namespace fs = std::filesystem;

class SpoolPrinter : public Printer {
 public:
  SpoolPrinter(const PrinterConfig& c) : config_(c) {}
  std::string name() const override { return "spool:" + config_.spool_dir; }
  bool supports_copies() const override { return config_.spool_supports_copies; }
  int copies() const override { return config_.copies; }
  bool collate() const override { return config_.collate; }
  void set_copies(int copies) override { config_.copies = copies; }

  Status Print(const PrintJob& job) override {
    std::error_code ec;
    // Errors here are not reported; a folder that cannot be created shows up as a failed fopen
    // below.
    fs::create_directories(config_.spool_dir, ec);
    // Next free job number; exclusive creation of the .job file claims it, so two processes
    // sharing one spool folder never write the same job.
    for (int seq = 1; seq < 1000000; ++seq) {
      char stem[16];
      std::snprintf(stem, sizeof stem, "%06d", seq);
      fs::path job_file = fs::path(config_.spool_dir) / (std::string(stem) + ".job");
      FILE* f = std::fopen(job_file.c_str(), "wx");
      if (f == nullptr) {
        // A taken number moves on to the next one; any other failure ends the job as unwritable.
        if (errno == EEXIST) continue;
        return Status(kPrintFailed,
                      "The spool folder " + config_.spool_dir + " cannot be written.");
      }
      fs::path pdf = fs::path(config_.spool_dir) / (std::string(stem) + ".pdf");
      // The PDF is copied only after its number has been claimed through the .job file;
      // overwrite_existing lets a leftover PDF of that number be replaced.
      fs::copy_file(job.pdf_path, pdf, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fclose(f);
        // Removes the claimed .job file so the number is free again and no job points at a missing
        // PDF.
        fs::remove(job_file);
        return Status(kPrintFailed, "The job could not be spooled: " + ec.message());
      }
      // For example, a landscape job gives "title=Bids", "copies=2", "collate=1",
      // "orientation=landscape" and "file=000007.pdf", one per line.
      std::fprintf(f, "title=%s\ncopies=%d\ncollate=%d\n%sfile=%s\n", job.title.c_str(), job.copies,
                   job.collate ? 1 : 0, job.landscape ? "orientation=landscape\n" : "",
                   pdf.filename().c_str());
      // Close errors count as a failed job, because buffered text is only written out at close.
      bool ok = std::fclose(f) == 0;
      if (!ok) return Status(kPrintFailed, "The job could not be spooled.");
      return Status();
    }
    // Reached only after numbers 1 to 999999 are all taken.
    return Status(kPrintFailed, "The spool folder is full.");
  }

 private:
  PrinterConfig config_;
};

}  // namespace

Result<std::unique_ptr<Printer>> OpenSpoolPrinter(const PrinterConfig& config) {
  if (config.spool_dir.empty()) {
    return Status(kNoPrinter, "No spool folder is set up for the printer: nothing was printed.");
  }
  return std::unique_ptr<Printer>(std::make_unique<SpoolPrinter>(config));
}

}  // namespace tdx::platform
