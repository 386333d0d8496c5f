// The quote pieces that are plain functions of a record: the allowance column, the requirement
// message, the brand comment lines and the order of a distributor list. The reads and bands
// are checked through the reports' pages (distquote_test.cpp, priceauth_test.cpp).
#include <gtest/gtest.h>

#include "reports/bids/quote_brand_heading.h"
#include "reports/bids/quote_distributors.h"
#include "reports/bids/quote_line.h"

namespace tdx::reports {
namespace {

TEST(QuotePieces, AllowanceColumn) {
  struct Case {
    const char *allow, *unit, *net, *column;
  } cases[] = {
      {"1.25", "CS", "BB", "1.25 CS BB"},
      {"1.25", "", "OI", "1.25 OI"},
      {"1.25", "CS", "P", ""},                                  // neither bill back nor off invoice
      {"", "CS", "BB", ""},                                     // no allowance
      {"123456789012345", "CS", "OI", "123456789012345 CS O"},  // cut to 20
  };
  for (const Case& c : cases) {
    PRO::Record line{};
    line.ALLOW = c.allow;
    line.ALLOWUM = c.unit;
    line.NET = c.net;
    EXPECT_EQ(allowance_column(line), c.column) << c.allow << "|" << c.unit << "|" << c.net;
  }
}

TEST(QuotePieces, RequirementMessagePiecesInOrder) {
  struct Case {
    const char *cn, *sheet, *usda, *grade, *message;
  } cases[] = {
      {"N", "N", "N", "", ""},
      {"N", "N", "N", "B", " *** Grade B ***"},  // alone it keeps its leading blank
      {"Y", "Y", "N", "", "*** CN Label Required *** *** Specification Sheet Required ***"},
      {"N", "Y", "Y", "AA", "*** Specification Sheet Required *** *** USDA *** *** Grade AA ***"},
  };
  for (const Case& c : cases) {
    SPE::Record spec{};
    spec.CN_LABEL = c.cn;
    spec.SPEC_SHEET = c.sheet;
    spec.USDA = c.usda;
    spec.GRADE = c.grade;
    EXPECT_EQ(requirement_message(spec), c.message);
  }
}

TEST(QuotePieces, BrandCommentLinesAreFourPiecesOfSixty) {
  const std::string memo = std::string(60, 'a') + std::string(60, 'b') + "ccc";
  const auto lines = brand_comment_lines(memo);
  EXPECT_EQ(lines[0], std::string(60, 'a'));
  EXPECT_EQ(lines[1], std::string(60, 'b'));
  EXPECT_EQ(lines[2], "ccc" + std::string(57, ' '));
  EXPECT_EQ(lines[3], std::string(60, ' '));
  EXPECT_FALSE(brand_comments_given(std::string(240, ' ') + "past the fourth line"));
}

TEST(QuotePieces, DistributorListKeepsEachNameOnceInOrder) {
  DistributorList list;
  list.add("VALLEY DIST").id = "V-1";
  list.add("METRO DIST  ");
  list.add("ACME DIST");
  list.add("VALLEY DIST");  // found again: keeps its id
  ASSERT_EQ(list.entries().size(), 3u);
  std::vector<std::string> shown;
  for (const QuotedDistributor& d : list.entries()) shown.push_back(distributor_with_id(d));
  EXPECT_EQ(shown, (std::vector<std::string>{"ACME DIST", "METRO DIST", "(V-1) VALLEY DIST"}));
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace tdx::reports
