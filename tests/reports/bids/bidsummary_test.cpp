// The bid summary end to end: its option window driven by a script over a few bids, the report
// previewed and its pages read back as text.
//
// The bids, in received-date order (the order the summary prints them):
//   S2  COUNTY JAIL, received 1/05/2024, MARY JONES; line 1 "FROZEN PEAS" (commission 7.00):
//       ZETA Z201 at 2.00, bill-back, a new specification, quoted by US FOODS (D2).
//   S1  CITY SCHOOLS, received 1/10/2024, JOHN SMITH; line 1 "MILK 2% HALF PINT" (commission
//       12.50) offers two brand products: ACME P100 at 1.25 net ("P"), awarded, and ZETA Z200
//       with no delivered price, FOB 1.10, allowance "0.05 OFF INVOIC", bill-back; the line's
//       competitor RIVAL CO is awarded too. Line 2 "CHEDDAR SHREDDED" (no commission): ACME P101
//       at 3.40 off-invoice, competitor OTHER CO not awarded.
//   S3  CITY SCHOOLS, received 2/20/2024, no product lines (never in the summary).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "reports/bids/bid_summary.h"
#include "tests/reports/bids/bid_reports_fixture.h"

namespace tdx::reports::bids {
namespace {

using namespace testing;  // NOLINT: the fixture's helpers

void write_fixture(bool with_company = true) {
  empty_files(with_company);
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "CITY SCHOOLS"; });
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "COUNTY JAIL"; });
  add(MANUF::file, [](MAN::Record& r) {
    r.MANUF_NAME = "ACME FOODS";
    r.TYPE_SIZE = "A1";
  });
  add(MANUF::file, [](MAN::Record& r) {
    r.MANUF_NAME = "ZETA FARMS";
    r.TYPE_SIZE = "Z9";
  });
  add(DISTRI::file, [](DIS::Record& r) {
    r.DISTRI_NAME = "US FOODS";
    r.TYPE_SIZE = "D2";
  });
  for (const char* name : {"RIVAL CO", "OTHER CO"})
    add(COMP::file, [&](CMP::Record& r) { r.NAME = name; });

  add_bid({"S1", "CITY SCHOOLS", make_date(1, 10, 2024), make_date(2, 1, 2024), "JOHN SMITH"});
  add_bid({"S2", "COUNTY JAIL", make_date(1, 5, 2024), make_date(3, 15, 2024), "MARY JONES"});
  add_bid({"S3", "CITY SCHOOLS", make_date(2, 20, 2024), 0, "JOHN SMITH"});

  add_spec("S1", "1", "MILK 2% HALF PINT", 1250);
  add_spec("S1", "2", "CHEDDAR SHREDDED");
  add_spec("S2", "1", "FROZEN PEAS", 700);

  add_product("S1", "1", "ACME FOODS", "P100", [](PRO::Record& r) {
    r.PRICE = "1.25";
    r.NET = "P";
    r.AWARD_FLAG = "Y";
    r.MFR_REFNUM = "R-1";
  });
  add_product("S1", "1", "ZETA FARMS", "Z200", [](PRO::Record& r) {
    r.FPRICE = "1.10";
    r.ALLOW = "0.05 OFF INVOIC";
    r.NET = "BB";
  });
  add_product("S1", "2", "ACME FOODS", "P101", [](PRO::Record& r) {
    r.PRICE = "3.40";
    r.NET = "OI";
  });
  add_product("S2", "1", "ZETA FARMS", "Z201", [](PRO::Record& r) {
    r.PRICE = "2.00";
    r.NET = "BB";
    r.SERVE = 1;
  });
  add_competitor_bid("S1", "1", "RIVAL CO", "Y");
  add_competitor_bid("S1", "2", "OTHER CO", "N");
  add_quote("S2", "1", "US FOODS");
}

Shown run_summary(const std::string& selection, bool expect_pages = true) {
  return run_window(BIDSUMMARYRPTMNU, "BidSummaryRpt.pdf", selection, expect_pages);
}

// The detail lines in page order, each as "CODE PRICE MARK" (the price is the column before
// the brand, the mark the last column): "Z201 2.00 _, P100 1.25 W".
std::string lines_printed(const std::string& pages) {
  std::string out;
  std::regex detail(R"((\S+) +(?:ACME FOODS|ZETA FARMS) +([PZ]\d{3})\b[^\n]* (\S+) *\n)");
  for (auto it = std::sregex_iterator(pages.begin(), pages.end(), detail);
       it != std::sregex_iterator(); ++it)
    out += (out.empty() ? "" : ", ") + (*it)[2].str() + " " + (*it)[1].str() + " " + (*it)[3].str();
  return out;
}

