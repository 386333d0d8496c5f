// Output routing end to end: a small report run through the scripted frontend with real
// components - the store's fax job file, the spool printer, the PDF writer and a real SMTP
// server (aiosmtpd) on 127.0.0.1.
#include "reports/framework/routing.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "runtime/path/path.h"
#include "tests/reports/framework/run_fixture.h"
#include "tests/support/smtp_server.h"

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;
using testing::ItemList;
using testing::make_products;
using testing::Scripted;

// Runs a shell command and returns everything it printed, stderr included. If popen fails, the
// result is an empty string. The exit status is thrown away, so callers judge a tool only by its
// text.
std::string run(const std::string& cmd) {
  std::string out;
  // Appending 2>&1 sends the tool's error messages into the captured text, so a failing pdftotext
  // or qpdf shows up in the assertion output.
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty string, so comparisons
// against expected job text then fail instead of throwing.
std::string read(const fs::path& f) {
  std::stringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

// The first product code on each page of a PDF: "P0001 P0011 P0001 P0011".
std::string first_codes(const std::string& pdf) {
  // With "-" as the output, pdftotext writes to stdout and ends every page with a form feed. The
  // loop splits the text on those form feeds.
  std::string text = run("pdftotext -layout " + pdf + " -"), out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    // Text after the last form feed is not a page and is dropped.
    if (end == std::string::npos) break;
    std::smatch m;
    std::string page = text.substr(start, end - start);
    // Only the first code on each page is kept, and a page with no code adds nothing. Twelve
    // products at ten a page give "P0001 P0011".
    if (std::regex_search(page, m, std::regex("P[0-9]{4}"))) {
      out += (out.empty() ? "" : " ") + m.str();
    }
    start = end + 1;
  }
  return out;
}

// The item list as a report with the output dialog: fax and e-mail come from the globals, the
// fax header is filled at the (one) group heading.
class OutputItemList : public ItemList {
 public:
  // The routing is handed to the base through set_routing and is also kept here for
  // fill_fax_header. The caller owns it, and it must outlive the report.
  explicit OutputItemList(ReportRouting* r) : routing_(r) { set_routing(r); }
  bool key_order = false;  // read PRODUCT along its key, record by record, instead of sorting

 protected:
  // With key_order set, the view reads PRODUCT along PRD:BY_MAN_PRO. Otherwise it keeps ItemList's
  // own declaration.
  void declare_view(view::View& v) override {
    if (key_order) {
      v.set_key_order("PRD:BY_MAN_PRO");
    } else {
      ItemList::declare_view(v);
    }
  }
  // The preview question is never asked. Whether to preview comes from Glo::PreviewYes, so a test
  // chooses the preview by setting that global rather than by scripting an answer.
  bool asks_preview() const override { return false; }
  bool preview_chosen() const override { return Glo::PreviewYes != 0; }
  // Only the first group break does any work, and heading_ keeps it from running again. When
  // FAX::FaxYes is set, the fax header is filled there and its status goes back to the report run.
  // Without a fax, or on any later break, an empty Status is returned.
  Status group_break(report::Report& rpt) override {
    if (!heading_) {
      heading_ = true;
      if (FAX::FaxYes) return routing_->fill_fax_header(rpt);
    }
    return Status();
  }

 private:
  ReportRouting* routing_;
  // Becomes true at the first group break and never goes back to false for this object.
  bool heading_ = false;
};

// Every test starts with reset globals, a fresh folder F mapped as drive F, AFEBase pointing at
// its KQXFXSVR folder, an empty fax job file there, and a settings file naming a spool printer.
class RoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    // Removing F first makes sure pages or job records left by an earlier test cannot be counted
    // by this one.
    fs::remove_all("F");
    fs::create_directories("F/KQXFXSVR");
    // Maps drive letter F to the local folder, so the path F:\KQXFXSVR used by the fax code
    // resolves to F/KQXFXSVR.
    set_drive_root('F', fs::absolute("F").string());
    FAX::AFEBase = "F:\\KQXFXSVR";
    fax_server_job_file();
    settings("");
  }
  // The fax server keeps its job file in its folder; the reports never create it.
  static void fax_server_job_file() {
    data::RecordFile<FAX::Record> f(FAX::Decl());
    f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    // In a void helper, a failed ASSERT only returns from the helper. The test still goes on, and
    // later checks on the job file fail.
    ASSERT_TRUE(f.create().ok());
  }
  // Every test must leave PRODUCT and FAXHEAD with zero users and FAXHEAD closed, whatever way the
  // run ended. The drive mapping is undone first.
  void TearDown() override {
    set_drive_root('F', "");
    EXPECT_EQ(PRODUCT::Used, 0);
    EXPECT_EQ(FAXHEAD::Used, 0);
    EXPECT_FALSE(FAXHEAD::file.is_open());
  }
  // TENDIX.INI is truncated on each call, so each call replaces the whole file. The extra text is
  // appended after the [Printer] lines: keys like Copies=3 land in [Printer] unless the extra text
  // opens its own section, as [Mail] does.
  void settings(const std::string& extra) {
    std::ofstream("TENDIX.INI", std::ios::trunc) << "[Printer]\nKind=spool\nSpoolDir=spool\n"
                                                 << extra;
  }
  // Only the server folder itself is scanned, not subfolders, and only .WMF files are collected.
  std::set<std::string> fax_files() {
    std::set<std::string> s;
    for (auto& e : fs::directory_iterator("F/KQXFXSVR")) {
      if (e.path().extension() == ".WMF") s.insert(e.path().filename().string());
    }
    return s;
  }
  int fax_records() {
    data::RecordFile<FAX::Record> f(FAX::Decl());
    f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    // A job file that will not open counts as zero records. That lets the test where the file is
    // removed still compare against 0.
    if (!f.open().ok()) return 0;
    return static_cast<int>(*f.records());
  }
};

