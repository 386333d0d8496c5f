// The bid award / activity analysis (ANALYSISRPTMNU) end to end: its option window in each form
// driven by a script over a few bid lines, the report previewed (or faxed) and its pages read
// back with pdftotext.
//
// Brands ACME FOODS (type/size L, broker # B-100) and ZETA FARMS (type/size S); distributors
// US FOODS (type/size A) and SYSCO EAST (type/size B); ACME FOODS has the id AC-US for US FOODS
// (MFRDIST), nobody has one for SYSCO EAST. Sales representatives JOHN SMITH (region EAST) and
// MARY JONES (region WEST). Competitors GREAT LAKES and GOLDEN STATE. COMPANY holds TENDIX
// BROKERS.
//
// Bid A1, CITY SCHOOLS, received 3/01/2024, JOHN SMITH. Lines (specification text, product):
//   1 MILK     ACME P100, ours won on 4/01/2024; no competitor bids. Quoted by US FOODS
//              (awarded, bid price 1.10) and SYSCO EAST (1.20). Standard comment "USE BY DATE"
//              and comment "KEEP COLD"; commission 12.50.
//   2 CHEESE   ZETA Z200; GREAT LAKES won (through SYSCO EAST) on 4/15/2024, target call
//              3/10/2024, terms "NET 30", notes.
//   3 NAPKINS  ACME P101; GOLDEN STATE bid (not awarded), target call 5/01/2024.
//   4 JUICE    ACME P102, ours won on 6/01/2024 and GREAT LAKES is marked awarded too;
//              comment "SHAKE WELL".
// Bid B2, COUNTY JAIL, received 1/15/2024, its representative GHOST REP not on file:
//   1 PEAS     ZETA Z201, a branded specification; nobody won.
// In view order (brand, bid, line): MILK NAPKINS JUICE | CHEESE PEAS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/fax.h"
#include "reports/bids/bid_analysis.h"
#include "runtime/path/path.h"
#include "runtime/report/render.h"
#include "tests/reports/bids/bid_reports_fixture.h"
#include "tests/support/smtp_server.h"

namespace tdx::reports::bids {
namespace {

namespace fs = std::filesystem;
using namespace testing;  // NOLINT: the fixture's helpers
using reports::testing::Count;

void write_fixture() {
  empty_files();
  fresh(MFRDIST::file);
  MFRDIST::file.close();
  fresh(REGIONS::file);
  REGIONS::file.close();
  fresh(PBComm::file);
  PBComm::file.close();
  fresh(StdComm::file);
  StdComm::file.close();

  add(MANUF::file, [](MAN::Record& r) {
    r.MANUF_NAME = "ACME FOODS";
    r.TYPE_SIZE = "L";
    r.BROKERNO = "B-100";
  });
  add(MANUF::file, [](MAN::Record& r) {
    r.MANUF_NAME = "ZETA FARMS";
    r.TYPE_SIZE = "S";
  });
  add(DISTRI::file, [](DIS::Record& r) {
    r.DISTRI_NAME = "US FOODS";
    r.TYPE_SIZE = "A";
  });
  add(DISTRI::file, [](DIS::Record& r) {
    r.DISTRI_NAME = "SYSCO EAST";
    r.TYPE_SIZE = "B";
  });
  add(MFRDIST::file, [](MDX::Record& r) {
    r.MANUF_NAME = "ACME FOODS";
    r.DISTRI_NAME = "US FOODS";
    r.MFR_DIST_ID = "AC-US";
  });
  add(SALESREP::file, [](SAL::Record& r) {
    r.SALES_REP = "JOHN SMITH";
    r.REGION = "EAST";
  });
  add(SALESREP::file, [](SAL::Record& r) {
    r.SALES_REP = "MARY JONES";
    r.REGION = "WEST";
  });
  for (const char* region : {"EAST", "WEST"})
    add(REGIONS::file, [&](REG::Record& r) { r.REGION = region; });
  for (const char* name : {"GREAT LAKES", "GOLDEN STATE"})
    add(COMP::file, [&](CMP::Record& r) { r.NAME = name; });
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "CITY SCHOOLS"; });
  add(AGENCY::file, [](AGE::Record& r) { r.AGENCY_NAME = "COUNTY JAIL"; });
  add(StdComm::file, [](STC::Record& r) {
    r.ID = 1;
    r.COMMENTS = "USE BY DATE";
  });
  add(PBComm::file, [](PBC::Record& r) {
    r.PB_ID = 11;
    r.STD_ID = 1;
  });

