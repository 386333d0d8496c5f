// The extended product description letter (EXTPRODDESCLETTERMNU) and its Mark Products window
// end to end over the data set of letters_fixture.h: marks made in the list (or left by an
// earlier visit), the letter previewed and read back with pdftotext.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "reports/letters/ext_prod_letter.h"
#include "tests/reports/letters/letters_fixture.h"

namespace tdx::reports::letters {
namespace {

using namespace testing;

constexpr const char* kPdf = "out/ExtProdDescLetter.pdf";

class ExtLetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    write_fixture();
    WriteSettings();
  }
  void TearDown() override { ExpectFilesReleased(); }
};

// The line of the pages holding `what`, -1 when none.
int LineOf(const LetterRun& r, const std::string& what) {
  for (size_t i = 0; i < r.lines.size(); ++i)
    if (r.lines[i].find(what) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST_F(ExtLetterTest, TheLetterPrintsExactlyTheMarkedProductsInCodeOrder) {
  struct Mark {
    const char* code;
    const char* brand;
  };
  struct Case {
    const char* what;
    std::vector<Mark> marked;          // left by an earlier visit to Mark Products
    const char* mark_products;         // actions in the Mark Products window ("" for no visit)
    const char* count;                 // "Products Marked:" before Print
    std::vector<const char*> printed;  // in this order on the page
    std::vector<const char*> not_printed;
  };
  const Case cases[] = {
      {"no marks: the letter alone",
       {},
       "",
       "0",
       {"COUNTY JAIL", "5 JAIL RD", "SHELBY, NC 28150", "Please find our products."},
       {"Re:", "APPLE SLICES"}},
      {"Mark / UnMark twice on one row leaves it unmarked",
       {},
       "press \"&Mark / UnMark\"\npress \"&Mark / UnMark\"\n",
       "0",
       {"Please find our products."},
       {"Re:"}},
      {"marking one brand's P100 prints that one only",
       {},
       "scroll ?List bottom\npress \"&Mark / UnMark\"\n",
       "1",
       {"Please find our products.", "FISH STICK", "ZETA FISH STICKS"},
       {"BEEF PATTY"}},
      {"ascending product code whatever the order of marking",
       {{"P100", "ACME FOODS"}, {"M900", "ACME FOODS"}, {"A050", "ACME FOODS"}},
       "",
       "3",
       {"APPLE SLICES", "APPLES IN JUICE", "MILK 1 PCT", "BEEF PATTY"},
       {"FISH STICK"}},
      {"a marked product no longer on file is left out silently",
       {{"GONE", "ACME FOODS"}, {"A050", "ACME FOODS"}},
       "",
       "2",
       {"APPLE SLICES"},
       {"GONE"}},
      {"double click marks too", {}, "dblclick ?List 1\n", "1", {"APPLE SLICES"}, {"MILK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::QProdMark.free();
    for (const Mark& m : c.marked) core::QProdMark.mark(m.code, m.brand);
    std::string script = "expect ?RECMARKED " + std::to_string(c.marked.size()) + "\n";
    if (*c.mark_products)
      script += std::string("press \"&Mark Products\"\n") + c.mark_products + "press Close\n";
    script +=
        std::string("expect ?RECMARKED ") + c.count + "\npress &Print\nanswer Yes\npreview close\n";
    LetterRun r = RunLetter(EXTPRODDESCLETTERMNU, script, kPdf);
    ASSERT_TRUE(r.status.ok()) << r.transcript;
    EXPECT_TRUE(r.halts.empty());
    EXPECT_EQ(core::GlobalResponse, 1);
    int previous = -1;
    for (const char* p : c.printed) {
      const int at = LineOf(r, p);
      EXPECT_GT(at, previous) << p << "\n" << r.text();
      previous = at;
    }
    for (const char* p : c.not_printed) EXPECT_EQ(LineOf(r, p), -1) << p << "\n" << r.text();
  }
  // The letter itself was not changed by any of this.
  EXPECT_GT(
      Count(
          Exported("EXTPRLTR"),
          R"("EXT:AGENCY":"COUNTY JAIL","EXT:LETTER":"Please find our products.","_fill":"51515151515151515151515151515151")"),
      0)
      << Exported("EXTPRLTR");
}

TEST_F(ExtLetterTest, TheExtendedDescriptionIsCutIntoEightLinesOfSeventy) {
  core::QProdMark.mark("P100", "ACME FOODS");
  LetterRun r = RunLetter(EXTPRODDESCLETTERMNU, "press &Print\nanswer Yes\npreview close\n", kPdf);
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  const int re = LineOf(r, "Re:");
  ASSERT_GE(re, 0) << r.text();
  EXPECT_NE(r.lines[static_cast<size_t>(re)].find("ACME FOODS"), std::string::npos);
  EXPECT_NE(r.lines[static_cast<size_t>(re)].find("P100"), std::string::npos);
  const int first = LineOf(r, "BEEF......");
  const int second = LineOf(r, "--------------XYZ0123456789+++");
  EXPECT_GT(first, re) << r.text();
  EXPECT_EQ(second, first + 1) << r.text();
  // Characters 1-70 end in "ABCDEFGHIJKLMNOP"; 71 on start the second line.
  EXPECT_EQ(LineOf(r, "ABCDEFGHIJKLMNOP-"), -1) << r.text();
  EXPECT_EQ(ExtendedDescriptionLines(kBeefDescription)[1], "--------------XYZ0123456789+++");
  EXPECT_EQ(ExtendedDescriptionLines(kBeefDescription)[2], "");
}

TEST_F(ExtLetterTest, ClearAllMarksThenCloseShowsNoneMarked) {
  core::QProdMark.mark("A050", "ACME FOODS");
  core::QProdMark.mark("P100", "ZETA FARMS");
  LetterRun r = RunLetter(EXTPRODDESCLETTERMNU,
                          "expect ?RECMARKED 2\npress \"&Mark Products\"\npress \"C&lear all "
                          "Marks\"\npress Close\nexpect ?RECMARKED 0\npress Cancel\n",
                          kPdf);
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  ASSERT_EQ(r.lists.size(), 2u);
  EXPECT_EQ(r.lists[0], "top=A050 sel=A050/ACME FOODS X=A050/ACME FOODS,");
  EXPECT_EQ(r.lists[1], "top=A050 sel=A050/ACME FOODS X=");
  EXPECT_TRUE(core::QProdMark.empty());
  EXPECT_TRUE(r.lines.empty());  // Cancel prints nothing
}

// 21 products, 15 to a page: A050, F01..F16, M900, p050, P100 ACME, P100 ZETA.
TEST_F(ExtLetterTest, TheListMovesByRowPageAndEndsAndByTheToolbar) {
  struct Step {
    const char* action;
    const char* shows;  // the list after it
  };
  const Step steps[] = {
      {"", "top=A050 sel=A050/ACME FOODS X="},
      {"scroll ?List down", "top=A050 sel=F01/FILLER CO X="},
      {"press 2006", "top=F06 sel=F07/FILLER CO X="},  // next page: the last 15 rows
      {"press 2004", "top=F06 sel=P100/ZETA FARMS X="},
      {"press 2008", "top=F06 sel=P100/ZETA FARMS X="},  // no record after the last
      {"press 2009", "top=F06 sel=P100/ACME FOODS X="},
      {"press \"&Mark / UnMark\"", "top=F06 sel=P100/ACME FOODS X=P100/ACME FOODS,"},
      {"press 2005", "top=A050 sel=A050/ACME FOODS X="},
      {"press 2009", "top=A050 sel=A050/ACME FOODS X="},  // no record before the first
      {"scroll ?List drag 50", "top=A050 sel=A050/ACME FOODS X="},
      {"scroll ?List drag 100", "top=F06 sel=P100/ZETA FARMS X=P100/ACME FOODS,"},
      {"press 2007", "top=A050 sel=F14/FILLER CO X="},
      {"scroll ?List pgdn", "top=F06 sel=P100/ZETA FARMS X=P100/ACME FOODS,"},
      {"key Up ?List", "top=F06 sel=P100/ACME FOODS X=P100/ACME FOODS,"},
      {"scroll ?List top", "top=A050 sel=A050/ACME FOODS X="},
  };
  std::string script = "press \"&Mark Products\"\n";
  for (const Step& s : steps)
    if (*s.action) script += std::string(s.action) + "\n";
  script += "press Close\nexpect ?RECMARKED 1\npress Cancel\n";
  // The frame's toolbar while the list is open: "tip" of a button, "-" when disabled.
  std::string toolbar;
  auto look = [&](ui::Window& win) {
    if (!toolbar.empty() || win.title() != "Mark Products") return;
    for (int id : {2000, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011}) {
      const ui::ControlState* st = core::MainFrame().control_state(id);
      toolbar += std::to_string(id) + (st->disabled ? "-" : "") + " \"" + st->tip + "\"\n";
    }
  };
  LetterRun r = RunLetter(EXTPRODDESCLETTERMNU, script, kPdf, look);
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  EXPECT_EQ(toolbar,
            "2000- \"Insert a new Record\"\n2004 \"Go to the Last Page\"\n"
            "2005 \"Go to the First Page\"\n2006 \"Go to the Next Page\"\n"
            "2007 \"Go to the Prior Page\"\n2008 \"Go to the Next Record\"\n"
            "2009 \"Go to the Prior Record\"\n2010 \"\"\n2011- \"\"\n");
  // Given back when the window closed.
  EXPECT_TRUE(core::MainFrame().control_state(2004) == nullptr ||
              core::MainFrame().control_state(2004)->disabled);
  ASSERT_EQ(r.lists.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(r.lists[i], steps[i].shows) << "after " << steps[i].action;
}

}  // namespace
}  // namespace tdx::reports::letters
