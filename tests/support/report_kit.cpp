/*
 * Provides the helpers that report tests share. Scripted makes a scripted user the current
 * frontend for its lifetime and collects halts into a list. RunExport runs one export under such a
 * user and then reads the PDF the run left behind. The PDF readers call qpdf, pdffonts, mutool and
 * pdftotext through RunCommand. PdfLines goes through PdfText, which checks the file with
 * ExpectSoundPdf before it extracts the text, so every read of an existing PDF also asserts that
 * the PDF is well formed.
 */
#include "tests/support/report_kit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files.h"

namespace tdx::reports::testing {

Scripted::Scripted(const std::string& script) {
  EXPECT_TRUE(fe.load(script).ok()) << script;
  scope = std::make_unique<ui::ScopedFrontend>(&fe);
  // The handler it replaces is kept so that the destructor can put it back; the lambda captures
  // this, so the handler must not outlive the object.
  previous = set_halt_handler([this](const std::string& t) { halts.push_back(t); });
}

Scripted::~Scripted() { set_halt_handler(previous); }

int Scripted::count(const std::string& text) const { return Count(transcript(), text); }

std::string ExportRun::text() const {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

ExportRun RunExport(void (*procedure)(), const std::string& script, const std::string& pdf) {
  std::error_code ec;
  // The error_code overload keeps a missing file from throwing.
  std::filesystem::remove(pdf, ec);
  ExportRun run;
  {
    // The block ends the scripted user, which restores the frontend and the halt handler, before
    // the PDF is read; status, transcript and halts are copied out first because they go away with
    // it.
    Scripted user(script);
    procedure();
    run.status = user.fe.finish();
    run.transcript = user.transcript();
    run.halts = user.halts;
  }
  run.wrote_pdf = std::filesystem::exists(pdf);
  if (run.wrote_pdf) run.lines = PdfLines(pdf);
  return run;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  // Standard error is merged into the output, so the checks below also see diagnostics; a failed
  // popen gives an empty string.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

void ExpectSoundPdf(const std::string& pdf) {
  const std::string check = RunCommand("qpdf --check " + pdf);
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << pdf << ":\n"
                                                                                  << check;
  // Every font embedded as a subset, with its text mapping: "yes yes yes" in pdffonts' table.
  std::istringstream fonts(RunCommand("pdffonts " + pdf));
  int rows = 0;
  for (std::string line; std::getline(fonts, line);) {
    // pdffonts prints a heading line and a dashed rule before its table, so only lines from the
    // third onward are font rows.
    if (++rows <= 2) continue;
    EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << pdf << ": " << line;
  }
  const std::string mu = RunCommand("mutool draw -q -o /dev/null -F txt " + pdf);
  // Any occurrence of "error" in mutool's combined output fails the check.
  EXPECT_EQ(mu.find("error"), std::string::npos) << pdf << ":\n" << mu;
}

std::string PdfText(const std::string& pdf) {
  if (std::filesystem::exists(pdf)) ExpectSoundPdf(pdf);
  return RunCommand("pdftotext -layout " + pdf + " -");
}

std::vector<std::string> PdfLines(const std::string& pdf) {
  std::vector<std::string> lines;
  std::istringstream in(PdfText(pdf));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Count(const std::string& text, const std::string& what) {
  // An empty pattern would match at every position, so it counts as 0.
  if (what.empty()) return 0;
  int n = 0;
  // Resuming the search at at + 1 counts overlapping matches: "aa" in "aaa" gives 2.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void WriteSettings(const std::string& extra) {
  // The file is truncated, so each call replaces the earlier settings instead of adding to them.
  std::ofstream("TENDIX.INI", std::ios::trunc)
      << "[Printer]\nKind=spool\nSpoolDir=spool\n[Preview]\nOutputDir=out\n"
      << extra;
}

void ExpectFilesReleased() {
  for (const core::CoreFile& f : core::core_files()) {
    EXPECT_EQ(*f.used, 0) << f.label;
    EXPECT_FALSE(f.file->is_open()) << f.label;
  }
}

}  // namespace tdx::reports::testing