TEST_F(RoutingTest, TwelvePageFaxRunLeavesPagesAndACompleteJob) {
  make_products(115);  // ten a page and the total: 12 pages
  FAX::FaxYes = 1;
  FAX::ToNumber = "5551234567";
  FAX::ToName = "Smith, John";
  Glo::BID_ID = "B100";
  Scripted user("");
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  std::set<std::string> want;
  for (int p = 1; p <= 12; ++p) {
    char name[32];
    // The expected names run from 00000101.WMF to 00000112.WMF, with the page number in the last
    // two digits.
    std::snprintf(name, sizeof name, "000001%02d.WMF", p);
    want.insert(name);
  }
  EXPECT_EQ(fax_files(), want);
  EXPECT_EQ(GLO::FaxID, 1);
  EXPECT_EQ(GLO::FaxPages, 12);
  data::RecordFile<FAX::Record> f(FAX::Decl());
  f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
  ASSERT_TRUE(f.open().ok());
  f.rec().FAXID = 1;
  ASSERT_TRUE(f.get(FAX::BY_FAXID).ok());
  EXPECT_EQ(f.rec().PAGES, 12);
  EXPECT_EQ(f.rec().STATUS, 2);
  EXPECT_EQ(f.rec().STATUSGRP, 2);
  EXPECT_EQ(f.rec().SUBJECT.view(), "BID # B100");
  // The comma in "Smith, John" comes back as a space, which leaves two spaces between the names.
  EXPECT_EQ(f.rec().SETTO.view(), "Smith  John");
  EXPECT_EQ(f.rec().PAPERCODE, 1);
  EXPECT_EQ(f.rec().PAPERWIDTH, 8500);
  EXPECT_TRUE(user.shows("fax 1 to \"5551234567\"")) << user.transcript();
}

TEST_F(RoutingTest, FaxRunCancelledWithoutPreviewLeavesNothing) {
  make_products(115);
  FAX::FaxYes = 1;
  FAX::ToNumber = "5551234567";
  // After two timer ticks the scripted user presses Cancel, then answers Yes to confirm. The run
  // must then return 2 and leave neither pages nor a job record.
  Scripted user("timers 2\npress Cancel\nanswer Yes");
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  EXPECT_EQ(r.run(), 2);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(fax_files().empty());
  EXPECT_EQ(fax_records(), 0);
}

