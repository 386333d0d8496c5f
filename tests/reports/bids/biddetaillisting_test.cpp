// The bid detail listing end to end: its option window driven by a script over a few bids, the
// report previewed and its pages read back as text.
//
// The bids, in bid-id order (the order the listing prints them, whatever their dates):
//   A1    CITY SCHOOLS, received 3/01/2024, JOHN SMITH.
//         line 1 "MILK 2% HALF PINT": ACME P100, delivered 1.25 CS, no FOB price (its unit LB
//                must not print), approximate weights, comment "KEEP COLD", net ("P"); quoted
//                by SYSCO EAST (awarded), US FOODS, GHOST DIST, a quote with a blank name,
//                DELTA DIST and ECHO DIST: five names.
//         line 2 "CHEDDAR SHREDDED": ZETA Z200, no delivered price (unit EA must not print),
//                FOB 2.00 FC, bill-back; quoted by four distributors D1..D4.
//         line 3 "PAPER NAPKINS": ACME P101, off-invoice; no quotes.
//   B'2   (an apostrophe in the id) COUNTY JAIL, received 1/01/2024, MARY JONES; line 1
//         "FROZEN PEAS": ACME P101, a new specification, quoted by US FOODS.
//   C3    CITY SCHOOLS, received 2/01/2024, JOHN SMITH, non-profit; line 1 "APPLE JUICE":
//         ZETA Z201, bill-back.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "reports/bids/bid_detail_listing.h"
#include "tests/reports/bids/bid_reports_fixture.h"

namespace tdx::reports::bids {
namespace {

using namespace testing;  // NOLINT: the fixture's helpers

void write_fixture(bool with_company = true) {
  empty_files(with_company);
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "CITY SCHOOLS"; });
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "COUNTY JAIL"; });
  add(MANUF::file, [](MAN::Record& r) { r.MANUF_NAME = "ACME FOODS"; });
  add(MANUF::file, [](MAN::Record& r) { r.MANUF_NAME = "ZETA FARMS"; });
  add(PRODUCT::file, [](PRD::Record& r) {
    r.MANUFAC = "ACME FOODS";
    r.PROD_CODE = "P101";
  });
  add(DISTRI::file, [](DIS::Record& r) { r.DISTRI_NAME = "US FOODS"; });
  for (const char* name : {"JOHN SMITH", "MARY JONES"})
    add(SALESREP::file, [&](SAL::Record& r) { r.SALES_REP = name; });

  add_bid({"A1", "CITY SCHOOLS", make_date(3, 1, 2024), make_date(3, 20, 2024), "JOHN SMITH"});
  add_bid({"B'2", "COUNTY JAIL", make_date(1, 1, 2024), make_date(1, 15, 2024), "MARY JONES"});
  add_bid({"C3", "CITY SCHOOLS", make_date(2, 1, 2024), 0, "JOHN SMITH", 1});

  add_spec("A1", "1", "MILK 2% HALF PINT");
  add_spec("A1", "2", "CHEDDAR SHREDDED");
  add_spec("A1", "3", "PAPER NAPKINS");
  add_spec("B'2", "1", "FROZEN PEAS");
  add_spec("C3", "1", "APPLE JUICE");

  add_product("A1", "1", "ACME FOODS", "P100", [](PRO::Record& r) {
    r.PRICE = "1.25";
    r.UNIT = "CS";
    r.FUNIT = "LB";
    r.APPROX = "Y";
    r.COMMENTS = "KEEP COLD";
    r.NET = "P";
    r.MFR_REFNUM = "R-1";
  });
  add_product("A1", "2", "ZETA FARMS", "Z200", [](PRO::Record& r) {
    r.UNIT = "EA";
    r.FPRICE = "2.00";
    r.FUNIT = "FC";
    r.NET = "BB";
  });
  add_product("A1", "3", "ACME FOODS", "P101", [](PRO::Record& r) { r.NET = "OI"; });
  add_product("B'2", "1", "ACME FOODS", "P101", [](PRO::Record& r) {
    r.NET = "OI";
    r.SERVE = 1;
  });
  add_product("C3", "1", "ZETA FARMS", "Z201", [](PRO::Record& r) { r.NET = "BB"; });

  add_quote("A1", "1", "SYSCO EAST", "Y");
  add_quote("A1", "1", "US FOODS");
  add_quote("A1", "1", "GHOST DIST");
  add_quote("A1", "1", "");
  add_quote("A1", "1", "DELTA DIST");
  add_quote("A1", "1", "ECHO DIST");
  for (const char* d : {"D1", "D2", "D3", "D4"}) add_quote("A1", "2", d);
  add_quote("B'2", "1", "US FOODS");
}