std::string totals(const std::string& pages) {
  std::smatch m;
  if (std::regex_search(pages, m,
                        std::regex(R"(Total Bids:\s+(\d+)\s+Total Specifications:\s+(\d+))")))
    return m[1].str() + " " + m[2].str();
  return "";
}

class BidSummaryTest : public BidReportTest {
 protected:
  void SetUp() override {
    BidReportTest::SetUp();
    write_fixture();
  }
};

TEST_F(BidSummaryTest, EachSelectionPrintsItsLinesUnderTheirBids) {
  struct Case {
    const char* what;
    const char* script;
    const char* lines;
    const char* totals;  // bids and specification lines
  } cases[] = {
      // Received-date order, then bid and line; one detail line per brand product of a line.
      // Award marks: W for the awarded product even beside an awarded competitor, L for the
      // other product of that line, _ where nothing was awarded.
      {"everything", "", "Z201 2.00 _, P100 1.25 W, Z200 1.10 L, P101 3.40 _", "2 4"},
      {"bid", "type Glo:BID_ID S1", "P100 1.25 W, Z200 1.10 L, P101 3.40 _", "1 3"},
      {"brand", "type Glo:Manufac \"ZETA FARMS\"", "Z201 2.00 _, Z200 1.10 L", "2 2"},
      {"new specifications only", "press \"New Spec Only\"", "Z201 2.00 _", "1 1"},
      {"distributor", "type Glo:Distributor \"US FOODS\"", "Z201 2.00 _", "1 1"},
      {"distributor type/size", "type Glo:DistTypeSize D2", "Z201 2.00 _", "1 1"},
      {"competitor", "type Glo:Competitor \"RIVAL CO\"", "P100 1.25 W, Z200 1.10 L", "1 2"},
      {"opening-date range", "press \"Use Open Date?\"\ntype EndDate1 2/28/2024",
       "P100 1.25 W, Z200 1.10 L, P101 3.40 _", "1 3"},
      // Net-priced lines hold "P": the window's "NET" finds them, as the bid listing does.
      {"net price type", "type Glo:BidPrice NET", "P100 1.25 W", "1 1"},
      {"bill-back price type", "type Glo:BidPrice BB", "Z201 2.00 _, Z200 1.10 L", "2 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = run_summary(c.script);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_EQ(lines_printed(s.pages), c.lines) << s.pages;
    EXPECT_EQ(totals(s.pages), c.totals) << s.pages;
  }
}

TEST_F(BidSummaryTest, TheBidHeadingAndTheDetailLine) {
  Shown s = run_summary("type Glo:BID_ID S1");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Bid Agency:\s+CITY SCHOOLS)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(
      s.pages, std::regex(R"(Bid ID:\s+S1\s+Rec'd Date:\s+1/10/2024\s+Open Date:\s+2/01/2024\s+)"
                          R"(Del From:\s+3/01/2024\s+To:\s+6/30/2024\s+Sales Rep:\s+JOHN SMITH)")))
      << s.pages;
  // Both products of line 1 carry the line's specification.
  EXPECT_TRUE(std::regex_search(
      s.pages, std::regex(R"(1\s+MILK 2% HALF PINT\s+0\s+1.25\s+ACME FOODS\s+P100\s+R-1\s+W)")))
      << s.pages;
  EXPECT_TRUE(std::regex_search(
      s.pages, std::regex(R"(1\s+MILK 2% HALF PINT\s+0\s+1.10\s+ZETA FARMS\s+Z200\s+L)")))
      << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Summary Bid Listing Report)")));
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(From:\s+To:\s+12/31/2099)"))) << s.pages;
  // No brand or distributor chosen: their prompts stay off the heading; no commission asked.
  EXPECT_EQ(s.pages.find("Manufacturer:"), std::string::npos) << s.pages;
  EXPECT_EQ(s.pages.find("Distributor:"), std::string::npos) << s.pages;
  EXPECT_EQ(s.pages.find("Commission:"), std::string::npos) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Price\s+Manufacturer\s+Product Code)")))
      << s.pages;

  // Chosen, they head every bid.
  Shown chosen = run_summary("type Glo:Manufac \"ZETA FARMS\"\ntype Glo:Distributor \"US FOODS\"");
  ASSERT_TRUE(chosen.finished) << chosen.transcript;
  EXPECT_TRUE(std::regex_search(
      chosen.pages,
      std::regex(R"(COUNTY JAIL\s+Manufacturer:\s+ZETA FARMS\s+Distributor:\s+US FOODS)")))
      << chosen.pages;
}