// The spooled job always asks for one copy, and the three copies are built into the PDF itself.
// With collate 1 the whole two-page set repeats three times; with collate 0 each page repeats
// three times before the next page.
TEST_F(RoutingTest, ThreeCopiesOnAPrinterWithoutCopySupport) {
  make_products(12);  // two pages: P0001.., P0011..
  struct Case {
    const char* collate;
    const char* pages;
  } cases[] = {
      {"1", "P0001 P0011 P0001 P0011 P0001 P0011"},
      {"0", "P0001 P0001 P0001 P0011 P0011 P0011"},
  };
  for (const Case& c : cases) {
    fs::remove_all("spool");
    settings(std::string("Copies=3\nCollate=") + c.collate + "\n");
    // Answers the preview question with No, so the report goes straight to the printer.
    Scripted user("answer No");
    ReportRouting routing;
    ItemList r;
    r.set_routing(&routing);
    EXPECT_EQ(r.run(), 1);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
    EXPECT_EQ(read("spool/000001.job"), std::string("title=ItemList\ncopies=1\ncollate=") +
                                            c.collate + "\nfile=000001.pdf\n");
    EXPECT_EQ(first_codes("spool/000001.pdf"), c.pages) << "collate " << c.collate;
    // All copies must go into a single job, so a second job file must not exist.
    EXPECT_FALSE(fs::exists("spool/000002.job"));
  }
}

TEST_F(RoutingTest, OneCopyGoesStraightToThePrinterAndAPrinterWithCopiesMakesThem) {
  make_products(12);
  // SpoolCopies=1 leaves the copies to the printer. The job then carries copies=3, the PDF holds
  // each page once, and collate defaults to 0 because no Collate key is set.
  settings("Copies=3\nSpoolCopies=1\n");
  Scripted user("answer No");
  ReportRouting routing;
  ItemList r;
  r.set_routing(&routing);
  EXPECT_EQ(r.run(), 1);
  EXPECT_EQ(read("spool/000001.job"), "title=ItemList\ncopies=3\ncollate=0\nfile=000001.pdf\n");
  EXPECT_EQ(first_codes("spool/000001.pdf"), "P0001 P0011");
}

TEST_F(RoutingTest, PreviewClosedPrintsNothingPreviewPrintedPrints) {
  make_products(12);
  {
    Scripted user("answer Yes\npreview close");
    ReportRouting routing;
    ItemList r;
    r.set_routing(&routing);
    // A preview closed without printing ends the run with 2 and spools nothing. The second block
    // shows that printing from the preview returns 1 and spools the pages.
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString();
    EXPECT_FALSE(fs::exists("spool/000001.job"));
    EXPECT_FALSE(user.shows("print \""));
  }
  {
    Scripted user("answer Yes\npreview print");
    ReportRouting routing;
    ItemList r;
    r.set_routing(&routing);
    EXPECT_EQ(r.run(), 1);
    EXPECT_TRUE(fs::exists("spool/000001.job"));
    EXPECT_EQ(first_codes("spool/000001.pdf"), "P0001 P0011");
  }
}

TEST_F(RoutingTest, NoPrinterSaysSoAndTheRunEndsNormally) {
  make_products(3);
  std::ofstream("TENDIX.INI", std::ios::trunc) << "[Printer]\nKind=spool\n";  // no folder
  // The second answer dismisses the message that nothing was printed. The run still returns 1.
  Scripted user("answer No\nanswer OK");
  ReportRouting routing;
  ItemList r;
  r.set_routing(&routing);
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("nothing was printed")) << user.transcript();
}

using tdx::testing::SmtpServer;

