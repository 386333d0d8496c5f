// What the documentation tells a user to type, tried.
//
// The README's commands: a test that clones the repository afresh and builds it again would
// take longer than the whole test run (CI's tools/test.sh already starts from a fresh clone and
// runs tools/setup.sh). So this test takes every command of the README's indented blocks and
// checks that it names something that exists - a script of the repository, a program of the
// build tree (build/debug and build/release have the same layout), a program on PATH, or one
// the install target puts into bin/ - and runs the cheap ones as written against this build
// tree: the install (into a folder of its own instead of /usr/local), the sample data, the
// list of reports and the report run, answered on standard input as a person at a terminal
// would. Only the scripts that build (tools/setup.sh, test.sh, main-job.sh) are not run.
//
// Also: both man pages render without warnings, and the systemd units of docs/unattended.md
// pass `systemd-analyze verify`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TDX_SOURCE_DIR;
const fs::path kBuild = TDX_BINARY_DIR;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Shell {
  int rc = -1;
  std::string out, err;
};

// Runs a shell command line with `input` on standard input. The sanitizer build's leak check
// is told about fontconfig's own caches, which it keeps to the end of the process.
Shell Sh(const std::string& line, const std::string& input = "") {
  std::ofstream("sh-in.txt") << input;
  std::ofstream("lsan.supp") << "leak:libfontconfig.so\n";
  std::string env = "export LSAN_OPTIONS=suppressions=" + fs::absolute("lsan.supp").string() + "; ";
  int st = std::system((env + "(" + line + ") <sh-in.txt >sh-out.txt 2>sh-err.txt").c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Slurp("sh-out.txt"), Slurp("sh-err.txt")};
}

bool Executable(const fs::path& p) {
  return fs::is_regular_file(p) && ::access(p.c_str(), X_OK) == 0;
}

bool OnPath(const std::string& name) { return Sh("command -v " + name).rc == 0; }

