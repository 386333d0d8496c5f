// The merchandising format report end to end: MERCHFORMATRPTMNU driven by a script on the small
// bid of pricesheet_fixture.h, its landscape pages read back from the previewed PDF (pdftotext,
// pdfinfo, pdfimages), from the spool printer's job and from the fax server's page images
// (wmf2svg reads them as libwmf does).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/merch_format.h"
#include "runtime/path/path.h"
#include "tests/reports/bids/pricesheet_fixture.h"
#include "tests/support/report_kit.h"
#include "tests/support/smtp_server.h"

// The report window's entry point, declared with C linkage; every test here runs it, either
// directly under a `Scripted` user or through `testing::RunExport` and `testing::RunFaxed`, which
// feed it the script's steps.
extern "C" void MERCHFORMATRPTMNU(void);

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;
using testing::Count;
using testing::RunCommand;
using testing::Scripted;

// Where a previewed run's PDF lands: `form()` reads its text back, pdfinfo and pdfimages inspect
// it, and a cancelled output choice must leave no file here.
constexpr const char* kPdf = "out/MerchFormatRpt.pdf";

class MerchFormatTest : public ::testing::Test {
 protected:
  // Globals are reset before the fixture is written, so `Glo` and `GLO` values set by an earlier
  // test cannot leak in. The fixture is written anew for each test because
  // `NoCompanyRecordEndsTheRun` rewrites it without the company record.
  void SetUp() override {
    core::ResetGlobals();
    testing::write_pricesheet_fixture();
    testing::WriteSettings();
  }
  // Runs after every test, the failing ones included, through `testing::ExpectFilesReleased`.
  void TearDown() override { testing::ExpectFilesReleased(); }
  // Runs the window for METRO DIST with `bid` and `actions`, previews and returns the pages' text.
  std::string form(const std::string& actions, const std::string& bid = "B1") {
    // The distributor is quoted because its name has a space. The caller's `actions` come after
    // both fields are typed and before Print. For example, `form("press \"Extension
    // Information\"\n")` checks the box between typing the distributor and pressing Print. The
    // script then closes the preview and cancels the window so the run ends.
    testing::ExportRun r = testing::RunExport(
        MERCHFORMATRPTMNU,
        "type Glo:BID_ID " + bid + "\ntype Glo:Distributor \"METRO DIST\"\n" + actions +
            "press &Print\noutput preview\npreview close\npress ?Cancel\n",
        kPdf);
    // These are expectations rather than assertions, so the text is still returned and the
    // caller's own checks report alongside a failed run.
    EXPECT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_TRUE(r.halts.empty()) << r.transcript;
    return r.text();
  }
};