TEST_F(RoutingTest, EmailRunSendsThePdfToARealServer) {
  SmtpServer smtp;
  make_products(12);
  settings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
           "\nFrom=reports@broker.example\n");
  const std::string marker =
      "Quote " + std::to_string(getpid()) + "-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  GLO::EmailReport = 1;
  // The backslash path and the missing extension are turned into quote.pdf in the working folder,
  // as the last check confirms.
  GLO::PDFFile = ".\\quote";
  GLO::EmailTo = "buyer@example.com";
  FAX::ToName = "J\xF6rg\r\nBcc: victim@example.com";  // typed with a line break
  FAX::FaxSubject = marker;
  FAX::Comments = "Prices as agreed.";
  Scripted user("");
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("e-mail to \"buyer@example.com\"")) << user.transcript();
  EXPECT_TRUE(user.shows(": sent")) << user.transcript();
  std::string msg = smtp.message_with(marker);
  ASSERT_FALSE(msg.empty()) << "no message arrived";
  std::string text = read(msg);
  // The line break typed into the name must not produce a header line of its own, so no line in
  // the message may begin with Bcc:.
  EXPECT_EQ(text.find("\nBcc:"), std::string::npos) << text.substr(0, 600);
  // The non-ASCII byte in the name forces an RFC 2047 encoded word in the header.
  EXPECT_NE(text.find("=?UTF-8?"), std::string::npos) << "the name is an encoded word";
  // The attachment, taken out of the message, is the report.
  ASSERT_TRUE(SmtpServer::save_pdf_attachment(msg, "got.pdf"));
  ASSERT_TRUE(fs::exists("got.pdf"));
  std::string pdf_text = run("pdftotext got.pdf -");
  // P0001 and P0012 are the first and last of the twelve products, so finding both shows the whole
  // report went into the attachment.
  EXPECT_NE(pdf_text.find("P0001"), std::string::npos) << pdf_text;
  EXPECT_NE(pdf_text.find("P0012"), std::string::npos) << pdf_text;
  EXPECT_TRUE(fs::exists("quote.pdf"));
}

TEST_F(RoutingTest, RefusedMailSaysSoAndKeepsThePdf) {
  make_products(3);
  // Port 1 on the loopback address is meant to have no listener. Timeout=5 bounds the wait, and
  // the PDF has to be kept anyway.
  settings("[Mail]\nServer=127.0.0.1\nPort=1\nFrom=reports@broker.example\nTimeout=5\n");
  GLO::EmailReport = 1;
  GLO::PDFFile = ".\\kept";
  GLO::EmailTo = "buyer@example.com";
  FAX::FaxSubject = "Quote";
  Scripted user("answer OK");
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  r.run();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("message \"E-mail Not Sent\"")) << user.transcript();
  EXPECT_TRUE(user.shows("The PDF file is kept")) << user.transcript();
  EXPECT_FALSE(user.shows(": sent"));
  EXPECT_TRUE(fs::exists("kept.pdf"));
}

// A PDF file alone: written where the output dialog said, nothing mailed, nothing asked.
TEST_F(RoutingTest, PdfFileAloneIsWrittenAndNotMailed) {
  make_products(12);
  fs::create_directories("filed");
  GLO::PDFReport = 1;
  GLO::PDFFile = ".\\filed\\alone";
  Scripted user("");
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_FALSE(user.shows("e-mail")) << user.transcript();
  EXPECT_FALSE(user.shows("message")) << user.transcript();
  ASSERT_TRUE(fs::exists("filed/alone.pdf")) << user.transcript();
  EXPECT_NE(run("pdftotext filed/alone.pdf -").find("P0012"), std::string::npos);
  // Sets the flag back to 0 so it is not carried into later tests.
  GLO::PDFReport = 0;
}

// When a preview is closed in an e-mail run, the user is asked whether to create the PDF anyway,
// and No is the default (button 2). The run returns 2 in both cases, and the file exists only
// after Yes.
TEST_F(RoutingTest, PreviewClosedInAnEmailRunAsksCreatePdf) {
  struct Case {
    const char* script;
    bool file;
  } cases[] = {
      {"preview close\nanswer No", false},
      // Yes: the PDF is written; no mail server is set up, which the user is told.
      {"preview close\nanswer Yes\nanswer OK", true},
  };
  make_products(12);
  for (const Case& c : cases) {
    // The file is removed before each case, so the existence check reflects only that case's
    // answer.
    fs::remove("closed.pdf");
    GLO::EmailReport = 1;
    GLO::PDFFile = ".\\closed";
    GLO::EmailTo = "buyer@example.com";
    Glo::PreviewYes = 1;
    Scripted user(c.script);
    ReportRouting routing({true, "Item List", false});
    OutputItemList r(&routing);
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_TRUE(
        user.shows("message \"Create PDF?\" [question] \"Report Not Printed||Create PDF "
                   "anyway?\" buttons \"&Yes|&No\" default 2"))
        << user.transcript();
    EXPECT_EQ(fs::exists("closed.pdf"), c.file);
    EXPECT_FALSE(user.shows(": sent"));
  }
}