// The README's commands: its indented code lines, comments cut off, in order.
std::vector<std::string> ReadmeCommands() {
  std::istringstream in(Slurp(kSource / "README.md"));
  std::vector<std::string> out;
  std::string line;
  bool fenced = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    if (fenced || line.rfind("    ", 0) != 0) continue;
    line = line.substr(4);
    if (size_t hash = line.find("  #"); hash != std::string::npos) line.resize(hash);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// "build/release/core/tendix" names the same file of this build tree.
std::string InBuildTree(const std::string& text) {
  return std::regex_replace(text, std::regex("(^|[ =])build/(debug|release)(/|\\b)"),
                            "$1" + kBuild.string() + "$3");
}

// The lines of a main job's script: what a person types to run that report.
std::string JobActions(const fs::path& job) {
  std::istringstream in(Slurp(job));
  std::string line, out;
  bool script = false;
  while (std::getline(in, line)) {
    if (script) out += line + "\n";
    script = script || line == "script";
  }
  return out;
}

TEST(Readme, EveryCommandNamesWhatExistsAndTheCheapOnesRun) {
  const std::vector<std::string> commands = ReadmeCommands();
  ASSERT_GE(commands.size(), 6u) << "the README's indented commands were not found";
  const fs::path prefix = fs::absolute("prefix");
  fs::remove_all(prefix);

  // The install first: it decides which bare program names a user has afterwards.
  bool installed = false;
  for (const std::string& c : commands) {
    if (c.rfind("cmake --install ", 0) != 0) continue;
    Shell r = Sh(InBuildTree(c) + " --prefix " + prefix.string());
    ASSERT_EQ(r.rc, 0) << c << "\n" << r.err;
    installed = true;
  }
  ASSERT_TRUE(installed) << "the README says how to install";

  for (const std::string& c : commands) {
    SCOPED_TRACE(c);
    std::istringstream words(c);
    std::string w;
    bool first = true;
    while (words >> w) {
      if (w == "&&") {
        first = true;
        continue;
      }
      if (!first) continue;
      first = false;
      if (w == "cd") {
        words >> w;
        EXPECT_TRUE(fs::is_directory(InBuildTree(w))) << w;
      } else if (w.rfind("./", 0) == 0) {
        EXPECT_TRUE(Executable(kSource / w)) << w << " is not a script of the repository";
      } else if (w.rfind("build/", 0) == 0) {
        EXPECT_TRUE(Executable(InBuildTree(w))) << w << " is not a program of the build tree";
      } else {
        EXPECT_TRUE(OnPath(w) || Executable(prefix / "bin" / w))
            << w << " is neither on PATH nor installed";
      }
    }
  }

  // The report run by hand, as written, with the answers a person would type.
  const fs::path data = fs::absolute("tdx-data"), out = fs::absolute("tdx-out");
  fs::remove_all(data);
  fs::remove_all(out);
  const std::string actions = JobActions(kSource / "tools/main-job/10-product-summary.job");
  ASSERT_FALSE(actions.empty());
  int ran = 0;
  for (const std::string& c : commands) {
    if (c.find("/tendix ") == std::string::npos) continue;
    std::string line = InBuildTree(c);
    line = std::regex_replace(line, std::regex("/tmp/tdx-data"), data.string());
    line = std::regex_replace(line, std::regex("/tmp/tdx-out"), out.string());
    Shell r = Sh(line, line.find(" run ") != std::string::npos ? actions : "");
    EXPECT_EQ(r.rc, 0) << c << "\n" << r.err;
    ++ran;
  }
  EXPECT_GE(ran, 3);
  EXPECT_TRUE(fs::exists(data / "PRODUCT.DAT"));
  EXPECT_TRUE(fs::exists(out / "ProductListPrint.pdf")) << "the report run left no PDF";

  // The installed program finds its libraries and the report module by itself.
  Shell v = Sh((prefix / "bin/tendix").string() + " --version");
  EXPECT_EQ(v.rc, 0) << v.err;
  EXPECT_EQ(v.out.rfind("tendix ", 0), 0u) << v.out;
  Shell list = Sh("env -u TDX_REPORTS_LIB " + (prefix / "bin/tendix").string() + " list --json");
  ASSERT_EQ(list.rc, 0) << list.err;
  nlohmann::json j = nlohmann::json::parse(list.out);
  ASSERT_TRUE(j.is_array());
  bool summary = false;
  for (const auto& e : j)
    summary =
        summary || (e["export"] == "PRODSUMMARYRPTMNU" && e["title"] == "Product Summary Report");
  EXPECT_TRUE(summary) << list.out;
  Shell g = Sh((prefix / "bin/gvtdconv").string() + " --version");
  EXPECT_EQ(g.rc, 0) << g.err;
  for (const char* page : {"tendix.1", "gvtdconv.1"})
    EXPECT_TRUE(fs::exists(prefix / "share/man/man1" / page)) << page;
}

TEST(ManPages, RenderWithoutWarnings) {
  if (!OnPath("man")) GTEST_SKIP() << "man is not installed (Debian package man-db)";
  for (const char* page : {"tendix.1", "gvtdconv.1"}) {
    SCOPED_TRACE(page);
    Shell r = Sh("MANWIDTH=80 man --warnings -l " + (kSource / "docs/man" / page).string());
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* section : {"NAME", "SYNOPSIS", "EXIT STATUS"})
      EXPECT_NE(r.out.find(section), std::string::npos) << section;
    // The exit codes the programs use, as the pages state them.
    EXPECT_NE(r.out.find("A usage error"), std::string::npos) << r.out;
  }
}

// The units of docs/systemd with the programs of this build tree in place of /usr/local/bin
// (systemd-analyze checks that the program it would start is there).
TEST(Unattended, SystemdUnitsVerify) {
  if (!OnPath("systemd-analyze"))
    GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
  const fs::path units = fs::absolute("units");
  fs::remove_all(units);
  fs::create_directories(units);
  int n = 0;
  for (const auto& e : fs::directory_iterator(kSource / "docs/systemd")) {
    std::string ext = e.path().extension();
    if (ext != ".service" && ext != ".timer") continue;
    std::string text = Slurp(e.path());
    text = std::regex_replace(text, std::regex("/usr/local/bin/tendix"), TENDIX_PATH);
    text = std::regex_replace(text, std::regex("/usr/local/bin/gvtdconv"), GVTDCONV_PATH);
    std::ofstream(units / e.path().filename()) << text;
    ++n;
  }
  ASSERT_EQ(n, 4) << "a service and a timer for the transfer and for the listing";
  Shell r =
      Sh("cd " + units.string() + " && systemd-analyze verify --man=no ./*.service ./*.timer");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The page shows what the files hold.
  const std::string page = Slurp(kSource / "docs/unattended.md");
  for (const char* line :
       {"ExecStart=/usr/local/bin/gvtdconv --yes --log /var/log/tendix/transfer.log",
        "OnCalendar=*-*-* 02:30:00", "OnCalendar=Mon *-*-* 06:00:00"})
    EXPECT_NE(page.find(line), std::string::npos) << line;
}

}  // namespace
