// The transfer when something fails under it: another station holding a catalog file (a write
// lock, or a reader that keeps a commit from finishing), a file that cannot grow (a size limit,
// as on a full disk), the back office lost in the middle of a run (PostgreSQL), and a principal
// renamed in the back office. Each failure ends the run with its message; what the run leaves is
// whole rows only, it counts no row it did not write, and a run after the cause is gone ends
// exactly as an uninterrupted run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "data/record_file.h"
#include "runtime/datetime/datetime.h"
#include "runtime/store/errors.h"
#include "runtime/ui/scripted_frontend.h"
#include "tests/transfer/gvtdconv/transfer_fixture.h"
#include "transfer/gvtdconv/files.h"
#include "transfer/gvtdconv/steps.h"

namespace tdx::transfer {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Another station: a process of its own that opens a catalog file and holds a lock on it until
// it is released. A write lock keeps every other writer out; a read lock (an open read
// transaction) lets others write but keeps their commits from finishing.
class LockHolder {
 public:
  LockHolder(const fs::path& file, bool write_lock) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      const std::string begin = write_lock
                                    ? "con.execute('BEGIN IMMEDIATE')\n"
                                    : "con.execute('BEGIN')\n"
                                      "con.execute('SELECT count(*) FROM meta').fetchall()\n";
      const std::string program =
          "import sqlite3, time\n"
          "con = sqlite3.connect('" +
          file.string() + "', isolation_level=None)\n" + begin +
          "print('held', flush=True)\ntime.sleep(600)\n";
      execl("/usr/bin/python3", "python3", "-c", program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[5] = {};
    held_ = read(fds[0], buf, 4) == 4 && std::string(buf) == "held";
    close(fds[0]);
  }
  ~LockHolder() { release(); }
  bool held() const { return held_; }
  void release() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

// One in-process run of the five steps: what it returned, its counter, what the user saw.
struct RunResult {
  Status status;
  long counter = 0;
  std::string transcript;
};

// Runs the steps on the files of the working directory, answering messages from `script`.
// `on_count` sees each count together with the steps (to do something mid-run).
RunResult run_steps(const std::string& connection, const std::string& script,
                    const std::function<void(long, TransferFiles&)>& on_count = nullptr,
                    milliseconds lock_wait = milliseconds(300), bool shorter_commit_wait = false) {
  ui::ScriptedFrontend fe;
  EXPECT_TRUE(fe.load(script).ok());
  ui::ScopedFrontend scope(&fe);
  RunResult run;
  TransferFiles files;
  EXPECT_TRUE(files.open_all(connection).ok());
  EXPECT_TRUE(files.open_items(connection).ok());
  if (shorter_commit_wait) {
    for (store::KeyedFile* f : std::initializer_list<store::KeyedFile*>{
             &files.prinmfr, &files.cusdist, &files.itmprod, &files.mfrdist, &files.mdprods})
      EXPECT_TRUE(f->send("LockWait=1").ok());
  }
  TransferSteps steps(
      files,
      [&](long n) {
        if (on_count) on_count(n, files);
      },
      /*rows_per_commit=*/7, lock_wait);
  steps.set_today(make_date(6, 15, 2024));
  run.status = steps.run();
  run.counter = steps.counter();
  files.close_all();
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().text() << "\n" << fe.transcript();
  run.transcript = fe.transcript();
  return run;
}

// Rows the first three steps wrote: one brand, distributor or product per counted row.
long written_rows(const testing::Catalog& c) {
  return static_cast<long>(c.at("MANUF").size() + c.at("DISTRI").size() + c.at("PRODUCT").size());
}

// Every record of `part` is a record of `whole`: nothing the run wrote differs from what an
// uninterrupted run writes (no blank price, no name handed to another principal).
void expect_part_of(const testing::Catalog& part, const testing::Catalog& whole) {
  for (const auto& [label, records] : part) {
    const std::vector<std::string>& all = whole.at(label);
    for (const std::string& r : records)
      EXPECT_TRUE(std::binary_search(all.begin(), all.end(), r))
          << label << " holds a record an uninterrupted run does not write: " << r.substr(0, 60);
  }
  // No cross reference without its product.
  EXPECT_EQ(part.at("ItmProd").size(), part.at("PRODUCT").size());
}

class FailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqltest::use_private_odbcinst();
    top_ = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(top_);
    fs::create_directories(top_);
  }
  void TearDown() override { fs::current_path(top_.parent_path()); }
  // The generated back office with the test rows, on SQLite.
  std::string sqlite_backoffice() {
    const fs::path bo = top_ / "bo.db";
    std::string cmd = sqltest::generator() + " --sqlite '" + bo.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string conn = "DRIVER=SQLite3;Database=" + bo.string();
    EXPECT_TRUE(testing::add_test_rows(conn).ok());
    EXPECT_TRUE(testing::fit_heavy_row(conn).ok());
    return conn;
  }
  // The catalog an uninterrupted run writes from `conn`.
  testing::Catalog reference(const std::string& conn) {
    enter("reference");
    RunResult r = run_steps(conn, "");
    EXPECT_TRUE(r.status.ok()) << r.status.ToString();
    testing::Catalog c = testing::catalog();
    EXPECT_FALSE(c.at("MDPRODS").empty());
    return c;
  }
  fs::path enter(const std::string& name) {
    fs::path dir = top_ / name;
    fs::create_directories(dir);
    fs::current_path(dir);
    return dir;
  }
  fs::path top_;
};