// ---- failures: nothing goes out, the user is told, the application goes on ------------------

TEST_F(RoutingTest, ACancelledPrintRunPrintsNothing) {
  // 417 products make enough pages for the two-tick cancel to arrive mid-run. r.printed above zero
  // shows that output had begun before the cancel, yet no job may be spooled.
  make_products(417);
  struct Case {
    const char* settings;
    bool report_routing;
  } cases[] = {
      {"", true},            // one copy: straight to the printer
      {"Copies=3\n", true},  // the pages repeated from the queue
      {"", false},           // the plain routing
  };
  for (const Case& c : cases) {
    fs::remove_all("spool");
    settings(c.settings);
    Scripted user("answer No\ntimers 2\npress Cancel\nanswer Yes");
    ReportRouting routing;
    ItemList r;
    // In the third case no routing is set, so the report runs with its plain routing.
    if (c.report_routing) r.set_routing(&routing);
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_GT(r.printed, 0);
    EXPECT_FALSE(fs::exists("spool/000001.job")) << c.settings;
    EXPECT_FALSE(user.shows("print \"")) << user.transcript();
  }
}

// A read error (message 35), a filter that cannot be set (message 36) and a run whose script
// fails half-way each end the run: nothing is printed, faxed or mailed, and no success is told.
TEST_F(RoutingTest, ARunCutShortSendsNothing) {
  // Nine runs, three causes times three outputs. SetUp is called by hand for each one because the
  // fixture runs it only once per test, and globals are reset again at the end of each iteration.
  SmtpServer smtp;
  enum Cause { kReadError, kBadFilter, kScriptError };
  enum Output { kPrint, kFax, kEmail };
  // The script error: an answer the cancel question does not have.
  const char* scripts[] = {"answer OK", "answer OK", "timers 2\npress Cancel\nanswer Maybe"};
  // Both arrays are indexed by Cause. The empty entry for the script error means no message is
  // checked, and the *shown[cause] test skips it.
  const char* shown[] = {"message \"Record Retrieval Error\"", "message \"View Open Error\"", ""};
  int n = 0;
  for (Cause cause : {kReadError, kBadFilter, kScriptError}) {
    for (Output out : {kPrint, kFax, kEmail}) {
      SCOPED_TRACE("cause " + std::to_string(cause) + " output " + std::to_string(out));
      SetUp();
      fs::remove_all("spool");
      fs::remove("cut.pdf");
      make_products(120);
      // The counter n gives each e-mail case its own marker, so mail from one case cannot satisfy
      // another.
      const std::string marker = "Cut " + std::to_string(getpid()) + "-" + std::to_string(++n);
      settings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
               "\nFrom=reports@broker.example\n");
      // Exactly one of print, fax and e-mail is on in each iteration.
      FAX::PrintYes = out == kPrint;
      FAX::FaxYes = out == kFax;
      FAX::ToNumber = "5551234567";
      GLO::EmailReport = out == kEmail;
      GLO::PDFFile = ".\\cut";
      GLO::EmailTo = "buyer@example.com";
      FAX::FaxSubject = marker;
      Scripted user(scripts[cause]);
      ReportRouting routing({true, "Item List", false});
      OutputItemList r(&routing);
      r.bad_filter = cause == kBadFilter;
      // Key order is used for every cause, so records come one by one in key order. With 120
      // products, the damaged record at id 80 is reached after part of the report has already
      // printed.
      r.key_order = true;
      if (cause == kReadError) {
        // A damaged record two thirds into the file.
        ASSERT_EQ(std::system("sqlite3 PRODUCT.DAT \"UPDATE data SET rec = x'00' WHERE id = 80\""),
                  0);
      }
      EXPECT_EQ(r.run(), 2);
      // The answer Maybe is not on offer, so the scripted frontend reports a failure only for the
      // script error cause.
      EXPECT_EQ(user.fe.finish().ok(), cause != kScriptError) << user.transcript();
      if (cause != kBadFilter) {
        // A bad filter stops the run before any record is printed, so printed is checked only for
        // the other two causes.
        EXPECT_GT(r.printed, 0);  // cut short half-way
      }
      if (*shown[cause]) {
        EXPECT_TRUE(user.shows(shown[cause])) << user.transcript();
      }
      // Each cause must end the run through its own path, and no halt may be recorded.
      EXPECT_TRUE(user.halts.empty());
      EXPECT_FALSE(fs::exists("spool/000001.job"));
      EXPECT_TRUE(fax_files().empty());
      EXPECT_EQ(fax_records(), 0);
      EXPECT_FALSE(fs::exists("cut.pdf"));
      if (out == kEmail) {
        EXPECT_TRUE(smtp.message_with(marker).empty());
      }
      EXPECT_FALSE(user.shows("submitted")) << user.transcript();
      EXPECT_FALSE(user.shows(": sent")) << user.transcript();
      EXPECT_FALSE(user.shows("print \"")) << user.transcript();
      EXPECT_FALSE(user.shows("Nothing to Print.")) << user.transcript();
      core::ResetGlobals();
      FAX::AFEBase = "F:\\KQXFXSVR";
    }
  }
}

