// The bid award summary (BIDAWARDSUMRPTMNU) and the bid brand summary list (BIDMFRLISTRPT,
// BIDMFRLISTRPTMNU) end to end: the windows driven by a script over one small bid, the pages
// previewed and read back with pdftotext.
//
// Bid A1, CITY SCHOOLS, a minority bid received 1/10/2024 and opened 2/01/2024 at 10:00 AM,
// delivery 3/01/2024 to 6/30/2024. Its lines, with the brand products offered (PRODBID, added
// in this order), the competitors' bids (COMPBID) and the distributors that quoted (DISTBID):
//   1  branded  ACME FOODS P100 DRY    awarded, price basis D   quoted by SYSCO EAST
//   2           ZETA FARMS Z200 FROZEN                          quoted by US FOODS
//               RIVAL CO (through US FOODS) awarded
//   3  branded  ACME FOODS P101 FROZEN awarded, price basis F   quoted by SYSCO EAST
//               OTHER CO (through SYSCO EAST) awarded
//   4           ACME FOODS P102 DRY;  RIVAL CO - nothing awarded
//   5           ZETA FARMS Z201 DRY    awarded, price basis blank  quoted by US FOODS
// Bid A2, COUNTY JAIL, not a minority bid: line 1, ACME FOODS P100 awarded.
// COMPANY holds TENDIX BROKERS.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/bid_award_summary.h"
#include "reports/bids/bid_brand_list.h"
#include "runtime/datetime/datetime.h"
#include "tests/support/report_kit.h"

