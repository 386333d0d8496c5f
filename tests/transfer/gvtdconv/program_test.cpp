// The program as its user sees it, driven by a script in-process: the start and status windows,
// the question before adding to existing data, Cancel and No, the Items layout failure and a
// missing back-office table. The back office is the SQLite default GRANVEL.DB of the working
// directory (gvdbconn's built-in connection string).
#include "transfer/gvtdconv/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/record_file.h"
#include "files/standard_messages.h"
#include "runtime/ui/scripted_frontend.h"
#include "runtime/ui/window.h"
#include "tests/transfer/gvtdconv/transfer_fixture.h"

namespace tdx::transfer {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqltest::use_private_odbcinst();
    top_ = fs::current_path();
    fs::path dir = top_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    std::string cmd = sqltest::generator() + " --sqlite GRANVEL.DB 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  void TearDown() override {
    reports::set_halt_handler(nullptr);
    fs::current_path(top_);
  }
  // Runs the program with this script; returns the transcript. The script must be used whole.
  std::string run(const std::string& script) {
    ui::ScriptedFrontend fe;
    EXPECT_TRUE(fe.load(script).ok());
    {
      ui::ScopedFrontend scope(&fe);
      run_program();
    }
    EXPECT_TRUE(fe.finish().ok()) << fe.finish().text() << "\n" << fe.transcript();
    return fe.transcript();
  }
  void execute(const std::string& statement) {
    auto c = sql::SqlConnection::Connect("DRIVER=SQLite3;Database=" +
                                         (fs::current_path() / "GRANVEL.DB").string());
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->Execute(statement).ok()) << statement;
  }
  // gvdbconn's built-in connection string for this folder.
  static std::string default_connection() {
    std::string c = "DRIVER=SQLite3;Database=" + (fs::current_path() / "GRANVEL.DB").string();
    return c.size() <= 128 ? c : "DRIVER=SQLite3;Database=./GRANVEL.DB";
  }
  fs::path top_;
};

constexpr const char* kQuestion =
    "message \"Warning\" [question] \"Data already exists.  Continue?\" buttons \"&Yes|&No\" "
    "default 2";

TEST_F(ProgramTest, RunsOnceThenAsksBeforeAddingToExistingData) {
  EXPECT_EQ(run("press &Ok\n"),
            "window \"Xfer from Granvel\"\n"
            "  > press &Ok\n"
            "  window \"Xfer from Granvel\"\n"
            "    status \"Converted 514 Records\"\n"
            "  close \"Xfer from Granvel\"\n"
            "close \"Xfer from Granvel\"\n");
  testing::Catalog first = testing::catalog();
  // Every row written was counted once: brands, distributors, products, relations and codes.
  EXPECT_EQ(first["MANUF"].size() + first["DISTRI"].size() + first["PRODUCT"].size() +
                first["MFRDIST"].size() + first["MDPRODS"].size(),
            514u);
  EXPECT_FALSE(first["PRODUCT"].empty());
  EXPECT_FALSE(first["MDPRODS"].empty());

  // No: the files are closed untouched and the program ends.
  std::string t = run("press &Ok\nanswer No\n");
  EXPECT_NE(t.find(std::string(kQuestion) + " -> 2 \"&No\""), std::string::npos) << t;
  EXPECT_EQ(testing::catalog(), first);

  // Yes: a second run over unchanged data adds nothing.
  t = run("press &Ok\nanswer Yes\n");
  EXPECT_NE(t.find(std::string(kQuestion) + " -> 1 \"&Yes\""), std::string::npos) << t;
  // Only steps 4 and 5 count again: the relations and codes they translate.
  EXPECT_NE(t.find("    status \"Converted " +
                   std::to_string(first["MFRDIST"].size() + first["MDPRODS"].size()) +
                   " Records\"\n  close"),
            std::string::npos)
      << t;
  EXPECT_EQ(testing::catalog(), first);
}

// The status window serves its event loop while the steps run: at each timer event it already
// shows a later count, as the desktop repaints it and the terminal writes it.
TEST_F(ProgramTest, StatusWindowShowsTheCountGrowingWhileTheTransferRuns) {
  struct Watcher : ui::ScriptedFrontend {
    std::vector<long> seen;  // the count shown at each timer event of the status window
    ui::Wait next_input(ui::Window& win, bool timer_running, ui::UserInput* out) override {
      ui::Wait w = ui::ScriptedFrontend::next_input(win, timer_running, out);
      if (w == ui::Wait::Timer && win.id("?LOC:STATUS") != 0) {
        std::string shown = win.screen_text("?LOC:STATUS");
        size_t at = shown.find("Converted ");
        seen.push_back(at == std::string::npos ? 0 : std::atol(shown.c_str() + at + 10));
      }
      return w;
    }
  } fe;
  ASSERT_TRUE(fe.load("").ok());
  {
    ui::ScopedFrontend scope(&fe);
    // Every row gives the window a turn.
    EXPECT_TRUE(run_transfer_window(default_connection(), std::chrono::milliseconds(0)));
  }
  ASSERT_TRUE(fe.finish().ok()) << fe.finish().text();
  ASSERT_GT(fe.seen.size(), 100u);
  EXPECT_TRUE(std::is_sorted(fe.seen.begin(), fe.seen.end()));
  EXPECT_GT(fe.seen.back(), fe.seen.front());
  EXPECT_GT(std::set<long>(fe.seen.begin(), fe.seen.end()).size(), 100u);
  EXPECT_LE(fe.seen.back(), 514);
  EXPECT_NE(fe.transcript().find("  status \"Converted 514 Records\"\nclose"), std::string::npos)
      << fe.transcript();
}

