// The blanket bid report end to end: BLANKETBIDFMTRPTMNU driven by a script on the small bid of
// pricesheet_fixture.h, its pages read back from the previewed PDF with pdftotext, and from the
// fax server's page images for the rules between brands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/blanket_bid.h"
#include "runtime/path/path.h"
#include "runtime/report/wmf.h"
#include "tests/reports/bids/pricesheet_fixture.h"
#include "tests/support/report_kit.h"

extern "C" void BLANKETBIDFMTRPTMNU(void);

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;
using testing::Count;
using testing::Scripted;

class BlanketBidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    testing::write_pricesheet_fixture();
    testing::WriteSettings();
  }
  void TearDown() override { testing::ExpectFilesReleased(); }
  // Runs the window with `actions` after the bid id, previews and returns the pages' lines.
  std::vector<std::string> sheet(const std::string& actions) {
    testing::ExportRun r =
        testing::RunExport(BLANKETBIDFMTRPTMNU,
                           "type Glo:BID_ID B1\n" + actions +
                               "press &Print\noutput preview\npreview close\npress ?Cancel\n",
                           "out/BlanketBidRpt.pdf");
    EXPECT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_TRUE(r.halts.empty()) << r.transcript;
    return r.lines;
  }
};

std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// The line holding `what`, or -1.
int line_of(const std::vector<std::string>& lines, const std::string& what) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(what) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST(BlanketBidFilter, PiecesInOrderWithoutTheTrailingAnd) {
  struct Case {
    const char* brand;
    bool extended;
    const char* text;
  } cases[] = {
      {"", false, "PRO:BID_ID = Glo:BID_ID"},
      {"", true, "PRO:BID_ID = Glo:BID_ID and PRO:ExtTerm"},
      {"ALPHA FOODS", false, "PRO:BID_ID = Glo:BID_ID and PRO:MANUFAC = GLO:Manufac"},
      {"ALPHA FOODS", true,
       "PRO:BID_ID = Glo:BID_ID and PRO:ExtTerm and PRO:MANUFAC = GLO:Manufac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    core::ResetGlobals();
    Glo::Manufac = c.brand;
    Result<std::string> f = BlanketBidFilter(c.extended);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(*f, c.text);
  }
}

TEST_F(BlanketBidTest, SelectionsTitleAndToBlock) {
  struct Case {
    const char* what;
    const char* actions;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {"every line, no addressee",
       "",
       {"Blanket Bid Price Report", "Desc A-1", "Desc A-2", "Desc B-1", "Desc B-2",
        "BROKER AND SONS", "Charlotte, NC 28202"},
       {"Blanket Bid Extension Report", "Gastonia", "9 Dock Rd", "METRO"}},
      {"the distributor's lines and address",
       "type Glo:Distributor \"METRO DIST\"\n",
       {"METRO DIST", "9 Dock Rd", "Gastonia, NC 28052", "Desc A-1", "Desc A-2", "Desc B-2"},
       {"Desc B-1"}},
      {"extension lines only",
       "press \"Extension Information\"\n",
       {"Blanket Bid Extension Report", "Desc A-1", "Desc B-1"},
       {"Blanket Bid Price Report", "Desc A-2", "Desc B-2"}},
      {"one brand",
       "type Glo:Manufac \"BRAVO BRANDS\"\n",
       {"Desc B-1", "Desc B-2", "BRAVO BRANDS"},
       {"Desc A-1", "Desc A-2", "ALPHA FOODS"}},
      {"remarks in the heading",
       "type Glo:Remarks \"Firm through June.\"\ntype Glo:Remarks2 \"Call Pat.\"\n",
       {"Firm through June.", "Call Pat."},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string t = joined(sheet(c.actions));
    for (const char* s : c.shown) EXPECT_GT(Count(t, s), 0) << s << "\n" << t;
    for (const char* s : c.hidden) EXPECT_EQ(Count(t, s), 0) << s << "\n" << t;
  }
}

TEST_F(BlanketBidTest, WithoutDistributorTheToBlockIsEmpty) {
  const std::vector<std::string> lines = sheet("");
  const int to = line_of(lines, "To:");
  ASSERT_GE(to, 0) << joined(lines);
  // "To:" is followed on its line by the company only, and the next two lines hold the
  // company's address without a distributor's before it.
  EXPECT_EQ(lines[to].find("To:") + 0, lines[to].find_first_not_of(' '));
  const std::string after_to = lines[to].substr(lines[to].find("To:") + 3);
  EXPECT_EQ(after_to.find_first_not_of(' '), after_to.find("From:")) << lines[to];
  EXPECT_EQ(lines[to + 1].find_first_not_of(' '), lines[to + 1].find("1 Main St")) << lines[to + 1];
}

TEST_F(BlanketBidTest, LinesInProductCodeOrderWithRequirementsAndComments) {
  const std::vector<std::string> lines = sheet("");
  const std::string t = joined(lines);
  EXPECT_LT(t.find("Desc A-1"), t.find("Desc A-2")) << t;
  EXPECT_LT(t.find("Desc A-2"), t.find("Desc B-1")) << t;
  EXPECT_LT(t.find("Desc B-1"), t.find("Desc B-2")) << t;
  EXPECT_EQ(Count(t, "*** CN Label Required *** *** Grade A ***"), 1) << t;
  // Only the third comment field: an empty first comment line, the text on the second.
  const int third = line_of(lines, "Third only.");
  ASSERT_GT(third, 0) << t;
  EXPECT_NE(lines[third - 1].find("Comments:"), std::string::npos) << t;
  EXPECT_EQ(lines[third].find("Comments:"), std::string::npos) << t;
  EXPECT_EQ(Count(t, "Comments:"), 2) << t;  // A-1's "First line." and A-2's
  EXPECT_EQ(Count(t, "Alternate"), 0) << t;
  EXPECT_EQ(Count(t, "Std one."), 0) << t;
}

TEST_F(BlanketBidTest, BrandWording) {
  core::ResetGlobals();
  GLO::Pellam = 1;
  Scripted user("type Glo:BID_ID B1\npress &Print\noutput preview\npreview close\npress ?Cancel\n");
  BLANKETBIDFMTRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  const std::string t = testing::PdfText("out/BlanketBidRpt.pdf");
  EXPECT_EQ(Count(t, "Brand:"), 2) << t;
  EXPECT_EQ(Count(t, "Brand Ref#"), 4) << t;
  EXPECT_EQ(Count(t, "Manufacturer:"), 0) << t;
  EXPECT_EQ(Count(t, "Mfr.Ref.#"), 0) << t;
}

TEST_F(BlanketBidTest, WindowChecksBeforeAnythingRuns) {
  {
    // The lookup finds no such bid and is cancelled: Print beeps and runs nothing.
    Scripted user("type Glo:BID_ID B9\nlookup cancel\npress &Print\npress ?Cancel\n");
    BLANKETBIDFMTRPTMNU();
    EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
    EXPECT_TRUE(user.shows("beep")) << user.transcript();
    EXPECT_FALSE(user.shows("output dialog")) << user.transcript();
  }
  // A cancelled output choice runs nothing; the window stays for another try.
  Scripted user(
      "type Glo:BID_ID B1\npress &Print\noutput cancel\npress &Print\noutput preview\n"
      "preview close\npress ?Cancel\n");
  BLANKETBIDFMTRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_EQ(user.count("preview \""), 1) << user.transcript();
}

TEST_F(BlanketBidTest, NoCompanyRecordEndsTheRun) {
  testing::write_pricesheet_fixture(false);
  Scripted user("type Glo:BID_ID B1\npress &Print\noutput preview\nanswer OK\npress ?Cancel\n");
  BLANKETBIDFMTRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(
      user.shows("message \"No Company Defaults File\" [none] \"Please go to company "
                 "defaults under the utility menu\""))
      << user.transcript();
  EXPECT_FALSE(user.shows("preview \""));
}

// The page images the fax server gets: per page, from the top, "H" for a brand heading, "D" for
// a detail band's column headings and "L" for a full-width rule in the body.
std::string page_marks(const report::Page& page) {
  std::vector<std::pair<int, char>> marks;
  for (const report::PageItem& it : page.items) {
    if (const auto* t = std::get_if<report::TextRun>(&it)) {
      if (t->text == "Manufacturer:") marks.emplace_back(t->y, 'H');
      if (t->text == "Product Code") marks.emplace_back(t->y, 'D');
    } else if (const auto* l = std::get_if<report::LineItem>(&it)) {
      if (l->y1 > 1156 && l->x2 - l->x1 >= 7000) marks.emplace_back(l->y1, 'L');
    }
  }
  std::stable_sort(marks.begin(), marks.end());
  std::string s;
  for (auto& m : marks) s += m.second;
  return s;
}

TEST_F(BlanketBidTest, FaxPagesCloseEachBrandWithARule) {
  testing::FaxRun r = testing::RunFaxed(
      BLANKETBIDFMTRPTMNU,
      "type Glo:BID_ID B1\npress &Print\noutput fax number=5551234567 name=\"Buyer\"\n"
      "press ?Cancel\n");
  EXPECT_TRUE(r.finished) << r.transcript;
  const std::vector<std::string>& pages = r.pages;
  ASSERT_EQ(pages.size(), 1u);
  Result<report::Page> page = report::read_wmf_file(pages[0]);
  ASSERT_TRUE(page.ok());
  // Brand A's heading, its two lines (a rule above each), its closing rule; the same for B.
  EXPECT_EQ(page_marks(*page), "HLDLDLHLDLDL");
}

}  // namespace
}  // namespace tdx::reports