Shown run_listing(const std::string& selection, bool expect_pages = true) {
  return run_window(BIDDETAILLISTRPTMNU, "BidDetailListRpt.pdf", selection, expect_pages);
}

// The bid ids of the headings and the product codes of the lines, in page order:
// "A1: P100 Z200 P101 | B'2: P101".
std::string listed(const std::string& pages) {
  std::string out;
  std::regex item(R"(Bid ID:\s+(\S+)|\n\s*([PZ]\d{3}) )");
  for (auto it = std::sregex_iterator(pages.begin(), pages.end(), item);
       it != std::sregex_iterator(); ++it) {
    if ((*it)[1].matched)
      out += (out.empty() ? "" : " | ") + (*it)[1].str() + ":";
    else
      out += " " + (*it)[2].str();
  }
  return out;
}

std::string totals(const std::string& pages) {
  std::smatch m;
  if (std::regex_search(pages, m,
                        std::regex(R"(Total Bids:\s+(\d+)\s+Total Specifications:\s+(\d+))")))
    return m[1].str() + " " + m[2].str();
  return "";
}

std::vector<std::string> text_lines(const std::string& pages) {
  std::vector<std::string> lines;
  std::istringstream in(pages);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The distributor grid under the product `code`: each row's cells as "column:text" with the
// column of the text on the page (pdftotext -layout), rows separated by " / ".
std::string grid_of(const std::string& pages, const std::string& code) {
  std::vector<std::string> lines = text_lines(pages);
  size_t i = 0;
  while (i < lines.size() && lines[i].find(" " + code + " ") == std::string::npos &&
         lines[i].rfind(code + " ", 0) != 0)
    ++i;
  while (i < lines.size() && lines[i].find("Distributors Quoted:") == std::string::npos) ++i;
  std::string out;
  std::regex cell(R"(\S+(?: \S+)*)");
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find_first_not_of(' ') == std::string::npos) continue;
    if (l.find("Specification Line Item") != std::string::npos ||
        l.find("Bid ID:") != std::string::npos || l.find("Total Bids:") != std::string::npos)
      break;
    out += out.empty() ? "" : " / ";
    bool first = true;
    for (auto it = std::sregex_iterator(l.begin(), l.end(), cell); it != std::sregex_iterator();
         ++it, first = false)
      out += (first ? "" : ", ") + std::to_string(it->position()) + ":" + it->str();
  }
  return out;
}

class BidDetailListingTest : public BidReportTest {
 protected:
  void SetUp() override {
    BidReportTest::SetUp();
    write_fixture();
  }
};

TEST_F(BidDetailListingTest, EachSelectionPrintsItsBidsAndLines) {
  struct Case {
    const char* what;
    const char* script;
    const char* listed;
    const char* totals;  // bids and specification lines
  } cases[] = {
      // Bid-id order, whatever the dates; a bid without lines has its heading.
      {"everything", "", "A1: P100 Z200 P101 | B'2: P101 | C3: Z201", "3 5"},
      {"opening-date order too", "press \"Use Open Date?\"\ntype BeginDate1 1/01/2024",
       "A1: P100 Z200 P101 | B'2: P101", "2 4"},
      {"received range", "type BeginDate1 1/15/2024\ntype EndDate1 2/15/2024", "C3: Z201", "1 1"},
      // An apostrophe in the bid id is part of the value, not the end of a quoted text.
      {"bid with an apostrophe", "type Glo:BID_ID \"B'2\"", "B'2: P101", "1 1"},
      {"sales representative", "type GLO:SalesRep \"MARY JONES\"", "B'2: P101", "1 1"},
      {"non-profit", "press \"Non Profit Only\"", "C3: Z201", "1 1"},
      {"agency", "type Glo:Agency \"COUNTY JAIL\"", "B'2: P101", "1 1"},
      // Line options choose lines; every bid the header options chose keeps its heading.
      {"product code", "type Glo:ProdCode P101", "A1: P101 | B'2: P101 | C3:", "3 2"},
      {"net price type", "type Glo:BidPrice NET", "A1: P100 | B'2: | C3:", "3 1"},
      {"distributor", "type Glo:Distributor \"US FOODS\"", "A1: P100 | B'2: P101 | C3:", "3 2"},
      // New Spec Only: bids without a new specification are left out altogether.
      {"new specifications only", "press \"New Spec Only\"", "B'2: P101", "1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = run_listing(c.script);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_EQ(listed(s.pages), c.listed) << s.pages;
    EXPECT_EQ(totals(s.pages), c.totals) << s.pages;
  }
}

TEST_F(BidDetailListingTest, TheDistributorGridFlowsFourCellsToARow) {
  Shown s = run_listing("type Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  // Five names (the blank one left out): the heading and three, then an empty cell and two.
  std::string five = grid_of(s.pages, "P100");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      five, m,
      std::regex(R"((\d+):Distributors Quoted:, (\d+):\*WON\* SYSCO EAST, (\d+):US FOODS, )"
                 R"((\d+):GHOST DIST / (\d+):DELTA DIST, (\d+):ECHO DIST)")))
      << five << "\n"
      << s.pages;
  EXPECT_EQ(m[5], m[2]) << five;  // DELTA under SYSCO: the first column stays empty
  EXPECT_EQ(m[6], m[3]) << five;
  EXPECT_LT(std::stoi(m[1]), std::stoi(m[2]));
  // Four names: the fourth alone in the second row, in the second column.
  std::string four = grid_of(s.pages, "Z200");
  ASSERT_TRUE(std::regex_match(
      four, m, std::regex(R"(\d+:Distributors Quoted:, (\d+):D1, \d+:D2, \d+:D3 / (\d+):D4)")))
      << four << "\n"
      << s.pages;
  EXPECT_EQ(m[2], m[1]);
  // None: the heading cell alone.
  EXPECT_TRUE(std::regex_match(grid_of(s.pages, "P101"), std::regex(R"(\d+:Distributors Quoted:)")))
      << grid_of(s.pages, "P101");
}