TEST_F(FailureTest, LockedCatalogFileEndsTheRunBeforeItsStepAndSkipsNothing) {
  const std::string conn = sqlite_backoffice();
  const testing::Catalog want = reference(conn);
  struct Case {
    const char* file;
    bool brands_written;  // the steps before the locked file's step ran
  } cases[] = {{"PrinMfr.tps", false}, {"MFRDIST.DAT", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path dir = enter(c.file + std::string(".run"));
    {
      TransferFiles create_them;
      ASSERT_TRUE(create_them.open_all(conn).ok());
    }
    LockHolder holder(dir / c.file, /*write_lock=*/true);
    ASSERT_TRUE(holder.held());
    RunResult r = run_steps(conn, "answer OK\n");
    EXPECT_EQ(r.status.code(), store::kFileLocked) << r.status.ToString();
    EXPECT_NE(r.transcript.find("message \"File Access Error\" [information] \"File (" +
                                (dir / c.file).string() + ") could not be opened.  Error: "),
              std::string::npos)
        << r.transcript;
    holder.release();
    const testing::Catalog got = testing::catalog();
    EXPECT_EQ(r.counter, written_rows(got));
    EXPECT_EQ(got.at("MANUF").empty(), !c.brands_written);
    EXPECT_TRUE(got.at("MFRDIST").empty());
    expect_part_of(got, want);
    // Once the other station lets go, a run ends as an uninterrupted one.
    EXPECT_TRUE(run_steps(conn, "").status.ok());
    EXPECT_EQ(testing::catalog(), want);
  }
}

TEST_F(FailureTest, ReaderHoldingProductKeepsTheCommitFromEndingAndTheRunFails) {
  const std::string conn = sqlite_backoffice();
  const testing::Catalog want = reference(conn);
  const fs::path dir = enter("run");
  // The reader comes in the middle of step 3, when some products are written already.
  std::unique_ptr<LockHolder> reader;
  long step3_starts = static_cast<long>(want.at("MANUF").size() + want.at("DISTRI").size());
  RunResult r = run_steps(
      conn, "answer OK\n",
      [&](long n, TransferFiles&) {
        if (!reader && n == step3_starts + 20)
          reader = std::make_unique<LockHolder>(dir / "PRODUCT.DAT", false);
      },
      milliseconds(300), /*shorter_commit_wait=*/true);
  ASSERT_TRUE(reader && reader->held());
  reader.reset();
  EXPECT_EQ(r.status.code(), store::kTransactionFailed) << r.status.ToString();
  EXPECT_NE(r.transcript.find("message \"Record Insert Error\" [information] \"An error was "
                              "experienced during the update of record.  Error: Transaction "
                              "failed: "),
            std::string::npos)
      << r.transcript;
  const testing::Catalog got = testing::catalog();
  EXPECT_GE(got.at("PRODUCT").size(), 14u);  // the groups committed before the reader came
  EXPECT_LT(got.at("PRODUCT").size(), want.at("PRODUCT").size());
  EXPECT_EQ(r.counter, written_rows(got));
  expect_part_of(got, want);
  EXPECT_TRUE(run_steps(conn, "").status.ok());
  EXPECT_EQ(testing::catalog(), want);
}

TEST_F(FailureTest, FileThatCannotGrowEndsTheRunWithItsMessage) {
  sqlite_backoffice();
  // The program's own run (prices as of today) is the yardstick.
  const fs::path ref = enter("reference");
  fs::create_symlink(top_ / "bo.db", ref / "GRANVEL.DB");
  ASSERT_EQ(testing::run_gvtdconv(ref, "press &Ok\n"), 0);
  const testing::Catalog want = testing::catalog();
  const fs::path dir = enter("run");
  fs::create_symlink(top_ / "bo.db", dir / "GRANVEL.DB");
  // No file may grow past half of what the products take.
  const auto limit = static_cast<rlim_t>(fs::file_size(ref / "PRODUCT.DAT") / 2);
  EXPECT_EQ(testing::run_gvtdconv(dir, "press &Ok\nanswer OK\n", {}, limit), 1);
  std::ifstream in(dir / "transcript.txt");
  const std::string transcript((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(transcript.find("message \"Record Insert Error\" [information] \"An error was "
                            "experienced during the update of record.  Error: "),
            std::string::npos)
      << transcript;
  const testing::Catalog got = testing::catalog();
  EXPECT_LT(got.at("PRODUCT").size(), want.at("PRODUCT").size());
  expect_part_of(got, want);
  // With room again, a run finishes the transfer.
  EXPECT_EQ(testing::run_gvtdconv(dir, "press &Ok\nanswer Yes\n"), 0);
  EXPECT_EQ(testing::catalog(), want);
}

TEST_F(FailureTest, BackOfficeLostMidRunEndsTheRunWithTheDriversMessage) {
  if (sqltest::pg_base().empty())
    GTEST_SKIP() << "no PostgreSQL server: TDX_PG_PORT, TDX_PG_USER, TDX_PG_PASSWORD and "
                    "TDX_PG_DB are not set (tools/test.sh starts one)";
  std::string error;
  const std::string conn = sqltest::make_backoffice(true, "current", &error);
  ASSERT_FALSE(conn.empty()) << error;
  ASSERT_TRUE(testing::add_test_rows(conn).ok());
  const testing::Catalog want = reference(conn);
  enter("run");
  // In the middle of step 3 the server ends the transfer's connection, as when it stops.
  const long step3_starts = static_cast<long>(want.at("MANUF").size() + want.at("DISTRI").size());
  bool lost = false;
  RunResult r = run_steps(conn, "answer OK\n", [&](long n, TransferFiles& files) {
    if (lost || n != step3_starts + 10) return;
    auto pid = files.prices.connection()->Query("SELECT pg_backend_pid()");
    auto admin = sql::SqlConnection::Connect(sqltest::pg_base());
    ASSERT_TRUE(pid.ok() && admin.ok() && !pid->rows.empty());
    const Value backend[] = {Value(std::stol(*pid->rows[0][0]))};
    ASSERT_TRUE((*admin)->Execute("SELECT pg_terminate_backend(?)", backend).ok());
    lost = true;
  });
  ASSERT_TRUE(lost);
  EXPECT_EQ(r.status.code(), store::kFileSystemError) << r.status.ToString();
  EXPECT_NE(r.transcript.find("message \"Record Retrieval Error\" [information] \"Error: (["),
            std::string::npos)
      << r.transcript;
  const testing::Catalog got = testing::catalog();
  EXPECT_EQ(r.counter, written_rows(got));
  expect_part_of(got, want);
  // With the back office there again, a run completes the catalog.
  EXPECT_TRUE(run_steps(conn, "").status.ok());
  EXPECT_EQ(testing::catalog(), want);
  sqltest::drop_backoffice(true, "current");
}

// A principal renamed in the back office keeps its brand; the names it had and has reach no
// other principal's brand record.
TEST_F(FailureTest, RenamedPrincipalKeepsItsBrandAndNoOtherTakesIt) {
  const std::string conn = sqlite_backoffice();
  enter("run");
  ASSERT_TRUE(run_steps(conn, "").status.ok());
  auto c = sql::SqlConnection::Connect(conn);
  ASSERT_TRUE(c.ok());
  const std::string item =
      "INSERT INTO Items (AUTOID, PRIN_CODE, CODE, DESCRIPTION, PACK, SIZE, SIZE_UM, UPC, "
      "GROSS_WEIGHT, NET_WEIGHT, CATCH_WEIGHT, BID_ITEM, DISCONTINUED, PACK_SIZE_TX, USERID) "
      "VALUES ";
  for (const std::string& statement :
       {// ACME is now "Acme Global"; a new principal has its old name, another its new one.
        std::string("UPDATE Principal SET NAME = 'Acme Global' WHERE CODE = 'ACME'"),
        std::string("INSERT INTO Principal (AUTOID, CODE, NAME, ADR1, USERID) VALUES "
                    "(9101, 'NEWACME', 'Acme Foods', '1 New St', 'ADMIN'), "
                    "(9102, 'GLOBAL', 'ACME GLOBAL', '2 Globe Rd', 'ADMIN')"),
        item + "(9103, 'ACME', 'AFTER-1', 'After Rename', 1, 1, 'EA', '1', 1, 1, 'N', 'Y', "
               "'N', '1/1 EA', 'ADMIN')",
        item + "(9104, 'GLOBAL', 'GLOBE-1', 'Globe Item', 1, 1, 'EA', '1', 1, 1, 'N', 'Y', "
               "'N', '1/1 EA', 'ADMIN')",
        std::string("INSERT INTO Pr_Ct (AUTOID, PRN, SF, CST, ST, PRNID, USERID) VALUES "
                    "(9105, 'GLOBAL', '', 'SYSCO', '', 'GLOBE-SYSCO', 'ADMIN'), "
                    "(9106, 'NEWACME', '', 'USF', '', 'NEW-USF', 'ADMIN')")}) {
    ASSERT_TRUE((*c)->Execute(statement).ok()) << statement;
  }
  ASSERT_TRUE(run_steps(conn, "").status.ok());

  data::RecordFile<PMF::Record> pmf(PMF::Decl());
  data::RecordFile<MAN::Record> man(MAN::Decl());
  data::RecordFile<PRD::Record> prd(PRD::Decl());
  data::RecordFile<MDX::Record> mdx(MDX::Decl());
  for (store::KeyedFile* f : std::initializer_list<store::KeyedFile*>{&pmf, &man, &prd, &mdx})
    ASSERT_TRUE(f->open().ok());
  struct Principal {
    const char* code;
    const char* name;   // the back-office name the cross reference keeps
    const char* brand;  // "" when not transferred
  } principals[] = {
      {"ACME", "ACME GLOBAL", "ACME FOODS"},
      {"NEWACME", "", ""},  // a third "Acme Foods": not transferred, as before the rename
      {"GLOBAL", "ACME GLOBAL", "ACME GLOBAL"},
  };
  for (const Principal& p : principals) {
    pmf.rec().PRICODE = p.code;
    ASSERT_EQ(pmf.get(PMF::BYPRICODE).ok(), *p.brand != 0) << p.code;
    if (*p.brand == 0) continue;
    EXPECT_EQ(pmf.rec().PRINAME.str(), p.name) << p.code;
    EXPECT_EQ(pmf.rec().MFRNAME.str(), p.brand) << p.code;
  }
  // One brand record per principal: the brand names of the cross reference are the brands.
  std::set<std::string> brands, xref_brands;
  ASSERT_TRUE(man.set_file().ok());
  while (man.next().ok()) brands.insert(man.rec().MANUF_NAME.str());
  ASSERT_TRUE(pmf.set_file().ok());
  while (pmf.next().ok()) xref_brands.insert(pmf.rec().MFRNAME.str());
  EXPECT_EQ(brands, xref_brands);
  man.rec().MANUF_NAME = "ACME GLOBAL";
  ASSERT_TRUE(man.get(MAN::BY_MANUF).ok());
  EXPECT_EQ(man.rec().ADDRESS.str(), "2 Globe Rd");
  // Products and relations land under their own principal's brand.
  for (auto [brand, code] : {std::pair{"ACME FOODS", "AFTER-1"}, {"ACME GLOBAL", "GLOBE-1"}}) {
    prd.rec().MANUFAC = brand;
    prd.rec().PROD_CODE = code;
    EXPECT_TRUE(prd.get(PRD::BY_MAN_PRO).ok()) << brand << " " << code;
  }
  mdx.rec().MANUF_NAME = "ACME GLOBAL";
  mdx.rec().DISTRI_NAME = "SYSCO CENTRAL";
  ASSERT_TRUE(mdx.get(MDX::BY_MANUF_DST).ok());
  EXPECT_EQ(mdx.rec().MFR_DIST_ID.str(), "GLOBE-SYSCO");
  mdx.rec().MANUF_NAME = "ACME FOODS";
  mdx.rec().DISTRI_NAME = "US FOODS \xD1ORTH";
  ASSERT_TRUE(mdx.get(MDX::BY_MANUF_DST).ok());
  EXPECT_NE(mdx.rec().MFR_DIST_ID.str(), "NEW-USF");
}

}  // namespace
}  // namespace tdx::transfer
