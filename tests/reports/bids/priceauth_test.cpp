// The price authorization end to end: MFRPRICEAUTHRPTMNU driven by a script on the small bid of
// priceauth_fixture.h, its pages read back from the previewed PDF with pdftotext; a fax run
// through the fax server's job file and an e-mail run through a real SMTP server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/price_auth.h"
#include "runtime/path/path.h"
#include "runtime/report/render.h"
#include "tests/reports/bids/priceauth_fixture.h"
#include "tests/support/report_kit.h"
#include "tests/support/smtp_server.h"

extern "C" void MFRPRICEAUTHRPTMNU(void);

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;
using testing::Count;
using testing::PdfText;
using testing::Scripted;

constexpr const char* kPdf = "out/MfrPriceAuthRpt.pdf";

bool has(const std::string& text, const std::string& what) { return Count(text, what) > 0; }

// Where `what` first occurs at or after `from`; npos-safe for ordering checks.
size_t at(const std::string& text, const std::string& what, size_t from = 0) {
  return text.find(what, from);
}

// The pages of a PDF's text, one string a page.
std::vector<std::string> pages_of(const std::string& text) {
  std::vector<std::string> pages;
  std::stringstream in(text);
  for (std::string page; std::getline(in, page, '\f');)
    if (page.find_first_not_of(" \t\r\n") != std::string::npos) pages.push_back(page);
  return pages;
}

class PriceAuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    testing::write_price_auth_fixture();
    testing::WriteSettings("");
  }
  void TearDown() override { testing::ExpectFilesReleased(); }
  // Runs the window with `actions` before Print, previews and returns the pages' text.
  std::string authorization(const std::string& actions, const std::string& pdf = kPdf) {
    testing::ExportRun r =
        testing::RunExport(MFRPRICEAUTHRPTMNU,
                           "type Glo:BID_ID P1\n" + actions +
                               "press &Print\noutput preview\npreview close\npress ?Cancel\n",
                           pdf);
    EXPECT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_TRUE(r.halts.empty()) << r.transcript;
    transcript = r.transcript;
    return r.text();
  }
  std::string transcript;
};

TEST(PriceAuthSelection, FilterAndTitle) {
  struct Case {
    const char *brand, *minority;
    bool extended;
    const char* filter;
  } cases[] = {
      {"", "", false, "PRO:BID_ID = GLO:Bid_ID"},
      // Only 'Y' asks for minority bids ("N" is what the unchecked box leaves).
      {"", "N", true, "PRO:BID_ID = GLO:Bid_ID and PRO:ExtTerm"},
      {"ALPHA FOODS", "Y", false,
       "PRO:BID_ID = GLO:Bid_ID and PRO:MANUFAC = Glo:Manufac and HEA:MINIOR_BID = 'Y'"},
  };
  for (const Case& c : cases) {
    core::ResetGlobals();
    Glo::Manufac = c.brand;
    Glo::Minority = c.minority;
    auto f = PriceAuthFilter(c.extended);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(*f, c.filter);
  }
  EXPECT_EQ(PriceAuthTitle(true, true, true), "Bid Price/Extension with History");
  EXPECT_EQ(PriceAuthTitle(true, false, false), "Bid Price/Authorization");
  EXPECT_EQ(PriceAuthTitle(false, true, false), "Request for Bid Price/Authorization with History");
  EXPECT_EQ(PriceAuthTitle(false, false, true), "Request for Bid Price/Extension");
}