TEST_F(ProgramTest, CancelEndsWithoutTouchingAnyFile) {
  EXPECT_EQ(run("press &Cancel\n"),
            "window \"Xfer from Granvel\"\n"
            "  > press &Cancel\n"
            "close \"Xfer from Granvel\"\n");
  EXPECT_FALSE(fs::exists("PRODUCT.DAT"));
  EXPECT_FALSE(fs::exists("PrinMfr.tps"));
}

TEST_F(ProgramTest, OneCrossReferenceRecordIsEnoughToAsk) {
  {
    data::RecordFile<IPR::Record> ipr(IPR::Decl());
    ASSERT_TRUE(ipr.create().ok());
    ASSERT_TRUE(ipr.open().ok());
    ipr.clear();
    ipr.rec().PRNCODE = "X";
    ipr.rec().ITMCODE = "Y";
    ASSERT_TRUE(ipr.add().ok());
  }
  run("press &Ok\nanswer No\n");
  // The missing files were created empty by the opening, and stay empty.
  testing::Catalog c = testing::catalog();
  EXPECT_TRUE(fs::exists("MANUF.DAT"));
  EXPECT_TRUE(c["MANUF"].empty());
  EXPECT_EQ(c["ItmProd"].size(), 1u);
}

TEST_F(ProgramTest, ItemsInNeitherLayoutEndsWithFileError) {
  execute("DROP TABLE Items");
  std::string t = run("press &Ok\nanswer OK\n");
  EXPECT_NE(t.find("message \"File Error\" [exclamation] \"Error File not found opening Items\" "
                   "buttons \"&OK\" default 1 -> 1"),
            std::string::npos)
      << t;
  EXPECT_TRUE(testing::catalog()["MANUF"].empty());
}

TEST_F(ProgramTest, MissingBackOfficeTableIsReportedAndEndsTheProgram) {
  execute("DROP TABLE Contacts");
  std::string halted;
  reports::set_halt_handler([&](const std::string& text) { halted = text; });
  std::string t = run("press &Ok\nanswer OK\n");
  EXPECT_EQ(halted, "Disk Error");
  EXPECT_NE(t.find("message \"File Access Error\" [information] \"File (Contacts in " +
                   default_connection() + ") could not be opened.  Error: File not found (2).\""),
            std::string::npos)
      << t;
  // Contacts is opened second: nothing of the catalog was created.
  EXPECT_FALSE(fs::exists("CusDist.tps"));
}

// A missing back-office database is reported with the connection it was looked for through
// (its password left out), never created empty.
TEST_F(ProgramTest, MissingBackOfficeIsReportedByItsConnectionNotCreated) {
  fs::remove("GRANVEL.DB");
  struct Case {
    std::string ini;    // GVDBCONN.INI, "" for none
    std::string named;  // how the message names CodeDefs
  };
  const Case cases[] = {
      {"", "CodeDefs in " + default_connection()},
      // A server that is not there (nothing listens on port 1).
      {"[Granvel]\nConnectionString=DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=1;"
       "pwd={se;cret};Database=granvel;Uid=bo;PASSWORD=other\n",
       "CodeDefs in DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=1;Database=granvel;Uid=bo"},
      {"[Granvel]\nConnectionString=\n", "CodeDefs, no connection string"},
  };
  for (const Case& c : cases) {
    fs::remove("GVDBCONN.INI");
    if (!c.ini.empty()) std::ofstream("GVDBCONN.INI") << c.ini;
    std::string halted;
    reports::set_halt_handler([&](const std::string& text) { halted = text; });
    std::string t = run("press &Ok\nanswer OK\n");
    EXPECT_EQ(halted, "Disk Error");
    EXPECT_NE(t.find("message \"File Access Error\" [information] \"File (" + c.named +
                     ") could not be opened.  Error: "),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("cret"), std::string::npos) << t;
    EXPECT_EQ(t.find("other"), std::string::npos) << t;
    EXPECT_FALSE(fs::exists("GRANVEL.DB"));
  }
}

// Values too large for their fields are stored as zero, and the run says how many and where.
TEST_F(ProgramTest, ValuesTooLargeAreCountedAndShownAtTheEnd) {
  ASSERT_TRUE(testing::add_test_rows("DRIVER=SQLite3;Database=" +
                                     (fs::current_path() / "GRANVEL.DB").string())
                  .ok());  // HEAVY-1, whose gross weight does not fit the product
  // The current price of CHKBRST-10 (42.50 since 2021) becomes one that does not fit.
  execute(
      "UPDATE Prices SET PRICE1 = 123456789012.5 WHERE ITM_CODE = 'CHKBRST-10' AND "
      "PRC_LIST_NBR = '' AND CST_CODE = '' AND PRICE1 = 42.5");
  std::string t = run("press &Ok\nanswer OK\n");
  EXPECT_NE(t.find("message \"Xfer from Granvel\" [exclamation] \"2 values too large for the "
                   "catalog's fields stored as zero: PRC1:PRICE1 (1), PRD:GROSS_WT (1).\""),
            std::string::npos)
      << t;
  data::RecordFile<PRD::Record> prd(PRD::Decl());
  ASSERT_TRUE(prd.open().ok());
  prd.rec().MANUFAC = "ACME FOODS";
  prd.rec().PROD_CODE = "CHKBRST-10";
  ASSERT_TRUE(prd.get(PRD::BY_MAN_PRO).ok());
  EXPECT_TRUE(prd.rec().PRICE1.get().is_zero());
  EXPECT_EQ(prd.rec().PRICE2.get().Normalized().ToString(), "42.25");
  // A second run writes nothing and has nothing to say.
  EXPECT_EQ(run("press &Ok\nanswer Yes\n").find("too large"), std::string::npos);
}

}  // namespace
}  // namespace tdx::transfer