namespace tdx::reports::bids {
namespace {

namespace fs = std::filesystem;
using testing::Scripted;

// ---- fixture --------------------------------------------------------------------------------

template <typename File>
void fresh(File& f) {
  ASSERT_TRUE(f.create(true).ok());
  ASSERT_TRUE(f.open().ok());
}

template <typename File, typename Fill>
void add(File& f, Fill fill) {
  f.clear();
  fill(f.rec());
  ASSERT_TRUE(f.add().ok());
}

struct Offer {
  const char* bid;
  const char* line;
  const char* brand;
  const char* code;
  const char* division;
  const char* award;
  const char* basis;
};

struct CompetitorBid {
  const char* bid;
  const char* line;
  const char* competitor;
  const char* distributor;
  const char* award;
};

void write_company(bool with_record) {
  fresh(COMPANY::file);
  if (with_record) add(COMPANY::file, [](COM::Record& r) { r.COMPANY = "TENDIX BROKERS"; });
  COMPANY::file.close();
}

void write_fixture() {
  write_company(true);
  // The lookup files of the window.
  fresh(MANUF::file);
  for (const char* name : {"ACME FOODS", "ZETA FARMS"})
    add(MANUF::file, [&](MAN::Record& r) { r.MANUF_NAME = name; });
  MANUF::file.close();
  fresh(DISTRI::file);
  for (const char* name : {"SYSCO EAST", "US FOODS"})
    add(DISTRI::file, [&](DIS::Record& r) { r.DISTRI_NAME = name; });
  DISTRI::file.close();
  fresh(PRODUCT::file);
  for (auto [brand, code] : {std::pair{"ACME FOODS", "P100"},
                             {"ACME FOODS", "P101"},
                             {"ACME FOODS", "P102"},
                             {"ZETA FARMS", "Z200"},
                             {"ZETA FARMS", "Z201"}}) {
    add(PRODUCT::file, [&](PRD::Record& r) {
      r.MANUFAC = brand;
      r.PROD_CODE = code;
    });
  }
  PRODUCT::file.close();
  fresh(AGENCY::file);
  for (const char* name : {"CITY SCHOOLS", "COUNTY JAIL"})
    add(AGENCY::file, [&](AGE::Record& r) { r.AGENCY_NAME = name; });
  AGENCY::file.close();

  fresh(HEADBID::file);
  add(HEADBID::file, [](HEA::Record& r) {
    r.BID_ID = "A1";
    r.BID_AGENCY = "CITY SCHOOLS";
    r.DATE_RECD = make_date(1, 10, 2024);
    r.OPEN_DATE = make_date(2, 1, 2024);
    r.OPEN_TIME = 10 * 360000 + 1;
    r.AM_PM = "AM";
    r.DEL_FROMDATE = make_date(3, 1, 2024);
    r.DEL_TODATE = make_date(6, 30, 2024);
    r.MINIOR_BID = "Y";
  });
  add(HEADBID::file, [](HEA::Record& r) {
    r.BID_ID = "A2";
    r.BID_AGENCY = "COUNTY JAIL";
    r.MINIOR_BID = "N";
  });
  HEADBID::file.close();

  fresh(SPECSBID::file);
  for (auto [bid, line, spec, branded] : {std::tuple{"A1", "1", "BEEF PATTY 4 OZ", 1},
                                          {"A1", "2", "FISH PORTION 3 OZ", 0},
                                          {"A1", "3", "PEACHES DICED", 1},
                                          {"A1", "4", "APPLE SLICES", 0},
                                          {"A1", "5", "MILK 1 PCT", 0},
                                          {"A2", "1", "BEEF PATTY 4 OZ", 0}}) {
    add(SPECSBID::file, [&](SPE::Record& r) {
      r.BID_ID = bid;
      r.LINE_NUM = line;
      r.PRODUCT_SPEC = spec;
      r.BRANDED = static_cast<uint8_t>(branded);
    });
  }
  SPECSBID::file.close();

  fresh(PRODBID::file);
  for (const Offer& o : {Offer{"A1", "1", "ACME FOODS", "P100", "DRY", "Y", "D"},
                         {"A1", "2", "ZETA FARMS", "Z200", "FROZEN", "N", "D"},
                         {"A1", "3", "ACME FOODS", "P101", "FROZEN", "Y", "F"},
                         {"A1", "4", "ACME FOODS", "P102", "DRY", "N", "F"},
                         {"A1", "5", "ZETA FARMS", "Z201", "DRY", "Y", ""},
                         {"A2", "1", "ACME FOODS", "P100", "DRY", "Y", "D"}}) {
    add(PRODBID::file, [&](PRO::Record& r) {
      r.BID_ID = o.bid;
      r.LINE_NUM = o.line;
      r.BID_LINE = std::string(Str<24>(o.bid).raw()) + o.line;
      r.MANUFAC = o.brand;
      r.PBCODE = o.code;
      r.PROD_DIVISON = o.division;
      r.AWARD_FLAG = o.award;
      r.PRICE_BASIS = o.basis;
      r.PACK = "6/10";
      r.DESCRIP = std::string("ITEM ") + o.code;
      r.QUAN = 850;
      r.UNITS = "CS";
      r.PRICE = "41.80";
      r.UNIT = "CS";
      r.FPRICE = "40.10";
      r.ALLOW = "1.25 CS";
      r.NET = "BB";
      r.MFR_REFNUM = std::string("R-") + o.code;
      r.MFRAWARD = std::string("AW-") + o.code;
    });
  }
  PRODBID::file.close();

  fresh(COMPBID::file);
  for (const CompetitorBid& c : {CompetitorBid{"A1", "2", "RIVAL CO", "US FOODS", "Y"},
                                 {"A1", "3", "OTHER CO", "SYSCO EAST", "Y"},
                                 {"A1", "4", "RIVAL CO", "US FOODS", "N"}}) {
    add(COMPBID::file, [&](COB::Record& r) {
      r.BID_ID = c.bid;
      r.LINE_NUM = c.line;
      r.BID_LINE = std::string(Str<24>(c.bid).raw()) + c.line;
      r.MANUFAC = c.competitor;
      r.DISTRI = c.distributor;
      r.AWARD_FLAG = c.award;
      r.PROD_CODE = "RV-9";
      r.PACK = "10 LB";
      r.PROD_DES = "COMPETING ITEM";
      r.PRICE = "35.90 CS";
      r.TERMS = "NET 30";
    });
  }
  COMPBID::file.close();

  fresh(DISTBID::file);
  for (auto [line, distributor] :
       {std::pair{"1", "SYSCO EAST"}, {"2", "US FOODS"}, {"3", "SYSCO EAST"}, {"5", "US FOODS"}}) {
    add(DISTBID::file, [&](BDI::Record& r) {
      r.BID_ID = "A1";
      r.LINE_NUM = line;
      r.BID_LINE = std::string(Str<24>("A1").raw()) + line;
      r.DISTRIBUTOR = distributor;
    });
  }
  DISTBID::file.close();
}

// ---- runs -----------------------------------------------------------------------------------

struct Shown {
  std::string transcript;
  std::string pages;  // pdftotext -layout of the previewed PDF; empty without one
  bool finished = false;
};

// Runs `export_fn` answered by `script`; the preview's PDF is out/<pdf>.
Shown run_script(void (*export_fn)(), const std::string& script, const std::string& pdf) {
  testing::ExportRun r = testing::RunExport(export_fn, script, "out/" + pdf);
  Shown s;
  s.transcript = r.transcript;
  s.finished = r.status.ok() && r.halts.empty();
  if (!s.finished) s.transcript += "\n" + r.status.ToString();
  if (r.wrote_pdf) s.pages = r.text();
  return s;
}

// The window with `selection`, then Print, Yes (preview) and the preview closed (or, without
// pages, the empty-run message answered).
Shown run_window(void (*window)(), const std::string& selection, const std::string& pdf,
                 bool expect_pages = true) {
  return run_script(window,
                    selection + "\npress &Print\nanswer Yes\n" +
                        (expect_pages ? "preview close\n" : "answer Ok\n") + "press Cancel\n",
                    pdf);
}

Shown award_summary(const std::string& selection, bool expect_pages = true) {
  return run_window(BIDAWARDSUMRPTMNU, selection, "BidAwardSumRpt.pdf", expect_pages);
}

Shown brand_list(const std::string& selection, bool expect_pages = true) {
  return run_window(BIDMFRLISTRPTMNU, selection, "BidMfrListRpt.pdf", expect_pages);
}

// The award summary's rows in page order: each line number followed by W for its won band
// and L for its lost band ("1W 2L 3WL").
std::string award_rows(const std::string& pages) {
  std::string out;
  std::istringstream in(pages);
  std::smatch m;
  for (std::string row; std::getline(in, row);) {
    if (std::regex_search(row, m, std::regex(R"(Line Item #:\s+(\S+))")))
      out += (out.empty() ? "" : " ") + m[1].str();
    if (row.find("\"Won\"") != std::string::npos) out += "W";
    if (row.find("\"Lost\"") != std::string::npos) out += "L";
  }
  return out;
}

// The brand list's bands in page order: BID for a bid heading, the brand of a brand heading,
// the product code of a row ("BID ACME FOODS P100 ...").
std::string list_rows(const std::string& pages) {
  std::string out;
  std::istringstream in(pages);
  std::smatch m;
  auto put = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
  for (std::string row; std::getline(in, row);) {
    if (row.find("Agency:") != std::string::npos) put("BID");
    if (std::regex_search(row, m, std::regex(R"((?:Manufacturer|Brand):\s+(\S+ \S+))"))) put(m[1]);
    if (std::regex_search(row, m, std::regex(R"(^\s*([PZ]\d{3})\s)"))) put(m[1]);
  }
  return out;
}

class BidAwardBrandListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    testing::WriteSettings();
    write_fixture();
  }
  void TearDown() override {
    GLO::Pellam = 0;
    testing::ExpectFilesReleased();
  }
};