TEST_F(BidSummaryTest, CommissionLinesOnlyWhenAskedAndNotZero) {
  Shown s = run_summary("press \"Show Commission\"");
  ASSERT_TRUE(s.finished) << s.transcript;
  // S2's line, then both products of S1's line 1; S1's line 2 has none. Not counted as lines.
  std::regex commission(R"(Commission:\s+(\$[0-9.]+))");
  std::string seen;
  for (auto it = std::sregex_iterator(s.pages.begin(), s.pages.end(), commission);
       it != std::sregex_iterator(); ++it)
    seen += (seen.empty() ? "" : " ") + (*it)[1].str();
  EXPECT_EQ(seen, "$7.00 $12.50 $12.50") << s.pages;
  EXPECT_EQ(totals(s.pages), "2 4");
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(P100[^\n]*\n\s*Commission:\s+\$12.50)")))
      << s.pages;
}

TEST_F(BidSummaryTest, TheAllowanceReplacesThePrice) {
  // Offered only once a bid price type is entered; cut to the column's 10 characters.
  Shown s = run_summary("type Glo:BidPrice BB\npress \"Print Allowance instead of Price\"");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Allow\s+Manufacturer)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(0 +0.05 OFF I +ZETA FARMS +Z200)")))
      << s.pages;
  EXPECT_EQ(s.pages.find("INVOIC"), std::string::npos);
  EXPECT_EQ(s.pages.find("1.10"), std::string::npos) << s.pages;

  // Emptying the bid price type hides the switch again and clears it.
  Shown cleared = run_summary(
      "type Glo:BidPrice BB\npress \"Print Allowance instead of Price\"\ntype Glo:BidPrice \"\"");
  ASSERT_TRUE(cleared.finished) << cleared.transcript;
  EXPECT_EQ(GLO::PRINTALLOW, 0);
  EXPECT_EQ(lines_printed(cleared.pages), "Z201 2.00 _, P100 1.25 W, Z200 1.10 L, P101 3.40 _");
  EXPECT_TRUE(std::regex_search(cleared.pages, std::regex(R"(Price\s+Manufacturer)")));

  // Hidden when the window opens: it cannot be pressed.
  Shown hidden = run_summary("press \"Print Allowance instead of Price\"");
  EXPECT_FALSE(hidden.finished) << hidden.transcript;
}

// A brand type/size left by the bid listing's window no longer narrows this report unseen.
TEST_F(BidSummaryTest, OpeningClearsTheBrandTypeSizeItDoesNotShow) {
  GLO::TypeSize = "Z9";
  GLO::PRINTALLOW = 1;
  Shown s = run_summary("");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(GLO::TypeSize.blank());
  EXPECT_EQ(lines_printed(s.pages), "Z201 2.00 _, P100 1.25 W, Z200 1.10 L, P101 3.40 _");
  EXPECT_TRUE(std::regex_search(s.transcript, std::regex("window \"Bid Summary Report\"")));
  EXPECT_EQ(s.transcript.find("GLO:TypeSize"), std::string::npos);
}

TEST_F(BidSummaryTest, NothingSelectedShowsNoPage) {
  Shown s = run_summary("type Glo:BidPrice XX", false);
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.transcript.find("\"Nothing to Preview.\""), std::string::npos) << s.transcript;
  EXPECT_EQ(s.transcript.find("preview \""), std::string::npos) << s.transcript;
}

TEST_F(BidSummaryTest, BrandWording) {
  GLO::Pellam = 1;
  Shown s = run_summary("expect ?ManufacPrompt Brand:\ntype Glo:Manufac \"ACME FOODS\"");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Brand\s+ACME FOODS)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Price\s+Brand\s+Product Code)"))) << s.pages;
  EXPECT_EQ(s.pages.find("Manufacturer"), std::string::npos) << s.pages;
}

TEST_F(BidSummaryTest, NoCompanyDefaultsEndsTheRunWithoutPrinting) {
  write_fixture(false);
  reports::testing::Scripted user("press Print\nanswer Yes\nanswer OK\npress Cancel");
  BIDSUMMARYRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(
      user.shows("message \"Company Defaults Not Found\" [none] \"Please set company "
                 "defaults under Utility Menu\""))
      << user.transcript();
  EXPECT_FALSE(user.shows("preview \"")) << user.transcript();
}

}  // namespace
}  // namespace tdx::reports::bids