TEST_F(BidDetailListingTest, TheLineInFull) {
  Shown s = run_listing("type Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(
      s.pages, std::regex(R"(Bid ID:\s+A1\s+Bid Agency:\s+CITY SCHOOLS\s+Rec'd Date:\s+3/01/2024)"
                          R"(\s+Opening Date:\s+3/20/2024)")))
      << s.pages;
  EXPECT_TRUE(std::regex_search(
      s.pages,
      std::regex(R"(Specification Line Item #\s*1\s+MILK 2% HALF PINT\s+Mfr.Ref.#\s+R-1)")))
      << s.pages;
  // A blank price prints without its unit: P100 has 1.25 CS delivered and no FOB unit, Z200
  // the other way round.
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(P100 [^\n]*APPX[^\n]*1.25 +CS *\n)")))
      << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(\n +P *\n)"))) << s.pages;  // P100's FOB row
  EXPECT_EQ(s.pages.find("LB"), std::string::npos) << s.pages;
  EXPECT_FALSE(std::regex_search(s.pages, std::regex(R"(\bEA\b)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(\n *2.00 +FC +BB)"))) << s.pages;
  EXPECT_EQ(std::regex_search(s.pages, std::regex(R"(Z200 [^\n]*APPX)")), false);
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Comments:\s+KEEP COLD)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Detail Bid Listing Report)")));
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Dez Iridovo Vevedu)")));
}

TEST_F(BidDetailListingTest, NothingSelectedShowsNoPage) {
  Shown s = run_listing("type Glo:BID_ID A1\npress \"New Spec Only\"", false);
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.transcript.find("\"Nothing to Preview.\""), std::string::npos) << s.transcript;
}

TEST_F(BidDetailListingTest, WindowAndBrandWording) {
  GLO::Pellam = 1;
  GLO::TypeSize = "Z9";
  Shown s = run_listing(
      "expect ?ManufacPrompt Brand:\nexpect ?MfrTypeSizePrompt \"Brand Type/Size:\"\n"
      "expect ?GLO:TypeSize \"\"\nexpect ?EndDate1 12/31/2099\ntype Glo:BID_ID C3");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(s.transcript.find("window \"Bid Detail Listing Report\"") != std::string::npos);
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Brand Ref#:)"))) << s.pages;
  EXPECT_EQ(s.pages.find("Mfr.Ref.#"), std::string::npos);
}

TEST_F(BidDetailListingTest, NoCompanyDefaultsEndsTheRunWithoutPrinting) {
  write_fixture(false);
  reports::testing::Scripted user("press Print\nanswer Yes\nanswer OK\npress Cancel");
  BIDDETAILLISTRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(
      user.shows("message \"No Company Defaults File\" [none] \"Please go to company defaults "
                 "under the utility menu\""))
      << user.transcript();
  EXPECT_FALSE(user.shows("preview \"")) << user.transcript();
}

}  // namespace
}  // namespace tdx::reports::bids