// A fax that cannot be submitted is told, leaves no job and no page behind, and the application
// goes on: the fax server out of reach (a drive mapped to a share that is not there, a folder
// without the server's job file, which a run never creates), a 100th page (page names have two
// digits) and a page folder that cannot be written.
TEST_F(RoutingTest, AFaxThatCannotBeSubmittedIsToldAndLeavesNothing) {
  // The cases are drive F pointing at a missing share, the job file removed, 1000 products making
  // more pages than two-digit names allow, and AFEBase naming a folder that does not exist.
  const std::string submit =
      "message \"Submission error!\" [exclamation] \"Unable to submit fax at this time!\"";
  const std::string too_many =
      "message \"Fax\" [exclamation] \"Too Many Pages created, Error in Fax Creation!\"";
  struct Case {
    int products;
    bool share_missing;
    bool job_file;
    const char* afe_base;
    // A reference member is fine here because submit and too_many outlive the cases array.
    const std::string& message;
  } cases[] = {
      {12, true, true, "F:\\KQXFXSVR", submit},
      {12, false, false, "F:\\KQXFXSVR", submit},
      {1000, false, true, "F:\\KQXFXSVR", too_many},  // 100 pages and the total
      {12, false, true, "F:\\NOPAGES", submit},       // no such folder beside the server's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " " + c.afe_base);
    SetUp();
    make_products(c.products);
    // The mapping changes after SetUp, so F still exists on disk while drive F points elsewhere.
    // The run must not create the missing folder either.
    if (c.share_missing) set_drive_root('F', fs::absolute("no-such-share").string());
    if (!c.job_file) fs::remove("F/KQXFXSVR/FAXHEAD.TPS");
    FAX::AFEBase = c.afe_base;
    FAX::FaxYes = 1;
    FAX::ToNumber = "5551234567";
    Scripted user("answer OK");
    ReportRouting routing({true, "Item List", false});
    OutputItemList r(&routing);
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_TRUE(user.halts.empty());
    EXPECT_TRUE(user.shows(c.message)) << user.transcript();
    EXPECT_FALSE(user.shows("fax 1 to")) << user.transcript();
    // The run neither creates nor deletes the job file, so it exists exactly when the case left it
    // there.
    EXPECT_EQ(fs::exists("F/KQXFXSVR/FAXHEAD.TPS"), c.job_file);
    EXPECT_FALSE(fs::exists("no-such-share"));
    EXPECT_EQ(fax_records(), 0);
    int page_files = 0;
    // The scan covers everything under F, so a page written in any folder there is counted.
    for (auto& e : fs::recursive_directory_iterator("F")) {
      page_files += e.path().extension() == ".WMF";
    }
    EXPECT_EQ(page_files, 0);
  }
}

TEST_F(RoutingTest, AnEmptySelectionSentOnlyToFaxOrEmailSaysNothingToPrint) {
  make_products(12);
  for (bool fax : {true, false}) {
    // No product has this manufacturer, so the selection is empty. With only fax or e-mail chosen,
    // the note must appear exactly once, and no fax record and no PDF may be made.
    Glo::Manufac = "NOBODY";
    FAX::FaxYes = fax;
    FAX::ToNumber = "5551234567";
    GLO::EmailReport = !fax;
    GLO::PDFFile = ".\\empty";
    GLO::EmailTo = "buyer@example.com";
    Scripted user("answer Ok");
    ReportRouting routing({true, "Item List", false});
    OutputItemList r(&routing);
    EXPECT_EQ(r.run(), 2);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_EQ(user.count("message \"NOTE...\" [information] \"Nothing to Print.\""), 1)
        << user.transcript();
    EXPECT_EQ(fax_records(), 0);
    EXPECT_FALSE(fs::exists("empty.pdf"));
  }
}