  add_bid({"A1", "CITY SCHOOLS", make_date(3, 1, 2024), make_date(3, 20, 2024), "JOHN SMITH"});
  add_bid({"B2", "COUNTY JAIL", make_date(1, 15, 2024), make_date(2, 1, 2024), "GHOST REP"});
  add_spec("A1", "1", "MILK", 1250);
  add_spec("A1", "2", "CHEESE");
  add_spec("A1", "3", "NAPKINS");
  add_spec("A1", "4", "JUICE");
  add(SPECSBID::file, [](SPE::Record& r) {
    r.BID_ID = "B2";
    r.LINE_NUM = "1";
    r.PRODUCT_SPEC = "PEAS";
    r.APPROVED_BRANDS = "ZETA OR EQUAL";
    r.BRANDED = 1;
  });

  add_product("A1", "1", "ACME FOODS", "P100", [](PRO::Record& r) {
    r.PB_ID = 11;
    r.AWARD_FLAG = "Y";
    r.AWARD_DATE = make_date(4, 1, 2024);
    r.PRICE = "1.25";
    r.UNIT = "CS";
    r.FUNIT = "LB";  // no FOB price: the unit does not print
    r.COMMENTS = "KEEP COLD";
  });
  add_product("A1", "2", "ZETA FARMS", "Z200", [](PRO::Record&) {});
  add_product("A1", "3", "ACME FOODS", "P101", [](PRO::Record&) {});
  add_product("A1", "4", "ACME FOODS", "P102", [](PRO::Record& r) {
    r.AWARD_FLAG = "Y";
    r.AWARD_DATE = make_date(6, 1, 2024);
    r.COMMENTS3 = "SHAKE WELL";
  });
  add_product("B2", "1", "ZETA FARMS", "Z201", [](PRO::Record&) {});

  add(DISTBID::file, [](BDI::Record& r) {
    r.BID_ID = "A1";
    r.LINE_NUM = "1";
    r.BID_LINE = bid_line("A1", "1");
    r.DISTRIBUTOR = "US FOODS";
    r.AWARD_FLAG = "Y";
    r.BID_PRICE = "1.10";
  });
  add(DISTBID::file, [](BDI::Record& r) {
    r.BID_ID = "A1";
    r.LINE_NUM = "1";
    r.BID_LINE = bid_line("A1", "1");
    r.DISTRIBUTOR = "SYSCO EAST";
    r.BID_PRICE = "1.20";
  });
  struct Competitor {
    const char *line, *name, *distributor, *award;
    int32_t call, awarded;
  };
  const Competitor competitors[] = {
      {"2", "GREAT LAKES", "SYSCO EAST", "Y", make_date(3, 10, 2024), make_date(4, 15, 2024)},
      {"3", "GOLDEN STATE", "", "N", make_date(5, 1, 2024), 0},
      {"4", "GREAT LAKES", "", "Y", 0, 0}};
  for (const Competitor& c : competitors) {
    ASSERT_TRUE(COMPBID::file.open().ok());
    COMPBID::file.clear();
    COB::Record& r = COMPBID::rec();
    r.BID_ID = "A1";
    r.LINE_NUM = c.line;
    r.BID_LINE = bid_line("A1", c.line);
    r.MANUFAC = c.name;
    r.DISTRI = c.distributor;
    r.AWARD_FLAG = c.award;
    r.CALL_DATE = c.call;
    r.AWARD_DATE = c.awarded;
    r.TERMS = "NET 30";
    r.PROD_CODE = "GL-1";
    COMPBID::file.memo(COB::COMMENTS_MEMO) =
        (std::string(60, '-').replace(0, 11, "WON ON COST") + "SECOND NOTE LINE");
    ASSERT_TRUE(COMPBID::file.add().ok());
    COMPBID::file.close();
  }
}