// ---- the bid award summary ------------------------------------------------------------------

TEST_F(BidAwardBrandListTest, AwardSummaryPrintsTheAwardedLinesOfTheSelection) {
  struct Case {
    const char* what;
    const char* script;
    const char* rows;
  } cases[] = {
      // Won only, lost only, both, nothing awarded (4: absent), won with a blank price basis.
      {"every awarded line", "type Glo:BID_ID A1", "1W 2L 3WL 5W"},
      // A brand limits the rows whose brand product is awarded; the lines awarded only to a
      // competitor still print.
      {"brand", "type Glo:BID_ID A1\ntype Glo:Manufac \"ACME FOODS\"", "1W 2L 3WL"},
      {"other brand", "type Glo:BID_ID A1\ntype Glo:Manufac \"ZETA FARMS\"", "2L 5W"},
      {"product code", "type Glo:BID_ID A1\ntype Glo:ProdCode P101", "2L 3WL"},
      {"division", "type Glo:BID_ID A1\ntype Glo:Division DRY", "1W 2L 5W"},
      // The distributor narrows every row, competitor-awarded ones too.
      {"distributor", "type Glo:BID_ID A1\ntype Glo:Distributor \"SYSCO EAST\"", "1W 3WL"},
      {"distributor of the lost line", "type Glo:BID_ID A1\ntype Glo:Distributor \"US FOODS\"",
       "2L 5W"},
      // The two boxes add their conditions; unchecking takes them away again.
      {"minority bid", "type Glo:BID_ID A1\npress Minority", "1W 2L 3WL 5W"},
      {"branded lines", "type Glo:BID_ID A1\npress \"Include Brand Info\"", "1W 3WL"},
      {"both boxes checked and unchecked",
       "type Glo:BID_ID A1\npress Minority\npress \"Include Brand Info\"\npress Minority\n"
       "press \"Include Brand Info\"",
       "1W 2L 3WL 5W"},
      {"other bid", "type Glo:BID_ID A2", "1W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = award_summary(c.script);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_EQ(award_rows(s.pages), c.rows) << s.pages;
  }
}

TEST_F(BidAwardBrandListTest, AwardSummaryWithNothingToPrint) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      {"minority box on a bid that is not", "type Glo:BID_ID A2\npress Minority"},
      {"branded lines on a bid without", "type Glo:BID_ID A2\npress \"Include Brand Info\""},
      {"a brand whose products won nothing on the bid",
       "type Glo:BID_ID A2\ntype Glo:Manufac \"ZETA FARMS\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = award_summary(c.script, false);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_TRUE(s.transcript.find("\"Nothing to Preview.\"") != std::string::npos) << s.transcript;
    EXPECT_TRUE(s.pages.empty());
  }
}