// The server offers no authentication. Without AllowPlainLogin the login is refused because the
// password would travel readable; with it, the mail fails because the server has no authentication
// to use. Neither case may send anything.
TEST_F(RoutingTest, AMailLoginIsUsedOrNothingIsSent) {
  SmtpServer smtp;  // offers no authentication
  make_products(3);
  struct Case {
    const char* login;
    const char* why;
  } cases[] = {
      {"User=reports\nPassword=secret\n", "the password would be sent readable"},
      {"User=reports\nPassword=secret\nAllowPlainLogin=1\n", "offers no authentication"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string marker = "Login " + std::to_string(getpid()) + "-" + std::to_string(++n);
    settings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
             "\nFrom=reports@broker.example\n" + c.login);
    GLO::EmailReport = 1;
    GLO::PDFFile = ".\\login";
    GLO::EmailTo = "buyer@example.com";
    FAX::FaxSubject = marker;
    Scripted user("answer OK");
    ReportRouting routing({true, "Item List", false});
    OutputItemList r(&routing);
    r.run();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_TRUE(user.shows("message \"E-mail Not Sent\"")) << user.transcript();
    EXPECT_TRUE(user.shows(c.why)) << user.transcript();
    EXPECT_FALSE(user.shows(": sent"));
    EXPECT_TRUE(smtp.message_with(marker).empty());
  }
}

// Temporary files go where nobody can send them: names planted beforehand in the temporary
// folder (links to another place, under the names a run would once have taken) are left alone.
TEST_F(RoutingTest, TemporaryFilesAreClaimedExclusively) {
  make_products(12);
  const std::string tmp = fs::absolute("tmp").string();
  fs::create_directories(tmp);
  fs::create_directories("trap");
  const std::string trap = fs::absolute("trap").string();
  // For i from 0 to 4, links named after this process id point into trap, for the pages folder and
  // both temporary PDFs. The run must avoid every one of them and leave trap empty.
  for (int i = 0; i <= 4; ++i) {
    const std::string n = std::to_string(getpid()) + "-" + std::to_string(i);
    fs::create_directory_symlink(trap, tmp + "/tdxpages-" + n);
    fs::create_symlink(trap + "/direct.pdf", tmp + "/tdxdirect-" + n + ".pdf");
    fs::create_symlink(trap + "/print.pdf", tmp + "/tdxprint-" + n + ".pdf");
  }
  const char* old = std::getenv("TMPDIR");
  // The old value is copied at once, because a later setenv may overwrite the storage getenv
  // pointed to.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  struct Case {
    const char* settings;
    const char* script;
  } cases[] = {
      {"", "answer No"},                  // straight to the printer
      {"", "answer Yes\npreview print"},  // pages in a folder, printed from the preview
      {"Copies=2\n", "answer No"},        // pages repeated by the previewer
  };
  for (const Case& c : cases) {
    fs::remove_all("spool");
    settings(c.settings);
    Scripted user(c.script);
    ReportRouting routing;
    ItemList r;
    r.set_routing(&routing);
    EXPECT_EQ(r.run(), 1);
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_TRUE(fs::exists("spool/000001.job")) << c.script;
    EXPECT_TRUE(fs::is_empty(trap)) << c.script;
  }
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  // Only the planted names are left.
  int left = 0;
  // symlink_status looks at each link itself. Without it, the link to trap would count as a
  // directory left behind.
  for (auto& e : fs::directory_iterator(tmp)) left += !fs::is_symlink(e.symlink_status());
  EXPECT_EQ(left, 0);
}