// What one run showed.
struct Outcome {
  Status status;
  std::string transcript;
  std::string pages;
};

// The window in `form` with `selection`, Print, the output dialog's preview, the preview closed
// (or, when nothing is expected, the "Nothing to Preview." note), Cancel.
Outcome run(const char* form, const std::string& selection, bool expect_pages = true) {
  fs::remove_all("out");
  Glo::Analysis = form;
  reports::testing::Scripted user(selection + "\npress Print\noutput preview\n" +
                                  (expect_pages ? "preview close\n" : "answer Ok\n") +
                                  "press Cancel\n");
  ANALYSISRPTMNU();
  Outcome r;
  r.status = user.fe.finish();
  r.transcript = user.transcript();
  if (fs::exists("out/AnalysisRpt.pdf")) r.pages = reports::testing::PdfText("out/AnalysisRpt.pdf");
  return r;
}

// The specification texts of the entries, in page order ("MILK JUICE CHEESE").
std::string listed(const std::string& pages) {
  std::string out;
  std::regex entry(R"(Spec\. Line Item # \S+\s+(\S+))");
  for (auto it = std::sregex_iterator(pages.begin(), pages.end(), entry);
       it != std::sregex_iterator(); ++it)
    out += (out.empty() ? "" : " ") + (*it)[1].str();
  return out;
}

// The totals band: "won lost n/a total".
std::string counts(const std::string& pages) {
  std::smatch m;
  if (std::regex_search(
          pages, m,
          std::regex(
              R"(Products Listed >\s+Won:\s+(\d+)\s+Lost:\s+(\d+)\s+N/A\s+(\d+)\s+Total:\s+(\d+))")))
    return m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str();
  return "";
}

class AnalysisTest : public BidReportTest {
 protected:
  void SetUp() override {
    BidReportTest::SetUp();
    write_fixture();
  }
  void TearDown() override {
    Glo::Analysis = "";
    BidReportTest::TearDown();
  }
};

// ---- the line tests -------------------------------------------------------------------------

