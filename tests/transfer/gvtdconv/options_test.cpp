// gvtdconv's options as a nightly job uses them: --yes passes the start window and answers the
// existing-data question, so a second run updates instead of asking; --log keeps each run's
// start, transcript and end; Cancel, No and a back office that cannot be reached end with exit
// status 1, and an unattended run never waits for an answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/transfer/gvtdconv/transfer_fixture.h"

namespace tdx::transfer {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int rc = -1;
  std::string err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs gvtdconv in `dir` with `args`; `script` answers it through TDX_SCRIPT when not empty.
Ran gvtdconv(const fs::path& dir, const std::vector<std::string>& args,
             const std::string& script = "") {
  if (!script.empty()) std::ofstream(dir / "script.txt") << script;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (script.empty())
      unsetenv("TDX_SCRIPT");
    else
      setenv("TDX_SCRIPT", "script.txt", 1);
    // No display and stdin at its end: nothing a person could answer.
    setenv("TDX_FRONTEND", "terminal", 1);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout) ||
        !std::freopen("err.txt", "w", stderr))
      _exit(127);
    std::vector<char*> argv{const_cast<char*>("gvtdconv")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TDX_GVTDCONV, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "err.txt")};
}

testing::Catalog catalog_in(const fs::path& dir) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  testing::Catalog c = testing::catalog();
  fs::current_path(here);
  return c;
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqltest::use_private_odbcinst();
    dir_ = fs::current_path() / "catalog";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string cmd =
        sqltest::generator() + " --sqlite '" + (dir_ / "GRANVEL.DB").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  fs::path dir_;
};

TEST_F(OptionsTest, YesRunsUnattendedAndTheLogKeepsEachRun) {
  Ran first = gvtdconv(dir_, {"--yes", "--log", "transfer.log"});
  ASSERT_EQ(first.rc, 0) << first.err;
  const testing::Catalog after_first = catalog_in(dir_);
  ASSERT_FALSE(after_first.at("PRODUCT").empty());
  std::string log = slurp(dir_ / "transfer.log");
  EXPECT_NE(log.find(" gvtdconv 0.9.0 started in "), std::string::npos) << log;
  EXPECT_NE(log.find("assumed: start window: Ok (--yes)"), std::string::npos) << log;
  EXPECT_EQ(log.find("Data already exists"), std::string::npos) << "empty files: no question";
  EXPECT_NE(log.find("window \"Xfer from Granvel\""), std::string::npos) << log;
  EXPECT_NE(log.find("  status \"Converted "), std::string::npos) << "the last count: " << log;
  EXPECT_NE(log.find(" gvtdconv ended: done\n"), std::string::npos) << log;

  // The second night: the question is answered and the catalog is the same, not doubled.
  Ran second = gvtdconv(dir_, {"--yes", "--log", "transfer.log"});
  ASSERT_EQ(second.rc, 0) << second.err;
  log = slurp(dir_ / "transfer.log");
  EXPECT_NE(log.find("assumed: Data already exists.  Continue? Yes (--yes)"), std::string::npos)
      << log;
  size_t ends = 0;
  for (size_t at = 0; (at = log.find("gvtdconv ended: done", at)) != std::string::npos; ++at)
    ++ends;
  EXPECT_EQ(ends, 2u) << "the log is appended to";
  EXPECT_EQ(catalog_in(dir_), after_first);
}

TEST_F(OptionsTest, CancelNoAndUnreachableBackOfficeExitWithOne) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* script;
    const char* ini;  // GVDBCONN.INI, "" for none
    const char* err;  // a piece of standard error, "" for any
  } const cases[] = {
      {"Cancel in the start window", {}, "press &Cancel\n", "", "cancelled"},
      {"No to the question", {}, "press &Ok\nanswer No\n", "", "cancelled"},
      // The file-open check asks about the back office; unattended, nobody answers.
      {"a back office that cannot be opened",
       {"--yes", "--log", "x.log"},
       "",
       "[Granvel]\nConnectionString=\n",
       ""},
  };
  // The catalog holds data, so the question comes.
  ASSERT_EQ(gvtdconv(dir_, {"--yes"}).rc, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "GVDBCONN.INI");
    if (*c.ini) std::ofstream(dir_ / "GVDBCONN.INI") << c.ini;
    Ran r = gvtdconv(dir_, c.args, c.script);
    EXPECT_EQ(r.rc, 1) << r.err;
    if (*c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_NE(slurp(dir_ / "x.log").find("gvtdconv ended: failed"), std::string::npos)
      << slurp(dir_ / "x.log");
}

}  // namespace
}  // namespace tdx::transfer