// The run's pages are spooled in its temporary folder and page images are made only for the
// fax server and e-mail: when the run ends nothing of it is left in the temporary folder, and
// only a fax run leaves page files (the fax server's, in its folder).
TEST_F(RoutingTest, OnlyTheFaxServersPageFilesOutliveTheRun) {
  SmtpServer smtp;
  // Every case rebuilds the fax folder and its job file and empties the temporary folder, so both
  // counts cover only that case's run.
  make_products(25);  // three pages
  const std::string tmp = fs::absolute("tmp-left").string();
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  struct Case {
    const char* what;
    uint8_t fax, email, pdf, preview;
    const char* script;
    size_t fax_pages;
  } cases[] = {
      {"fax", 1, 0, 0, 0, "", 3},
      {"fax after a preview", 1, 0, 0, 1, "preview close\nanswer Yes", 3},
      {"e-mail", 0, 1, 0, 0, "", 0},
      {"pdf file", 0, 0, 1, 0, "", 0},
      {"preview", 0, 0, 0, 1, "preview close", 0},
  };
  for (const Case& c : cases) {
    core::ResetGlobals();
    FAX::AFEBase = "F:\\KQXFXSVR";
    fs::remove_all("F/KQXFXSVR");
    fs::create_directories("F/KQXFXSVR");
    fax_server_job_file();
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    settings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
             "\nFrom=reports@broker.example\n");
    FAX::FaxYes = c.fax;
    FAX::ToNumber = "5551234567";
    GLO::EmailReport = c.email;
    GLO::EmailTo = "buyer@example.com";
    GLO::PDFReport = c.pdf;
    GLO::PDFFile = ".\\left";
    Glo::PreviewYes = c.preview;
    Scripted user(c.script);
    ReportRouting routing({true, "Item List", false});
    OutputItemList r(&routing);
    r.run();
    EXPECT_TRUE(user.fe.finish().ok())
        << c.what << user.fe.finish().ToString() << user.transcript();
    EXPECT_EQ(fax_files().size(), c.fax_pages) << c.what;
    if (c.email) EXPECT_TRUE(user.shows(": sent")) << user.transcript();
    std::string left;
    // Every path left behind is listed, so a failure shows exactly what the case leaked.
    for (auto& e : fs::recursive_directory_iterator(tmp)) left += e.path().string() + " ";
    EXPECT_EQ(left, "") << c.what;
  }
  if (old) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  GLO::PDFReport = 0;
}

TEST_F(RoutingTest, TheEmailedPdfSaysWhatItIs) {
  make_products(12);
  COMPANY::rec().COMPANY = "M\xFCller Food Brokers";
  Glo::BID_ID = "B100";
  GLO::EmailReport = 1;
  GLO::PDFFile = ".\\info";
  GLO::EmailTo = "buyer@example.com";
  // SetUp wrote no [Mail] section, so sending fails and the PDF stays in info.pdf.
  Scripted user("answer OK");  // no mail server: the PDF is kept
  ReportRouting routing({true, "Item List", false});
  OutputItemList r(&routing);
  r.run();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  // The company name is cleared before any ASSERT can return early, so it never leaks into later
  // tests.
  COMPANY::rec().COMPANY = "";
  ASSERT_TRUE(fs::exists("info.pdf"));
  const std::string info = run("pdfinfo info.pdf");
  // Looks up a pdfinfo field at the start of a line. A missing field reads as "(none)", so its
  // absence shows plainly in the failure.
  auto field = [&info](const std::string& name) {
    std::smatch m;
    std::regex re("(^|\n)" + name + ": *([^\n]*)");
    return std::regex_search(info, m, re) ? m[2].str() : std::string("(none)");
  };
  EXPECT_EQ(field("Title"), "ItemList") << info;
  // The single high byte written into the company name must come back as a two-byte UTF-8
  // sequence.
  EXPECT_EQ(field("Author"), "M\xC3\xBCller Food Brokers");
  EXPECT_EQ(field("Subject"), "B100");
  EXPECT_EQ(field("Keywords"), "Tendix Report");
  EXPECT_EQ(field("Creator"), "Tendix");
  EXPECT_EQ(field("Producer"), "Tendix Reports");
  // Twelve products at ten a page make two pages.
  EXPECT_EQ(field("Pages"), "2");
  // qpdf must report no syntax or stream errors in the written PDF.
  EXPECT_NE(run("qpdf --check info.pdf").find("No syntax or stream encoding errors"),
            std::string::npos);
}

}  // namespace
}  // namespace tdx::reports