TEST_F(BidAwardBrandListTest, AwardSummaryBands) {
  Shown s = award_summary("type Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  const std::string& p = s.pages;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(TENDIX BROKERS)"))) << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(Bid Award Report)"))) << p;
  // The line band.
  EXPECT_TRUE(std::regex_search(
      p, std::regex(R"(Agency: +CITY SCHOOLS +Bid ID: +A1 +Rec'd Date: +1/10/2024 +)"
                    R"(Open Date/Time: +2/01/2024 +10:00 +AM)")))
      << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(Line Item #: +3 +Spec Description: +PEACHES)")))
      << p;
  // The won band: the product's values, D/F from the price basis ('D' DEL, 'F' and blank FOB).
  EXPECT_TRUE(std::regex_search(
      p, std::regex(R"(P100 +6/10 +ITEM P100 +850 +CS +41\.80 +CS +1\.25 CS +BB +DEL\s*\n)")))
      << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(P101 [^\n]* BB +FOB\s*\n)"))) << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(Z201 [^\n]* BB +FOB\s*\n)"))) << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"("Won" +Mfr Ref#: +R-P100 +Mfr Award#: +AW-P100)")))
      << p;
  // The lost band.
  EXPECT_TRUE(std::regex_search(
      p, std::regex(R"(Competition Awarded: +Manufacturer: +RIVAL CO +Distributor: +US FOODS)")))
      << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"("Lost" +Notes: +NET 30)"))) << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(RV-9 +10 LB +COMPETING ITEM +35\.90 CS)"))) << p;
}

TEST_F(BidAwardBrandListTest, AwardSummaryBrandWording) {
  GLO::Pellam = 1;
  Shown s = award_summary("expect ?BrandPrompt Brand:\ntype Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_TRUE(std::regex_search(s.pages, std::regex(R"(Competition Awarded: +Brand: +RIVAL CO)")))
      << s.pages;
  EXPECT_EQ(s.pages.find("Manufacturer"), std::string::npos) << s.pages;
}

// Without a company record the run says so and prints nothing.
TEST_F(BidAwardBrandListTest, AwardSummaryWithoutCompanyDefaults) {
  write_company(false);
  Shown s = run_script(BIDAWARDSUMRPTMNU,
                       "type Glo:BID_ID A1\npress &Print\nanswer Yes\nanswer Ok\npress Cancel\n",
                       "BidAwardSumRpt.pdf");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.transcript.find("\"Company Defaults Not Found\""), std::string::npos) << s.transcript;
  EXPECT_NE(s.transcript.find("\"Please set company defaults under Utility Menu\""),
            std::string::npos);
  EXPECT_EQ(s.transcript.find("preview \""), std::string::npos) << s.transcript;
  EXPECT_TRUE(s.pages.empty());
}