TEST_F(AnalysisTest, EachSelectionListsItsLinesInBrandOrder) {
  struct Case {
    const char* what;
    const char* selection;
    const char* listed;
    const char* counts;
  } cases[] = {
      {"ALL, awarded (the window's start)", "", "MILK JUICE CHEESE", "2 1 0 3"},
      {"ALL, not awarded", "press ?NotAwardedRadio", "NAPKINS PEAS", "0 0 2 2"},
      {"ALL, all", "press ?AwardedAllRadio", "MILK NAPKINS JUICE CHEESE PEAS", "2 1 2 5"},
      {"WON", "press ?PrintBidsWon", "MILK JUICE", "2 0 0 2"},
      // A competitor marked awarded beside our own award: listed as lost, counted as won.
      {"LOST, whatever the hidden Awarded choice", "press ?NotAwardedRadio\npress ?PrintBidsLost",
       "JUICE CHEESE", "1 1 0 2"},
      // Our own award date counts without competitor bids.
      {"award dates: our own",
       "press ?AwardedAllRadio\ntype BeginDate2 4/01/2024\n"
       "type EndDate2 4/10/2024",
       "MILK", "1 0 0 1"},
      {"award dates: a competitor's",
       "press ?AwardedAllRadio\ntype BeginDate2 4/10/2024\n"
       "type EndDate2 4/20/2024",
       "CHEESE", "0 1 0 1"},
      {"target call dates",
       "press ?AwardedAllRadio\ntype BeginDate3 3/01/2024\n"
       "type EndDate3 3/31/2024",
       "CHEESE", "0 1 0 1"},
      {"competitor, any of the line's bids",
       "press ?AwardedAllRadio\n"
       "type Glo:Competitor \"GOLDEN STATE\"",
       "NAPKINS", "0 0 1 1"},
      {"brand type/size", "press ?AwardedAllRadio\ntype GLO:TypeSize S", "CHEESE PEAS", "0 1 1 2"},
      {"distributor: a quote", "press ?AwardedAllRadio\ntype Glo:Distributor \"US FOODS\"", "MILK",
       "1 0 0 1"},
      {"distributor: a quote or a competitor bid through it",
       "press ?AwardedAllRadio\ntype Glo:Distributor \"SYSCO EAST\"", "MILK CHEESE", "1 1 0 2"},
      {"distributor, awarded to it only",
       "press ?AwardedAllRadio\ntype Glo:Distributor \"SYSCO EAST\"\npress ?LOC:AWARDEDONLY",
       "CHEESE", "0 1 0 1"},
      {"distributor type/size", "press ?AwardedAllRadio\ntype Glo:DistTypeSize B", "MILK",
       "1 0 0 1"},
      {"branded checked", "press ?AwardedAllRadio\npress ?Glo:Brand", "PEAS", "0 0 1 1"},
      // Unchecked again the box holds "N": no restriction.
      {"branded unchecked", "press ?AwardedAllRadio\npress ?Glo:Brand\npress ?Glo:Brand",
       "MILK NAPKINS JUICE CHEESE PEAS", "2 1 2 5"},
      {"bid", "press ?AwardedAllRadio\ntype Glo:BID_ID B2", "PEAS", "0 0 1 1"},
      {"received dates", "press ?AwardedAllRadio\ntype BeginDate1 2/01/2024",
       "MILK NAPKINS JUICE CHEESE", "2 1 1 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = run("T", c.selection);
    ASSERT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_EQ(listed(r.pages), c.listed) << r.pages;
    EXPECT_EQ(counts(r.pages), c.counts);
  }
}

TEST_F(AnalysisTest, RegionGoesThroughTheBidsSalesRepresentative) {
  GLO::Pellam = 1;  // the region is offered under brand wording only
  struct Case {
    const char* region;
    const char* listed;
  } cases[] = {
      // B2's representative is not on file: never listed with a region.
      {"EAST", "MILK NAPKINS JUICE CHEESE"},
      {"", "MILK NAPKINS JUICE CHEESE PEAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    Outcome r =
        run("T", std::string("press ?AwardedAllRadio\ntype GLO:Region \"") + c.region + "\"");
    ASSERT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_EQ(listed(r.pages), c.listed);
  }
  Outcome none = run("T", "press ?AwardedAllRadio\ntype GLO:Region WEST", false);
  EXPECT_TRUE(none.status.ok()) << none.transcript;
  EXPECT_TRUE(none.transcript.find("Nothing to Preview.") != std::string::npos);
}

// ---- the three forms ------------------------------------------------------------------------

TEST_F(AnalysisTest, TheThreeFormsCountAlikeAndPrintTheirOwnBands) {
  struct Case {
    const char* form;
    const char* title;
    int product_bands;  // "Manufacturer:" once per entry
    const char* distributor_heading;
    bool bid_prices, commission;
  } cases[] = {
      {"T", "Total Bid Award / Activity Report", 5, "Distributors To Be Quoted / Bid Price:", true,
       true},
      {"D", "Detail Bid Award / Activity Report", 5, "Distributors To Be Quoted:", false, false},
      {"S", "Summary Bid Activity Report", 0, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // "Show Comm$" is offered by the total form only.
    Outcome r = run(c.form, std::string("press ?AwardedAllRadio") +
                                (c.form[0] == 'T' ? "\npress ?ShowComm" : ""));
    ASSERT_TRUE(r.status.ok()) << r.status.ToString() << "\n" << r.transcript;
    EXPECT_TRUE(r.transcript.find(std::string("window \"") + c.title) != std::string::npos);
    EXPECT_GE(Count(r.pages, c.title), 1);
    EXPECT_EQ(listed(r.pages), "MILK NAPKINS JUICE CHEESE PEAS");
    EXPECT_EQ(counts(r.pages), "2 1 2 5");
    EXPECT_EQ(Count(r.pages, "ZETA OR EQUAL"), 1) << "the approved brands of PEAS";
    EXPECT_EQ(Count(r.pages, "Manufacturer:"), c.product_bands);
    EXPECT_EQ(Count(r.pages, "\"WON\""), c.product_bands == 0 ? 0 : 2 + 1);  // + US FOODS
    EXPECT_EQ(Count(r.pages, "Competition Awarded:"), c.product_bands == 0 ? 0 : 2);
    EXPECT_EQ(Count(r.pages, "Distributors To Be Quoted"), c.distributor_heading ? 1 : 0);
    if (c.distributor_heading) {
      EXPECT_EQ(Count(r.pages, c.distributor_heading), 1);
      // The brand's id for an awarded distributor, "WON" before its name; none for SYSCO EAST.
      const std::string us = "(AC-US) \"WON\" US FOODS";
      EXPECT_EQ(Count(r.pages, us + (c.bid_prices ? " / 1.10" : "")), 1) << r.pages;
      EXPECT_EQ(Count(r.pages, "SYSCO EAST / 1.20"), c.bid_prices ? 1 : 0);
      EXPECT_EQ(Count(r.pages, "(AC-US) SYSCO"), 0);
    }
    EXPECT_EQ(Count(r.pages, "/ 1.10"), c.bid_prices ? 1 : 0);
    EXPECT_EQ(Count(r.pages, "Commission"), c.commission ? 1 * 5 : 0);
    EXPECT_EQ(Count(r.pages, "$12.50"), c.commission ? 1 : 0);
  }
}

TEST_F(AnalysisTest, TheProductBandOfAnEntry) {
  Outcome r = run("T", "press ?AwardedAllRadio\ntype Glo:BID_ID A1");
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  // Award marks in entry order (MILK NAPKINS JUICE CHEESE), the word between double quotes.
  std::string marks;
  std::regex mark(R"(\n\s*("WON"|"LOST"|"\*\*\*\*")\s*\n)");
  for (auto it = std::sregex_iterator(r.pages.begin(), r.pages.end(), mark);
       it != std::sregex_iterator(); ++it)
    marks += (marks.empty() ? "" : " ") + (*it)[1].str();
  EXPECT_EQ(marks, "\"WON\" \"****\" \"WON\" \"LOST\"") << r.pages;
  EXPECT_EQ(Count(r.pages, "B-100"), 3) << "ACME's broker number on its three entries";
  // A delivered price without an FOB price: the FOB unit stays blank.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.pages, m, std::regex(R"(1\.25\s+CS\s*(\S*))")));
  EXPECT_NE(m[1].str(), "LB");
  // The competitor's notes in two parts of 60 characters, terms and product.
  EXPECT_EQ(Count(r.pages, "WON ON COST"), 2);
  EXPECT_EQ(Count(r.pages, "SECOND NOTE LINE"), 2);
  EXPECT_EQ(Count(r.pages, "NET 30"), 2);
  // No commission column unless asked for.
  EXPECT_EQ(Count(r.pages, "Commission"), 0);
}

TEST_F(AnalysisTest, CommentsWithTheirLabelOnceAnEntry) {
  struct Case {
    const char* what;
    const char* form;
    const char* selection;
    int labels, standard, own;
  } cases[] = {
      {"not asked for", "D", "", 0, 0, 0},
      // MILK: the standard comment carries the label, its own comment none; JUICE: its own
      // comment with the label.
      {"asked for", "D", "press ?LOC:PRINTCOMMENTS", 2, 1, 2},
      {"summary form", "S", "press ?LOC:PRINTCOMMENTS", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = run(c.form, std::string("type Glo:BID_ID A1\n") + c.selection);
    ASSERT_TRUE(r.status.ok()) << r.transcript;
    EXPECT_EQ(Count(r.pages, "Comments:"), c.labels) << r.pages;
    EXPECT_EQ(Count(r.pages, "USE BY DATE"), c.standard);
    EXPECT_EQ(Count(r.pages, "KEEP COLD") + Count(r.pages, "SHAKE WELL"), c.own);
  }
}

// The rule that opens a brand is a line, not text: it shows on the page as the room it takes
// (ten thousandths of an inch, 0.72 pt) above the first entry of each brand after the first.
TEST_F(AnalysisTest, GroupedByBrandEachBrandOpensWithARule) {
  // The gaps in points between the tops of successive entries of the one page.
  auto gaps = [](const std::string& selection) {
    Outcome r = run("S", selection);
    EXPECT_TRUE(r.status.ok()) << r.transcript;
    const std::string boxes =
        reports::testing::RunCommand("pdftotext -bbox out/AnalysisRpt.pdf - 2>/dev/null");
    std::vector<double> tops, out;
    std::regex agency(R"re(yMin="([0-9.]+)"[^>]*>Agency:<)re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), agency);
         it != std::sregex_iterator(); ++it)
      tops.push_back(std::stod((*it)[1].str()));
    for (size_t i = 1; i < tops.size(); ++i) out.push_back(tops[i] - tops[i - 1]);
    return out;
  };
  // MILK NAPKINS JUICE (ACME) | CHEESE PEAS (ZETA): the third gap crosses the brands.
  const std::vector<double> plain = gaps("press ?AwardedAllRadio");
  const std::vector<double> grouped = gaps("press ?AwardedAllRadio\npress ?GrpByMfr");
  ASSERT_EQ(plain.size(), 4u);
  ASSERT_EQ(grouped.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(plain[i], plain[0], 0.05);
    EXPECT_NEAR(grouped[i], plain[0] + (i == 2 ? 0.72 : 0.0), 0.05);
  }
}

// ---- the window -----------------------------------------------------------------------------

TEST_F(AnalysisTest, WindowShowsItsControlsAsTheSelectionAsks) {
  struct Case {
    const char* what;
    const char* form;
    bool brand_wording;
    const char* actions;
    bool answered;  // the script could act on every control it names
  } cases[] = {
      {"dates at opening", "T", false, "expect ?EndDate1 12/31/2099\nexpect ?BeginDate1", true},
      {"Show Comm$ in the total form", "T", false, "press ?ShowComm", true},
      {"no Show Comm$ in the detail form", "D", false, "press ?ShowComm", false},
      {"no Show Comm$ in the summary form", "S", false, "press ?ShowComm", false},
      {"no region without brand wording", "T", false, "type GLO:Region EAST", false},
      {"region with brand wording", "T", true, "type GLO:Region EAST\nexpect ?GLO:Region EAST",
       true},
      {"a region not on file: the regions' lookup", "T", true,
       "type GLO:Region NORTH\nlookup WEST\nexpect ?GLO:Region WEST", true},
      {"the calendar on an award date", "T", false,
       "key F2 ?EndDate2\ndate 4/30/2024\nexpect ?EndDate2 4/30/2024", true},
      {"brand wording texts", "T", true,
       "expect ?ManufacPrompt Brand:\nexpect ?MfrTypeSizePrompt Brand Type/Size:\n"
       "expect ?MfrRefPrompt Brand Ref#:",
       true},
      {"own texts", "T", false,
       "expect ?ManufacPrompt Manufacturer:\nexpect ?MfrTypeSizePrompt Mfr Type/Size:", true},
      {"awarded-only hidden without a distributor", "T", false, "press ?LOC:AWARDEDONLY", false},
      {"awarded-only with a distributor", "T", false,
       "type Glo:Distributor \"US FOODS\"\npress ?LOC:AWARDEDONLY", true},
      {"awarded-only hidden again", "T", false,
       "type Glo:Distributor \"US FOODS\"\ntype Glo:Distributor \"\"\npress ?LOC:AWARDEDONLY",
       false},
      {"Awarded hidden after WON", "T", false, "press ?PrintBidsWon\npress ?NotAwardedRadio",
       false},
      {"Awarded back with ALL", "T", false,
       "press ?PrintBidsWon\npress ?PrintBidsAll\npress ?NotAwardedRadio", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLO::Pellam = c.brand_wording ? 1 : 0;
    Glo::Analysis = c.form;
    reports::testing::Scripted user(std::string(c.actions) + "\npress Cancel\n");
    ANALYSISRPTMNU();
    Status s = user.fe.finish();
    EXPECT_EQ(s.ok(), c.answered) << s.ToString() << "\n" << user.transcript();
  }
  GLO::Pellam = 0;
}

TEST_F(AnalysisTest, ACancelledOutputDialogRunsNothing) {
  Glo::Analysis = "T";
  reports::testing::Scripted user("press Print\noutput cancel\npress Cancel\n");
  ANALYSISRPTMNU();
  Status s = user.fe.finish();
  EXPECT_TRUE(s.ok()) << s.ToString() << "\n" << user.transcript();
  EXPECT_FALSE(user.shows("Generating Report"));
  EXPECT_FALSE(user.shows("preview \""));
}

// ---- fax ------------------------------------------------------------------------------------

TEST_F(AnalysisTest, FaxRunLeavesPagesAndACompleteJob) {
  fs::create_directories("F/KQXFXSVR");
  set_drive_root('F', fs::absolute("F").string());
  FAX::AFEBase = "F:\\KQXFXSVR";
  {
    data::RecordFile<FAX::Record> server(FAX::Decl());  // the fax server's job file
    server.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    ASSERT_TRUE(server.create().ok());
  }
  Glo::Analysis = "D";
  reports::testing::Scripted user(
      "press ?AwardedAllRadio\npress Print\noutput fax number=5551234567 name=\"Buyer\"\n"
      "press ?Cancel\n");
  ANALYSISRPTMNU();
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
  EXPECT_EQ(f.rec().SUBJECT.view(), "Bid Analysis Rpt");
  EXPECT_EQ(f.rec().SETTO.view(), "Buyer");
  ASSERT_TRUE(report::page_images_to_pdf(pages, "fax.pdf").ok());
  std::string t = reports::testing::PdfText("fax.pdf");
  EXPECT_EQ(counts(t), "2 1 2 5") << t;
}

// ---- e-mail ---------------------------------------------------------------------------------

TEST_F(AnalysisTest, EmailRunSendsTheReportAsPdf) {
  tdx::testing::SmtpServer smtp;
  reports::testing::WriteSettings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
                                  "\nFrom=reports@broker.example\n");
  const std::string marker =
      "Analysis " + std::to_string(getpid()) + "-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  Glo::Analysis = "S";
  reports::testing::Scripted user(
      "press ?AwardedAllRadio\npress Print\noutput email to=office@example.com file=.\\activity "
      "name=\"Office\" subject=\"" +
      marker + "\"\npress ?Cancel\n");
  ANALYSISRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.transcript();
  EXPECT_TRUE(user.shows(": sent")) << user.transcript();
  std::string msg = smtp.message_with(marker);
  ASSERT_FALSE(msg.empty()) << "no message arrived";
  ASSERT_TRUE(tdx::testing::SmtpServer::save_pdf_attachment(msg, "got.pdf"));
  const std::string t = reports::testing::PdfText("got.pdf");
  EXPECT_EQ(listed(t), "MILK NAPKINS JUICE CHEESE PEAS") << t;
  EXPECT_EQ(counts(t), "2 1 2 5");
  EXPECT_TRUE(fs::exists("activity.pdf"));
}

}  // namespace
}  // namespace tdx::reports::bids