// The bid is always compared case-free. Any further pieces follow "AND " (two blanks) joined by "
// and ", in the order minority, branded, product code, division, manufacturer, extension terms.
// Minority "N" adds nothing like an empty value, because only "Y" adds its piece.
TEST(MerchFormatFilter, CaseFreeBidThenThePiecesInOrder) {
  struct Case {
    const char *minority, *brand, *code, *division, *manufac;
    bool extended;
    const char* text;
  } cases[] = {
      {"", "", "", "", "", false, "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID)"},
      {"N", "", "", "", "", false, "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID)"},
      {"Y", "1", "A-1", "DRY", "ALPHA FOODS", true,
       "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID) AND  HEA:MINIOR_BID = 'Y' and SPE:BRANDED and "
       "PRO:PBCODE = Glo:ProdCode and PRO:PROD_DIVISON = Glo:Division and PRO:MANUFAC = "
       "Glo:Manufac and PRO:ExtTerm"},
      {"", "", "", "", "", true, "UPPER(PRO:BID_ID) = UPPER(Glo:BID_ID) AND  PRO:ExtTerm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reset for each case, so a value such as the third case's "DRY" cannot stay in
    // `Glo::Division` for the fourth.
    core::ResetGlobals();
    Glo::Minority = c.minority;
    Glo::Brand = c.brand;
    Glo::ProdCode = c.code;
    Glo::Division = c.division;
    Glo::Manufac = c.manufac;
    // `extended` alone adds "PRO:ExtTerm", always as the last piece, as the fourth case shows with
    // every other value empty.
    Result<std::string> f = MerchFormatFilter(c.extended);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(*f, c.text);
  }
}

// Parts are joined with two blanks, and an empty comment line still counts as a part. So "A", "",
// "C" gives "A" + 2 blanks + "" + 2 blanks + "C", four blanks in all. "First line." followed by
// three empty lines before the brand comments gives eight. The alternate prefix is followed by one
// blank only.
TEST(MerchLineComments, PartsSeparatedByTwoBlanksEvenBetweenBlankLines) {
  struct Case {
    const char* what;
    LineComments in;
    const char* text;
  } cases[] = {
      {"standard comments, one comment line, brand comments",
       {{"Std one.", "Std two."}, "First line.", "", "", "", "Alpha ships weekly.", false},
       "Std one.  Std two.  First line.        Alpha ships weekly."},
      {"comment lines only", {{}, "A", "", "C", "", "", false}, "A    C"},
      {"brand comments alone",
       {{}, "", "", "", "", "Alpha ships weekly.", false},
       "Alpha ships weekly."},
      {"alternate product", {{}, "", "", "", "", "", true}, "*** Alternate Product ***"},
      {"alternate with a comment",
       {{"Std one."}, "", "", "", "D", "", true},
       "*** Alternate Product *** Std one.        D"},
      {"nothing", {{}, "", "", "", "", "", false}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `clip` is applied before comparing, and the expected texts carry no trailing blanks from the
    // empty parts at the end.
    EXPECT_EQ(clip(MerchLineComments(c.in)), c.text);
  }
}

// Each case is a full previewed run: every `shown` string must appear at least once and every
// `hidden` one never. Checking "Extension Information" swaps the bid form for the extension form
// and keeps only the lines with extension terms. Here that is A-1, with award number AW-9.
TEST_F(MerchFormatTest, SelectionsOfOneDistributorsLines) {
  struct Case {
    const char* what;
    const char* bid;
    const char* actions;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {"bid id in lower case",
       "b1",
       "",
       {"Merchandising Bid Form", "Desc A-1", "Desc A-2", "Desc B-2", "MET-001", "CITY SCHOOLS",
        "9 Dock Rd", "Gastonia, NC 28052", "BROKER AND SONS", "Charlotte, NC"},
       {"Desc B-1", "Extension Information", "Merchandising Extension Form"}},
      {"extension information",
       "B1",
       "press \"Extension Information\"\n",
       {"Merchandising Extension Form", "Desc A-1", "Extension Information", "AW-9"},
       {"Desc A-2", "Desc B-2", "AW-4", "Merchandising Bid Form"}},
      {"branded lines",
       "B1",
       "press \"Include Brand Info\"\n",
       {"Desc A-1"},
       {"Desc A-2", "Desc B-2"}},
      {"brand",
       "B1",
       "type Glo:Manufac \"BRAVO BRANDS\"\n",
       {"Desc B-2"},
       {"Desc A-1", "Desc A-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string t = form(c.actions, c.bid);
    for (const char* s : c.shown) EXPECT_GT(Count(t, s), 0) << s << "\n" << t;
    for (const char* s : c.hidden) EXPECT_EQ(Count(t, s), 0) << s << "\n" << t;
    // Bid B2's line of A-1 never shows.
    EXPECT_LE(Count(t, "Desc A-1"), 1) << t;
  }
}

TEST_F(MerchFormatTest, LowerCaseBidIdSelectsTheUpperCaseBid) {
  // The window's lookup would put the stored spelling back; the report itself matches any case.
  Scripted user("preview close\n");
  Glo::BID_ID = "b1";
  Glo::Distributor = "METRO DIST";
  // The run goes to the preview, and the script's single step closes it; the PDF left at `kPdf` is
  // read back below.
  Glo::PreviewYes = 1;
  RunMerchFormat(0);
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  const std::string t = testing::PdfText(kPdf);
  for (const char* s : {"Desc A-1", "Desc A-2", "Desc B-2", "B1"}) EXPECT_GT(Count(t, s), 0) << s;
  EXPECT_EQ(Count(t, "Desc A-1"), 1) << t;  // not bid B2's
}

TEST_F(MerchFormatTest, CommentsInTheirSequenceAndTheAlternatePrefix) {
  const std::string t = form("");
  // Whitespace runs are collapsed to one blank, so the check ignores both the two-blank separators
  // and where the page wraps. For example, "First line.        Alpha" becomes "First line. Alpha".
  std::string flat = std::regex_replace(t, std::regex("\\s+"), " ");
  EXPECT_NE(flat.find("Std one. Std two. First line. Alpha ships weekly."), std::string::npos) << t;
  EXPECT_NE(flat.find("Third only. Alpha ships weekly."), std::string::npos) << t;
  EXPECT_EQ(Count(t, "*** Alternate Product ***"), 1) << t;
  // The item code only where METRO DIST has one.
  EXPECT_EQ(Count(t, "MET-001"), 1) << t;
}

// With no distributor typed, Print only beeps and the output dialog never opens; the script then
// cancels the window.
TEST_F(MerchFormatTest, DistributorIsRequired) {
  Scripted user("type Glo:BID_ID B1\npress &Print\npress ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(user.shows("beep")) << user.transcript();
  EXPECT_FALSE(user.shows("output dialog")) << user.transcript();
}

// Choosing cancel in the output dialog must start no report: no "Generating Report" step and no
// PDF at `kPdf`.
TEST_F(MerchFormatTest, CancelledOutputChoiceRunsNothing) {
  Scripted user(
      "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\noutput cancel\n"
      "press ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_FALSE(user.shows("Generating Report")) << user.transcript();
  EXPECT_FALSE(fs::exists(kPdf));
}

TEST_F(MerchFormatTest, BrandWording) {
  // With `Pellam` set to 1, the manufacturer wording gives way to brand wording in the column
  // headings.
  GLO::Pellam = 1;
  const std::string t = form("");
  EXPECT_EQ(Count(t, "Mfg."), 0) << t;
  EXPECT_EQ(Count(t, "Mfr.Ref#"), 0) << t;
  EXPECT_EQ(Count(t, "Brand Ref#"), 1) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Brand +FOB"))) << t;  // "Mfg." column heading
}

// The fixture is rewritten without the company record. The run then shows its message, the
// script's "answer OK" dismisses it, and no preview opens.
TEST_F(MerchFormatTest, NoCompanyRecordEndsTheRun) {
  testing::write_pricesheet_fixture(false);
  Scripted user(
      "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\n"
      "output preview\nanswer OK\npress ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(
      user.shows("message \"Company Defaults Not Found\" [none] \"Please set company "
                 "defaults under Utility Menu\""))
      << user.transcript();
  EXPECT_FALSE(user.shows("preview \""));
}

// The images pdfimages lists: one line per image after the two heading lines.
std::vector<std::string> pdf_images(const std::string& pdf) {
  std::vector<std::string> rows;
  std::string out = RunCommand("pdfimages -list " + pdf);
  size_t at = 0;
  // The line counter counts blank lines too, so exactly the first two lines are skipped. A last
  // line without a newline is still taken, because `end` falls back to `out.size()`. For example,
  // "h1\nh2\nrow\n" gives {"row"}, and after the final newline `at` reaches `out.size()` and the
  // loop stops.
  for (int line = 0; at < out.size(); ++line) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    if (line >= 2 && end > at) rows.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// The "Signature:" label prints whether or not the signature file exists. Only the image differs:
// one 40×12 image on page 1 when the file is there, none otherwise. 792 x 612 points is a
// landscape letter page, 11 by 8.5 inches at 72 points per inch.
TEST_F(MerchFormatTest, LandscapePdfWithOrWithoutTheSignature) {
  for (bool signature : {true, false}) {
    SCOPED_TRACE(signature ? "signature" : "no signature file");
    if (signature) {
      testing::write_test_bmp(kSignatureFile, 40, 12);
    } else {
      fs::remove(kSignatureFile);
    }
    const std::string t = form("");
    EXPECT_GT(Count(t, "Signature:"), 0) << t;
    const std::string info = RunCommand(std::string("pdfinfo ") + kPdf);
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +792 x 612 pts"))) << info;
    const std::vector<std::string> images = pdf_images(kPdf);
    if (signature) {
      ASSERT_EQ(images.size(), 1u) << RunCommand(std::string("pdfimages -list ") + kPdf);
      EXPECT_TRUE(std::regex_search(images[0], std::regex("^ +1 +0 +image +40 +12 "))) << images[0];
    } else {
      EXPECT_TRUE(images.empty()) << RunCommand(std::string("pdfimages -list ") + kPdf);
    }
  }
}

// The file name is given without an extension, and the PDF is then looked for as merch.pdf in the
// current folder.
TEST_F(MerchFormatTest, PdfFileIsLandscape) {
  Scripted user(
      "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\n"
      "output pdf file=.\\merch\npress ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  const std::string info = RunCommand("pdfinfo merch.pdf");
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +792 x 612 pts"))) << info;
  EXPECT_GT(Count(testing::PdfText("merch.pdf"), "Desc A-1"), 0);
}

// The spooled job's description must say landscape, and the PDF spooled with it must have
// landscape page size.
TEST_F(MerchFormatTest, PrintedAsALandscapeJob) {
  testing::write_test_bmp(kSignatureFile);
  Scripted user(
      "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\noutput print\n"
      "press ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_NE(RunCommand("cat spool/000001.job").find("orientation=landscape\n"), std::string::npos)
      << user.transcript();
  EXPECT_NE(RunCommand("pdfinfo spool/000001.pdf").find("792 x 612 pts"), std::string::npos);
}

// Landscape is checked twice: by the LANDSCAPE field of the fax server's job record with FAXID 1,
// and by the drawn page itself.
TEST_F(MerchFormatTest, FaxPageImagesAreLandscapeWithTheSignature) {
  testing::write_test_bmp(kSignatureFile);
  testing::FaxRun r =
      testing::RunFaxed(MERCHFORMATRPTMNU,
                        "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\n"
                        "output fax number=5551234567 name=\"Buyer\"\npress ?Cancel\n");
  EXPECT_TRUE(r.finished) << r.transcript;
  const std::vector<std::string>& pages = r.pages;
  ASSERT_EQ(pages.size(), 1u) << r.transcript;
  data::RecordFile<FAX::Record> f(FAX::Decl());
  f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
  ASSERT_TRUE(f.open().ok());
  f.rec().FAXID = 1;
  ASSERT_TRUE(f.get(FAX::BY_FAXID).ok());
  EXPECT_EQ(f.rec().LANDSCAPE, 1);
  // libwmf reads the page: wider than tall, with the signature bitmap on it.
  const std::string svg = RunCommand("wmf2svg " + pages[0]);
  std::smatch m;
  // The first width and height attributes are captured in that order; the page is landscape when
  // the first is larger.
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9.]+)\"[^>]*height=\"([0-9.]+)\"")))
      << svg.substr(0, 600);
  EXPECT_GT(std::stod(m[1]), std::stod(m[2])) << m[0];
  EXPECT_NE(svg.find("<image"), std::string::npos) << svg.substr(0, 2000);
}

TEST_F(MerchFormatTest, EmailedPdfIsLandscapeWithTheSignature) {
  testing::write_test_bmp(kSignatureFile);
  // The mail settings point at this local SMTP server's port. The marker carries the process id so
  // `message_with` picks this run's message, and the attached PDF must be landscape with exactly
  // one image, the signature.
  tdx::testing::SmtpServer smtp;
  testing::WriteSettings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
                         "\nFrom=forms@broker.example\n");
  const std::string marker = "Merch B1 " + std::to_string(getpid());
  Scripted user(
      "type Glo:BID_ID B1\ntype Glo:Distributor \"METRO DIST\"\npress &Print\n"
      "output email to=buyer@example.com file=.\\merch name=\"Jo Buyer\" subject=\"" +
      marker + "\"\npress ?Cancel\n");
  MERCHFORMATRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  const std::string msg = smtp.message_with(marker);
  ASSERT_FALSE(msg.empty()) << "no message arrived\n" << user.transcript();
  ASSERT_TRUE(tdx::testing::SmtpServer::save_pdf_attachment(msg, "got.pdf"));
  const std::string info = RunCommand("pdfinfo got.pdf");
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +792 x 612 pts"))) << info;
  EXPECT_EQ(pdf_images("got.pdf").size(), 1u);
}

}  // namespace
}  // namespace tdx::reports
