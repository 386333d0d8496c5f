// The detail product listing end to end: the option window driven by a script over a few bids,
// the report previewed and its pages read back as text.
//
// The fixture, three bids and the product lines they offered:
//   B1  CITY SCHOOLS, received 1/10/2024, JOHN SMITH; line 1 ACME FOODS P100, 100 units, a
//       comment on its second comment line; line 2 ZETA FARMS Q900, 2,000,000,000 units.
//   B2  COUNTY JAIL, received 1/05/2024, MARY JONES; line 1 ACME FOODS P100, 50 units, BB
//       price type, quoted by SYSCO EAST; line 2 ZETA FARMS Q900, 2,000,000,000 units.
//   B3  CITY SCHOOLS, received 2/20/2024, JOHN SMITH; line 1 ACME FOODS P200 10 units and
//       line 2 P200 5 units (two lines, one bid); line 3 ZETA FARMS P100, 7 units, net-priced
//       ("P"), an approximate quantity, no delivered price.
// So P100 is offered under two brands, and the two Q900 lines add up past the largest LONG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/detail_product_listing.h"
#include "runtime/datetime/datetime.h"
#include "tests/reports/framework/run_fixture.h"

namespace tdx::reports::bids {
namespace {

namespace fs = std::filesystem;
using testing::Scripted;

std::string run_command(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

// ---- fixture --------------------------------------------------------------------------------

template <typename File, typename Fill>
void add(File& f, Fill fill) {
  f.clear();
  fill(f.rec());
  ASSERT_TRUE(f.add().ok());
}

template <typename File, typename Fill>
void write_file(File& f, std::vector<Fill> rows) {
  ASSERT_TRUE(f.create(true).ok());
  ASSERT_TRUE(f.open().ok());
  for (const Fill& fill : rows) add(f, fill);
  f.close();
}

struct Line {
  const char* bid;
  const char* line;
  const char* brand;
  const char* code;
  int32_t quantity;
  const char* net = "OI";
  const char* comment2 = "";
  const char* approx = "";
  const char* price = "12.50";
};

void write_fixture(bool with_company = true) {
  using Com = std::function<void(COM::Record&)>;
  write_file(COMPANY::file,
             with_company ? std::vector<Com>{[](COM::Record& r) { r.COMPANY = "TENDIX BROKERS"; }}
                          : std::vector<Com>{});
  using Age = std::function<void(AGE::Record&)>;
  write_file(AGENCY::file, std::vector<Age>{[](AGE::Record& r) { r.AGENCY_NAME = "CITY SCHOOLS"; },
                                            [](AGE::Record& r) { r.AGENCY_NAME = "COUNTY JAIL"; }});
  using Man = std::function<void(MAN::Record&)>;
  write_file(MANUF::file, std::vector<Man>{[](MAN::Record& r) { r.MANUF_NAME = "ACME FOODS"; },
                                           [](MAN::Record& r) { r.MANUF_NAME = "ZETA FARMS"; }});
  using Dis = std::function<void(DIS::Record&)>;
  write_file(DISTRI::file, std::vector<Dis>{[](DIS::Record& r) { r.DISTRI_NAME = "SYSCO EAST"; }});
  using Prd = std::function<void(PRD::Record&)>;
  std::vector<Prd> products;
  for (auto [brand, code] : {std::pair{"ACME FOODS", "P100"},
                             {"ACME FOODS", "P200"},
                             {"ZETA FARMS", "P100"},
                             {"ZETA FARMS", "Q900"}})
    products.push_back([brand, code](PRD::Record& r) {
      r.MANUFAC = brand;
      r.PROD_CODE = code;
    });
  write_file(PRODUCT::file, products);
  using Rep = std::function<void(SAL::Record&)>;
  write_file(SALESREP::file, std::vector<Rep>{[](SAL::Record& r) { r.SALES_REP = "JOHN SMITH"; },
                                              [](SAL::Record& r) { r.SALES_REP = "MARY JONES"; }});
  using Cmp = std::function<void(CMP::Record&)>;
  write_file(COMP::file, std::vector<Cmp>{});
  write_file(COMPBID::file, std::vector<std::function<void(COB::Record&)>>{});
  write_file(DISTBID::file, std::vector<std::function<void(BDI::Record&)>>{[](BDI::Record& r) {
               r.BID_ID = "B2";
               r.LINE_NUM = "1";
               r.BID_LINE = std::string(Str<24>("B2").raw()) + "1";
               r.DISTRIBUTOR = "SYSCO EAST";
             }});

  struct Header {
    const char* id;
    const char* agency;
    int32_t received;
    const char* rep;
  };
  std::vector<std::function<void(HEA::Record&)>> bids;
  for (Header h : {Header{"B1", "CITY SCHOOLS", make_date(1, 10, 2024), "JOHN SMITH"},
                   Header{"B2", "COUNTY JAIL", make_date(1, 5, 2024), "MARY JONES"},
                   Header{"B3", "CITY SCHOOLS", make_date(2, 20, 2024), "JOHN SMITH"}})
    bids.push_back([h](HEA::Record& r) {
      r.BID_ID = h.id;
      r.BID_AGENCY = h.agency;
      r.DATE_RECD = h.received;
      r.OPEN_DATE = h.received + 30;
      r.SALES_REP = h.rep;
    });
  write_file(HEADBID::file, bids);

  const Line lines[] = {
      {"B1", "1", "ACME FOODS", "P100", 100, "OI", "KEEP FROZEN"},
      {"B1", "2", "ZETA FARMS", "Q900", 2000000000},
      {"B2", "1", "ACME FOODS", "P100", 50, "BB"},
      {"B2", "2", "ZETA FARMS", "Q900", 2000000000},
      {"B3", "1", "ACME FOODS", "P200", 10},
      {"B3", "2", "ACME FOODS", "P200", 5},
      {"B3", "3", "ZETA FARMS", "P100", 7, "P", "", "Y", ""},
  };
  std::vector<std::function<void(PRO::Record&)>> rows;
  std::vector<std::function<void(SPE::Record&)>> specs;
  for (const Line& l : lines) {
    rows.push_back([l](PRO::Record& r) {
      r.BID_ID = l.bid;
      r.LINE_NUM = l.line;
      r.BID_LINE = std::string(Str<24>(l.bid).raw()) + l.line;
      r.MANUFAC = l.brand;
      r.PBCODE = l.code;
      r.PACK = "6/10";
      r.DESCRIP = std::string(l.brand).substr(0, 4) + " ITEM " + l.code;
      r.QUAN = l.quantity;
      r.UNITS = "CS";
      r.NET = l.net;
      r.COMMENTS2 = l.comment2;
      r.APPROX = l.approx;
      r.PRICE = l.price;
      r.UNIT = "CS";
      r.FUNIT = "LB";  // no FOB price: its unit must not show
    });
    specs.push_back([l](SPE::Record& r) {
      r.BID_ID = l.bid;
      r.LINE_NUM = l.line;
      r.PRODUCT_SPEC = std::string("SPEC ") + l.bid + "-" + l.line;
    });
  }
  write_file(PRODBID::file, rows);
  write_file(SPECSBID::file, specs);
}

// ---- runs -----------------------------------------------------------------------------------

struct Shown {
  std::string transcript;
  std::string pages;
  bool finished = false;
};

// Runs the window with `selection`, then Print, Yes (preview) and closes the preview.
Shown run_window(const std::string& selection, bool expect_pages = true) {
  fs::remove_all("out");
  std::string script = selection + "\npress Print\nanswer Yes\n" +
                       (expect_pages ? "preview close\n" : "answer Ok\n") + "press Cancel\n";
  Scripted user(script);
  DETAILPRODLISTRPTMNU();
  Shown s;
  s.transcript = user.transcript();
  Status st = user.fe.finish();
  s.finished = st.ok();
  if (!st.ok()) s.transcript += "\n" + st.ToString();
  if (fs::exists("out/DetailProdListRpt.pdf"))
    s.pages = run_command("pdftotext -layout out/DetailProdListRpt.pdf -");
  return s;
}

// Everything the pages say about the groups, in page order, one word per item: a product
// heading "ACME:P100", a bid line "B1", the comments band "comments", a product's totals
// "2bids/150", the report's "3products/172".
std::string outline(const std::string& pages) {
  std::regex item(
      R"((\S+) +\S+ +\S+ ITEM \S+ +(ACME|ZETA) [A-Z]+)"  // heading: code, pack, description, brand
      R"(|Bid ID:\s+(B\d))"
      R"(|(Comments:))"
      R"(|Total Bids:\s+([-0-9,]+)\s+Total Units:\s+([-0-9,]+))"
      R"(|Total Products:\s+([-0-9,]+)\s+Total Units:\s+([-0-9,]+))");
  std::string out;
  for (auto it = std::sregex_iterator(pages.begin(), pages.end(), item);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    std::string word = m[1].matched   ? m.str(2) + ":" + m.str(1)
                       : m[3].matched ? m.str(3)
                       : m[4].matched ? "comments"
                       : m[5].matched ? m.str(5) + "bids/" + m.str(6)
                                      : m.str(7) + "products/" + m.str(8);
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

class DetailProdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    std::ofstream("TENDIX.INI", std::ios::trunc)
        << "[Printer]\nKind=spool\nSpoolDir=spool\n[Preview]\nOutputDir=out\n";
    write_fixture();
  }
  void TearDown() override {
    GLO::Pellam = 0;
    for (const core::CoreFile& f : core::core_files()) {
      EXPECT_EQ(*f.used, 0) << f.label;
      EXPECT_FALSE(f.file->is_open()) << f.label;
    }
  }
};

// ---- groups and totals ------------------------------------------------------------------------

TEST_F(DetailProdTest, ProductsGroupTheirBidLinesWithTotals) {
  struct Case {
    const char* what;
    const char* script;
    const char* outline;
  } cases[] = {
      // Everything, in code then brand order. P100 under two brands is two products; B3's two
      // P200 lines are one bid; only B1's first line has a comment; the Q900 total is past the
      // largest LONG.
      {"all", "",
       "ACME:P100 B1 comments B2 2bids/150 ZETA:P100 B3 1bids/7 ACME:P200 B3 B3 1bids/15 "
       "ZETA:Q900 B1 B2 2bids/4,000,000,000 4products/4,000,000,172"},
      // One product of two bids with 100 and 50 units.
      {"one product of two bids", "type Glo:Manufac \"ACME FOODS\"\ntype Glo:ProdCode P100",
       "ACME:P100 B1 comments B2 2bids/150 1products/150"},
      // A product code found in the catalog also fills in its brand: blanking the brand again
      // selects the code under every brand.
      {"the same code under two brands", "type Glo:ProdCode P100\ntype Glo:Manufac \"\"",
       "ACME:P100 B1 comments B2 2bids/150 ZETA:P100 B3 1bids/7 2products/157"},
      {"two lines of one bid", "type Glo:BID_ID B3",
       "ZETA:P100 B3 1bids/7 ACME:P200 B3 B3 1bids/15 2products/22"},
      // The agency the window validates restricts the bids.
      {"agency", "type Glo:Agency \"COUNTY JAIL\"",
       "ACME:P100 B2 1bids/50 ZETA:Q900 B2 1bids/2,000,000,000 2products/2,000,000,050"},
      {"received range", "type BeginDate1 1/06/2024\ntype EndDate1 1/31/2024",
       "ACME:P100 B1 comments 1bids/100 ZETA:Q900 B1 1bids/2,000,000,000 "
       "2products/2,000,000,100"},
      {"sales rep", "type GLO:SalesRep \"MARY JONES\"",
       "ACME:P100 B2 1bids/50 ZETA:Q900 B2 1bids/2,000,000,000 2products/2,000,000,050"},
      // The line test and the price type, per line.
      {"distributor", "type Glo:Distributor \"SYSCO EAST\"", "ACME:P100 B2 1bids/50 1products/50"},
      {"net price type", "type Glo:BidPrice NET", "ZETA:P100 B3 1bids/7 1products/7"},
      {"bid price type", "type Glo:BidPrice BB", "ACME:P100 B2 1bids/50 1products/50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = run_window(c.script);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_EQ(outline(s.pages), c.outline) << s.pages;
  }
}

// What a line shows: its bid, agency, specification, quantity and prices; the units of a blank
// price are not shown; an approximate quantity is marked.
TEST_F(DetailProdTest, TheLineAndItsComments) {
  Shown s = run_window("type Glo:ProdCode P100\ntype Glo:Manufac \"\"");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.pages.find("TENDIX BROKERS"), std::string::npos) << s.pages;
  EXPECT_NE(s.pages.find("Detail Product Report"), std::string::npos);
  EXPECT_TRUE(std::regex_search(
      s.pages, std::regex(R"(Bid ID:\s+B1\s+Bid Agency:\s+CITY SCHOOLS\s+Sls.Rep:\s+JOHN SMITH)")))
      << s.pages;
  EXPECT_TRUE(
      std::regex_search(s.pages, std::regex(R"(Specification Line Item #\s*1\s+SPEC B1-1)")));
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(100\s+CS\s+12.50\s+CS\s+OI)"))) << s.pages;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Comments:\s+KEEP FROZEN)")));
  // B3's ZETA line: approximate, no delivered price, so neither price shows a unit.
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(APPX[^\n]*7\s+CS\s+P\s*\n)"))) << s.pages;
  EXPECT_EQ(s.pages.find("LB"), std::string::npos);
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Manufacturer\s)")));
  EXPECT_NE(s.pages.find("Mfr.Ref.#"), std::string::npos);
}