TEST_F(PriceAuthTest, TwoBrandsEachWithLinesDistributorsAndSignature) {
  std::string t = authorization("press Brand\n");
  // Heading A, A's lines, A's distributors and signature, heading B, B's line and signature.
  const size_t alpha = at(t, "To: ALPHA FOODS"), bravo = at(t, "To: BRAVO BRANDS");
  ASSERT_NE(alpha, std::string::npos) << t;
  ASSERT_NE(bravo, std::string::npos) << t;
  const size_t list = at(t, "Distributors To Be Quoted:");
  const size_t sign1 = at(t, "Signature For Authorization:");
  const size_t sign2 = at(t, "Signature For Authorization:", sign1 + 1);
  EXPECT_LT(alpha, at(t, "Desc A-1"));
  EXPECT_LT(at(t, "Desc A-2"), list);
  EXPECT_LT(list, sign1);
  EXPECT_LT(sign1, bravo);
  EXPECT_LT(bravo, at(t, "Desc B-1"));
  EXPECT_LT(at(t, "Desc B-1"), sign2);
  EXPECT_NE(sign2, std::string::npos) << t;
  // BRAVO quoted by nobody: no second list, but its signature.
  EXPECT_EQ(Count(t, "Distributors To Be Quoted:"), 1) << t;
  EXPECT_EQ(Count(t, "Signature For Authorization:"), 2);
  // METRO on both lines listed once, before VALLEY, with ALPHA's id for it; VALLEY without one.
  EXPECT_EQ(Count(t, "METRO DIST"), 1) << t;
  EXPECT_EQ(Count(t, "VALLEY DIST"), 1) << t;
  EXPECT_TRUE(has(t, "(M-77) METRO DIST")) << t;
  EXPECT_FALSE(has(t, ") VALLEY DIST")) << t;
  EXPECT_LT(at(t, "METRO DIST"), at(t, "VALLEY DIST"));
  // Addressed to the brand with its address and first contact; broker's letterhead.
  EXPECT_TRUE(has(t, "10 Alpha Way"));
  EXPECT_TRUE(has(t, "Hickory, NC 28601"));
  EXPECT_TRUE(has(t, "Al Alpha"));
  EXPECT_TRUE(has(t, "Bo Bravo"));
  EXPECT_FALSE(has(t, "SAM SELLER"));
  EXPECT_TRUE(has(t, "BROKER AND SONS"));
  EXPECT_TRUE(has(t, "Charlotte, NC 28202"));
  EXPECT_TRUE(std::regex_search(t, std::regex("Palletize: +YES"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Manufacturer Bid#:"))) << t;
  EXPECT_FALSE(has(t, "Brand:"));
  // Title; requirement and approved brands left-aligned; UPC only where there is one.
  EXPECT_TRUE(has(t, "Request for Bid Price/Authorization")) << t;
  EXPECT_TRUE(has(t, "*** CN Label Required ***"));
  EXPECT_TRUE(has(t, "*** Approved Brands: ALPHA or equal ***"));
  EXPECT_EQ(Count(t, "UPC"), 1) << t;
  EXPECT_TRUE(has(t, "012345678905"));
  // ALPHA's comments are labelled, BRAVO's heading has none.
  EXPECT_EQ(Count(t, "Mfr Comments:"), 1) << t;
  EXPECT_TRUE(has(t, "Alpha ships weekly."));
  // No extension, no history asked for.
  EXPECT_FALSE(has(t, "Extension Information"));
  EXPECT_FALSE(has(t, "Won by:"));
  EXPECT_FALSE(has(t, "Mfr. Award"));
}

TEST_F(PriceAuthTest, BrandWordingAddressesTheSalesRepresentative) {
  GLO::Pellam = 1;
  std::string t = authorization("expect ?BrandPrompt Brand:\n");
  EXPECT_TRUE(has(t, "To: SAM SELLER")) << t;
  EXPECT_TRUE(has(t, "5 Rep Road"));
  EXPECT_TRUE(has(t, "Gastonia, NC 28052"));
  EXPECT_TRUE(has(t, "Sam Desk"));
  EXPECT_TRUE(std::regex_search(t, std::regex("Brand: +ALPHA FOODS"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Brand: +BRAVO BRANDS"))) << t;
  EXPECT_FALSE(has(t, "Al Alpha"));
  EXPECT_TRUE(has(t, "Brand Bid#"));
  EXPECT_TRUE(has(t, "Brand Ref#"));
  EXPECT_FALSE(has(t, "Manufacturer"));
  EXPECT_TRUE(has(t, "Bid Price/Authorization"));
  EXPECT_FALSE(has(t, "Request for"));
}

TEST_F(PriceAuthTest, AwardLineOnlyWithExtensionAndAnAwardNumber) {
  struct Case {
    const char* actions;
    int award_lines;
    bool extension;
  } cases[] = {
      {"", 0, false}, {"press \"Extension Information\"\n", 1, true},  // A-1 has AW-1, B-1 none
  };
  for (const Case& c : cases) {
    std::string t = authorization(c.actions);
    EXPECT_EQ(Count(t, "Mfr. Award #: AW-1"), c.award_lines) << c.actions << t;
    EXPECT_EQ(has(t, "Extension Information"), c.extension) << t;
    EXPECT_EQ(has(t, "44.44"), c.extension);
    // Extension pricing keeps only lines that have it.
    EXPECT_EQ(has(t, "Desc A-2"), !c.extension);
    EXPECT_EQ(has(t, "Request for Bid Price/Extension"), c.extension) << t;
  }
}

// A-2's product is discontinued ('Y'); A-1 and B-1 carry 'N', as products transferred from the
// back office do: a flag that is there but not 'Y' neither drops the line nor marks it.
TEST_F(PriceAuthTest, DiscontinuedProductsOnlyOnRequestAndOnlyTheyMarked) {
  ASSERT_TRUE(PRODUCT::file.open().ok());
  PRODUCT::file.clear();
  PRODUCT::rec().MANUFAC = "ALPHA FOODS";
  PRODUCT::rec().PROD_CODE = "A-2";
  ASSERT_TRUE(PRODUCT::file.get(PRD::BY_MAN_PRO).ok());
  PRODUCT::rec().DISCONTINUED = "Y";
  ASSERT_TRUE(PRODUCT::file.put().ok());
  PRODUCT::file.close();
  struct Case {
    const char* actions;
    bool a2;
    int marks;
  } cases[] = {
      {"", false, 0},
      {"press \"Print *** Discontinued **\"\n", true, 1},
  };
  for (const Case& c : cases) {
    std::string t = authorization(c.actions);
    EXPECT_EQ(has(t, "Desc A-2"), c.a2) << c.actions << t;
    EXPECT_EQ(Count(t, "**Discontinued**"), c.marks) << c.actions << t;
    EXPECT_TRUE(has(t, "Desc A-1"));
    EXPECT_TRUE(has(t, "Desc B-1"));
    // The mark belongs to A-2's block: after its line number, before the next line's.
    if (c.marks == 1) {
      auto item = [&t](const char* n) {
        std::smatch m;
        const std::regex re(std::string("Spec\\. Line Item # +") + n + "\\b");
        return std::regex_search(t, m, re) ? static_cast<size_t>(m.position()) : std::string::npos;
      };
      const size_t mark = at(t, "**Discontinued**");
      EXPECT_LT(item("2"), mark) << t;
      EXPECT_LT(mark, item("3")) << t;
    }
  }
}

TEST_F(PriceAuthTest, CommentsLabelOnTheFirstCommentsBandOnly) {
  std::string t = authorization("");
  EXPECT_TRUE(has(t, "Price firm."));
  EXPECT_TRUE(has(t, "Samples due."));
  // "Comments:" counted without the brand heading's "Mfr Comments:".
  EXPECT_EQ(Count(t, "Comments:") - Count(t, "Mfr Comments:"), 1) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Comments: +Price firm\\."))) << t;
}

TEST_F(PriceAuthTest, CompetitorNotesOnlyWithPrintCompComments) {
  struct Case {
    const char* actions;
    bool notes;
  } cases[] = {
      {"press \"Print Bid History\"\n", false},
      {"press \"Print Bid History\"\npress \"Print Comp Comments\"\n", true},
  };
  for (const Case& c : cases) {
    std::string t = authorization(c.actions);
    EXPECT_TRUE(std::regex_search(t, std::regex("Won by: *ACME COMP +AC-55 +555 +35\\.90 CS")))
        << t;
    EXPECT_EQ(has(t, "Competitor Notes:"), c.notes) << c.actions << t;
    EXPECT_EQ(has(t, "Acme won on price."), c.notes);
    // With history the award number shows beside the line that has one.
    EXPECT_TRUE(std::regex_search(t, std::regex("Mfr. Award#: +AW-1"))) << t;
    EXPECT_TRUE(has(t, "Request for Bid Price/Authorization with History"));
  }
  // Unchecking the history hides and clears "Print Comp Comments".
  Scripted user(
      "type Glo:BID_ID P1\npress \"Print Bid History\"\npress \"Print Comp Comments\"\n"
      "press \"Print Bid History\"\npress \"Print Comp Comments\"\n");
  MFRPRICEAUTHRPTMNU();
  EXPECT_FALSE(user.fe.finish().ok()) << "the box is hidden again:\n" << user.transcript();
}

TEST_F(PriceAuthTest, ProductBreaksKeepABlockOnOnePage) {
  // Fourteen more BRAVO lines, each with a requirement, comments and last year's winner with
  // notes: blocks over a third of a page tall, so some block reaches a page's end.
  ASSERT_TRUE(PRODBID::file.open().ok());
  ASSERT_TRUE(SPECSBID::file.open().ok());
  for (int i = 0; i < 14; ++i) {
    const std::string line = std::to_string(10 + i);
    testing::add_offer({20 + i, "P1", line.c_str(), "BRAVO BRANDS", "B-1"});
    PRODBID::rec().COMMENTS = "Block " + line + " first comment line.";
    PRODBID::rec().COMMENTS4 = "Block " + line + " ends here.";
    testing::add(PRODBID::file);
    testing::add_spec("P1", line.c_str(), "Bulk item with a long specification text", 40 + i);
    SPECSBID::rec().USDA = "Y";
    SPECSBID::rec().HIST_BID_ID = "Q0";
    SPECSBID::rec().HIST_LINE_NUM = "1";
    testing::add(SPECSBID::file);
  }
  PRODBID::file.close();
  SPECSBID::file.close();
  // A page split inside a block: its line number and its last comment on different pages.
  auto split_blocks = [](const std::string& text) {
    static const std::regex item("Spec\\. Line Item # +(\\d+)");
    int split = 0;
    for (const std::string& page : pages_of(text)) {
      for (auto it = std::sregex_iterator(page.begin(), page.end(), item);
           it != std::sregex_iterator(); ++it) {
        const std::string n = (*it)[1];
        if (std::stoi(n) >= 10 && !has(page, "Block " + n + " ends here.")) ++split;
      }
    }
    return split;
  };
  const std::string history = "press \"Print Bid History\"\npress \"Print Comp Comments\"\n";
  std::string loose = authorization(history);
  ASSERT_GT(pages_of(loose).size(), 2u);
  EXPECT_GT(split_blocks(loose), 0) << "the fixture does not reach a page's end:\n" << loose;
  std::string kept =
      authorization(history + "press \"Product Breaks\"\n", "out/MfrPriceAuthRpt-2.pdf");
  EXPECT_EQ(split_blocks(kept), 0) << kept;
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(Count(kept, "Block " + std::to_string(10 + i) + " ends here."), 1);
}

TEST_F(PriceAuthTest, DistributorThatQuotedNothingEndsTheRunSilently) {
  Scripted user(
      "type Glo:BID_ID P1\ntype Glo:Distributor \"IDLE DIST\"\npress &Print\noutput preview\n"
      "press ?Cancel\n");
  MFRPRICEAUTHRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_FALSE(user.shows("message")) << user.transcript();
  EXPECT_FALSE(user.shows("preview \"")) << user.transcript();
  EXPECT_FALSE(user.shows("Generating Report")) << user.transcript();
  EXPECT_FALSE(fs::exists(kPdf));
  // A distributor that did quote: the whole bid, not only its lines.
  std::string t = authorization("type Glo:Distributor \"METRO DIST\"\n");
  EXPECT_TRUE(has(t, "Desc B-1")) << t;
}

TEST_F(PriceAuthTest, NoCompanyRecordGivesItsMessage) {
  testing::write_price_auth_fixture(false);
  Scripted user("type Glo:BID_ID P1\npress &Print\noutput preview\nanswer OK\npress ?Cancel\n");
  MFRPRICEAUTHRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(
      user.shows("message \"No Company Defaults File\" [none] \"Please go to company "
                 "defaults under the utility menu\""))
      << user.transcript();
  EXPECT_FALSE(user.shows("preview \""));
}

TEST_F(PriceAuthTest, WindowRules) {
  // Hidden until history is asked for, or without an alternate company: pressing them fails.
  for (const char* box :
       {"\"Del && FOB History\"", "\"Print Comp Comments\"", "\"Use Alternate Company Info\""}) {
    Scripted user(std::string("press ") + box + "\n");
    MFRPRICEAUTHRPTMNU();
    EXPECT_FALSE(user.fe.finish().ok()) << box;
  }
  // A cancelled output choice puts the focus on Bid ID and runs nothing.
  {
    Scripted user("type Glo:BID_ID P1\npress &Print\noutput cancel\npress ?Cancel\n");
    MFRPRICEAUTHRPTMNU();
    EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
    EXPECT_FALSE(user.shows("Generating Report")) << user.transcript();
  }
  // Brand wording of the window; the alternate company.
  testing::WriteSettings("[Alternate]\nCompany=ALTERNATE BROKERS\nCity=Raleigh\nState=NC\n");
  GLO::Pellam = 1;
  std::string t = authorization("press \"Use Alternate Company Info\"\n");
  EXPECT_TRUE(has(transcript, "window \"Brand Price Authorizations Report\"")) << transcript;
  EXPECT_TRUE(has(t, "ALTERNATE BROKERS")) << t;
  EXPECT_FALSE(has(t, "BROKER AND SONS"));
}

// ---- fax and e-mail ------------------------------------------------------------------------

TEST_F(PriceAuthTest, FaxRunLeavesPagesAndACompleteJob) {
  fs::create_directories("F/KQXFXSVR");
  set_drive_root('F', fs::absolute("F").string());
  FAX::AFEBase = "F:\\KQXFXSVR";
  {
    data::RecordFile<FAX::Record> server(FAX::Decl());  // the fax server's job file
    server.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    ASSERT_TRUE(server.create().ok());
  }
  Scripted user(
      "type Glo:BID_ID P1\npress &Print\noutput fax number=5551234567 name=\"Alpha Foods\"\n"
      "press ?Cancel\n");
  MFRPRICEAUTHRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  set_drive_root('F', "");
  std::vector<std::string> pages;
  for (auto& e : fs::directory_iterator("F/KQXFXSVR"))
    if (e.path().extension() == ".WMF") pages.push_back(e.path().string());
  std::sort(pages.begin(), pages.end());
  ASSERT_FALSE(pages.empty());
  data::RecordFile<FAX::Record> f(FAX::Decl());
  f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
  ASSERT_TRUE(f.open().ok());
  f.rec().FAXID = 1;
  ASSERT_TRUE(f.get(FAX::BY_FAXID).ok());
  EXPECT_EQ(f.rec().STATUS, 2);
  EXPECT_EQ(f.rec().PAGES, static_cast<int>(pages.size()));
  EXPECT_EQ(f.rec().SUBJECT.view(), "BID # P1");
  ASSERT_TRUE(report::page_images_to_pdf(pages, "fax.pdf").ok());
  std::string t = PdfText("fax.pdf");
  EXPECT_EQ(Count(t, "Signature For Authorization:"), 2) << t;
  EXPECT_TRUE(has(t, "(M-77) METRO DIST"));
}

using tdx::testing::SmtpServer;

TEST_F(PriceAuthTest, EmailRunSendsTheAuthorizationAsPdf) {
  SmtpServer smtp;
  testing::WriteSettings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
                         "\nFrom=quotes@broker.example\n");
  const std::string marker =
      "Authorization P1 " + std::to_string(getpid()) + "-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  Scripted user(
      "type Glo:BID_ID P1\npress &Print\noutput email to=alpha@example.com "
      "file=.\\p1auth name=\"Al Alpha\" subject=\"" +
      marker + "\"\npress ?Cancel\n");
  MFRPRICEAUTHRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(user.shows(": sent")) << user.transcript();
  std::string msg = smtp.message_with(marker);
  ASSERT_FALSE(msg.empty()) << "no message arrived";
  ASSERT_TRUE(SmtpServer::save_pdf_attachment(msg, "got.pdf"));
  std::string t = PdfText("got.pdf");
  EXPECT_TRUE(has(t, "To: ALPHA FOODS")) << t;
  EXPECT_EQ(Count(t, "Signature For Authorization:"), 2) << t;
}

}  // namespace
}  // namespace tdx::reports