// ---- the bid brand summary list -------------------------------------------------------------

TEST_F(BidAwardBrandListTest, BrandListHeadingsAndRows) {
  struct Case {
    const char* what;
    const char* script;
    const char* rows;
  } cases[] = {
      {"two brands in order", "type Glo:BID_ID A1",
       "BID ACME FOODS P100 P101 P102 ZETA FARMS Z200 Z201"},
      // A distributor keeps the lines it quoted; a brand without such lines has no heading.
      {"distributor of one brand's lines",
       "type Glo:BID_ID A1\ntype Glo:Distributor \"SYSCO EAST\"", "BID ACME FOODS P100 P101"},
      {"distributor of the other brand's lines",
       "type Glo:BID_ID A1\ntype Glo:Distributor \"US FOODS\"", "BID ZETA FARMS Z200 Z201"},
      {"brand", "type Glo:BID_ID A1\ntype Glo:Manufac \"ZETA FARMS\"", "BID ZETA FARMS Z200 Z201"},
      {"product code", "type Glo:BID_ID A1\ntype Glo:ProdCode P101", "BID ACME FOODS P101"},
      {"division", "type Glo:BID_ID A1\ntype Glo:Division FROZEN",
       "BID ACME FOODS P101 ZETA FARMS Z200"},
      {"minority bid", "type Glo:BID_ID A1\npress Minority",
       "BID ACME FOODS P100 P101 P102 ZETA FARMS Z200 Z201"},
      {"branded lines", "type Glo:BID_ID A1\npress \"Include Brand Info\"",
       "BID ACME FOODS P100 P101"},
      {"branded lines checked and unchecked",
       "type Glo:BID_ID A1\npress \"Include Brand Info\"\npress \"Include Brand Info\"",
       "BID ACME FOODS P100 P101 P102 ZETA FARMS Z200 Z201"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s = brand_list(c.script);
    ASSERT_TRUE(s.finished) << s.transcript;
    EXPECT_EQ(list_rows(s.pages), c.rows) << s.pages;
  }
  Shown none = brand_list("type Glo:BID_ID A2\npress Minority", false);
  ASSERT_TRUE(none.finished) << none.transcript;
  EXPECT_NE(none.transcript.find("\"Nothing to Preview.\""), std::string::npos) << none.transcript;
}

TEST_F(BidAwardBrandListTest, BrandListBands) {
  Shown s = brand_list("type Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  const std::string& p = s.pages;
  EXPECT_NE(p.find("Bid Manufacturer Summary"), std::string::npos) << p;
  EXPECT_TRUE(std::regex_search(
      p, std::regex(R"(Agency: +CITY SCHOOLS +Open Date: +2/01/2024 +Delivery Period: +)"
                    R"(3/01/2024 +to +6/30/2024)")))
      << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(Bid ID: +A1\s)"))) << p;
  EXPECT_TRUE(std::regex_search(
      p, std::regex(R"(Product Code +Product Description +Del Price +FOB Price +Allowance)")))
      << p;
  EXPECT_TRUE(std::regex_search(p, std::regex(R"(P100 +ITEM P100 +41\.80 +40\.10 +1\.25 CS)")))
      << p;
}

TEST_F(BidAwardBrandListTest, BrandListBrandWording) {
  GLO::Pellam = 1;
  Shown s = brand_list("expect ?BrandPrompt Brand:\ntype Glo:BID_ID A1");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.pages.find("Bid Brand Summary"), std::string::npos) << s.pages;
  EXPECT_EQ(list_rows(s.pages), "BID ACME FOODS P100 P101 P102 ZETA FARMS Z200 Z201");
  EXPECT_EQ(s.pages.find("Manufactur"), std::string::npos) << s.pages;
}

// The main module runs the list directly over its selection globals: the preview question
// comes first, and Cancel there ends the run before anything is read.
TEST_F(BidAwardBrandListTest, BrandListRunDirectly) {
  Glo::BID_ID = "A1";
  Glo::Manufac = "ACME FOODS";
  Shown s = run_script(BIDMFRLISTRPT, "answer Yes\npreview close\n", "BidMfrListRpt.pdf");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_EQ(list_rows(s.pages), "BID ACME FOODS P100 P101 P102") << s.pages;

  // No: printed (to the spool printer of the settings), the run completed.
  fs::remove_all("spool");
  Shown printed = run_script(BIDMFRLISTRPT, "answer No\n", "BidMfrListRpt.pdf");
  ASSERT_TRUE(printed.finished) << printed.transcript;
  EXPECT_NE(printed.transcript.find("print \"BidMfrListRpt\" 1 page"), std::string::npos)
      << printed.transcript;
  EXPECT_EQ(list_rows(testing::PdfText("spool/000001.pdf")), "BID ACME FOODS P100 P101 P102");
  EXPECT_EQ(core::GlobalResponse, 1);

  Shown cancelled = run_script(BIDMFRLISTRPT, "answer Cancel\n", "BidMfrListRpt.pdf");
  ASSERT_TRUE(cancelled.finished) << cancelled.transcript;
  EXPECT_TRUE(cancelled.pages.empty());
  EXPECT_EQ(cancelled.transcript.find("Generating"), std::string::npos) << cancelled.transcript;
  EXPECT_EQ(core::GlobalResponse, 2);
}

// The company's name comes from the first COMPANY record read at the start of the run, never
// from whatever an earlier procedure left in the buffer; without a record it prints blank and
// the list still runs.
TEST_F(BidAwardBrandListTest, BrandListCompanyFromTheRecord) {
  Glo::BID_ID = "A1";
  COMPANY::rec().COMPANY = "LEFT IN MEMORY";
  Shown s = run_script(BIDMFRLISTRPT, "answer Yes\npreview close\n", "BidMfrListRpt.pdf");
  ASSERT_TRUE(s.finished) << s.transcript;
  EXPECT_NE(s.pages.find("TENDIX BROKERS"), std::string::npos) << s.pages;
  EXPECT_EQ(s.pages.find("LEFT IN MEMORY"), std::string::npos) << s.pages;

  write_company(false);
  COMPANY::rec().COMPANY = "LEFT IN MEMORY";
  Shown blank = run_script(BIDMFRLISTRPT, "answer Yes\npreview close\n", "BidMfrListRpt.pdf");
  ASSERT_TRUE(blank.finished) << blank.transcript;
  EXPECT_EQ(list_rows(blank.pages), "BID ACME FOODS P100 P101 P102 ZETA FARMS Z200 Z201");
  EXPECT_EQ(blank.pages.find("LEFT IN MEMORY"), std::string::npos) << blank.pages;
  EXPECT_EQ(blank.pages.find("TENDIX BROKERS"), std::string::npos) << blank.pages;
  EXPECT_EQ(blank.transcript.find("Company Defaults"), std::string::npos) << blank.transcript;
}

TEST_F(BidAwardBrandListTest, WindowsOpenWithClearedSelections) {
  using Export = void (*)();
  for (auto [window, title] :
       {std::pair<Export, const char*>{BIDAWARDSUMRPTMNU, "Bid Award Summary Report"},
        {BIDMFRLISTRPTMNU, "Bid Manufacturer List Report"}}) {
    SCOPED_TRACE(title);
    Glo::BID_ID = "A1";
    Glo::Minority = "Y";
    Glo::Brand = "Y";
    Scripted user(
        "expect ?Glo:BID_ID \"\"\nexpect ?Glo:Manufac \"\"\nexpect ?BrandPrompt Manufacturer:\n"
        "press Cancel");
    window();
    ASSERT_TRUE(user.fe.finish().ok()) << user.transcript();
    EXPECT_TRUE(user.shows(std::string("window \"") + title + "\"")) << user.transcript();
    EXPECT_TRUE(Glo::Minority.blank());
    EXPECT_EQ(core::GlobalResponse, 2);
  }
}

}  // namespace
}  // namespace tdx::reports::bids