TEST_F(DetailProdTest, BrandWording) {
  GLO::Pellam = 1;
  Shown s = run_window(
      "expect ?ManufacPrompt Brand:\nexpect ?MfrTypeSizePrompt \"Brand Type/Size:\"\n"
      "type Glo:ProdCode P200");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Description\s+Brand\s)"))) << s.pages;
  EXPECT_NE(s.pages.find("Brand Ref#"), std::string::npos);
  EXPECT_EQ(s.pages.find("Manufacturer"), std::string::npos);
  EXPECT_EQ(s.pages.find("Mfr.Ref"), std::string::npos);
}

// ---- nothing to print, failures ----------------------------------------------------------------

TEST_F(DetailProdTest, NothingSelectedShowsNoPage) {
  Shown none = run_window("type Glo:ProdCode P200\ntype Glo:Agency \"COUNTY JAIL\"", false);
  ASSERT_TRUE(none.finished) << none.transcript;
  EXPECT_NE(none.transcript.find("\"NOTE...\" [information] \"Nothing to Preview.\""),
            std::string::npos)
      << none.transcript;
  EXPECT_EQ(none.transcript.find("preview \""), std::string::npos) << none.transcript;
}

TEST_F(DetailProdTest, NoCompanyDefaultsEndsTheRun) {
  write_fixture(false);
  Scripted user("press Print\nanswer Yes\nanswer Ok\npress Cancel");
  DETAILPRODLISTRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("\"No Company Defaults File\"")) << user.transcript();
  EXPECT_TRUE(user.shows("Please go to company defaults under the utility menu"));
  EXPECT_FALSE(user.shows("preview \""));
}

// ---- the window -------------------------------------------------------------------------------

TEST_F(DetailProdTest, TheWindowHasNoBidTypeAndResetsItsSelection) {
  Glo::Manufac = "ACME FOODS";
  Glo::OpenDate = 1;
  GLO::SalesRep = "JOHN SMITH";
  core::BeginDate1 = make_date(1, 1, 2020);
  Scripted user(
      "expect ?EndDate1 12/31/2099\nexpect ?BeginDate1 \"\"\nexpect ?Glo:Manufac \"\"\n"
      "expect ?GLO:SalesRep \"\"\nexpect ?GLO:TypeSize \"\"\npress Cancel");
  DETAILPRODLISTRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("window \"Detail Product Listing Report\"")) << user.transcript();
  EXPECT_FALSE(user.shows("GLO:BidType")) << user.transcript();
  EXPECT_EQ(Glo::OpenDate, 0);
  EXPECT_EQ(core::GlobalResponse, 2);
}

}  // namespace
}  // namespace tdx::reports::bids
