// What a report's test needs besides its fixture and its table of cases.
//
//   Scripted user("type Glo:BID_ID Q1\npress &Print\n...");   // the user for one run
//   ExportRun r = RunExport(DISTQUOTERPTMNU, script, "out/DistQuoteRpt.pdf");
//   EXPECT_TRUE(r.status.ok()) << r.transcript;               // the script was answered in full
//   r.lines                                                   // the PDF's pages as text lines
//   ExpectFilesReleased();                                    // in TearDown: every counter is 0
//
// Pages are read from the PDF the run wrote (the preview's or the PDF output's) with
// `pdftotext -layout` (poppler-utils), one entry per line of text, pages one after the other
// (a page ends with a form feed at the start of the next page's first line, as pdftotext writes
// it). A run is driven by the scripted frontend (docs/script.md); halts (internal faults the run
// reports) are collected instead of ending the test program.
//
// Not thread-safe: one run at a time per process, as the report module itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/standard_messages.h"
#include "runtime/base/status.h"
#include "runtime/ui/scripted_frontend.h"

namespace tdx::reports::testing {

// A scripted user for one run: the current frontend while it lives; halts are recorded.
struct Scripted {
  ui::ScriptedFrontend fe;
  std::unique_ptr<ui::ScopedFrontend> scope;
  std::vector<std::string> halts;
  HaltHandler previous;

  explicit Scripted(const std::string& script);
  ~Scripted();
  Scripted(const Scripted&) = delete;
  Scripted& operator=(const Scripted&) = delete;

  const std::string& transcript() const { return fe.transcript(); }
  int count(const std::string& text) const;
  bool shows(const std::string& text) const { return count(text) > 0; }
};

// What one run of an export showed.
struct ExportRun {
  Status status;                   // ok, or why the script was not answered in full
  std::string transcript;          // everything the user saw
  std::vector<std::string> halts;  // internal faults the run reported
  bool wrote_pdf = false;          // the PDF was there after the run
  std::vector<std::string> lines;  // the PDF's text, line by line (empty without a PDF)

  // The lines joined again with newlines, for searching.
  std::string text() const;
};

// Runs `procedure` (an export such as DISTQUOTERPTMNU) with `script` as the user, then reads the
// PDF at `pdf` (relative to the test's folder; removed before the run, so a PDF of an earlier
// run is never read).
ExportRun RunExport(void (*procedure)(), const std::string& script, const std::string& pdf);

// A PDF that outside readers take: `qpdf --check` finds no error, `pdffonts` shows every font
// embedded as a subset with its text mapping, and MuPDF (`mutool draw`) reads every page.
void ExpectSoundPdf(const std::string& pdf);

// The text of a PDF as `pdftotext -layout` gives it, and the same split into lines; the PDF is
// checked with ExpectSoundPdf first.
std::string PdfText(const std::string& pdf);
std::vector<std::string> PdfLines(const std::string& pdf);

// Output of a shell command, standard error included.
std::string RunCommand(const std::string& command);

// How often `what` occurs in `text` (overlapping occurrences counted).
int Count(const std::string& text, const std::string& what);

// Writes TENDIX.INI into the test's folder: the spool printer (spool/) and the preview's output
// folder (out/), followed by `extra` (more sections, each line ending in a newline).
void WriteSettings(const std::string& extra = "");

// Every data file of the main module is released: its use counter is 0 and it is closed. A
// failure names the file.
void ExpectFilesReleased();

}  // namespace tdx::reports::testing
