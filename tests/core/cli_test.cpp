// The command lines of tendix and gvtdconv: one exit-code convention (0 done, 1 the run failed
// or was cancelled, 2 a usage error) and the message a user gets for each mistake; --data
// before or after the command; standard input for imports; `tendix list` with titles and as
// JSON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int rc = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `program args` in the current folder with `input` on standard input.
Outcome Exec(const std::string& program, const std::string& args, const std::string& input = "") {
  std::ofstream("stdin.txt") << input;
  std::string cmd = program + " " + args + " <stdin.txt >out.txt 2>err.txt";
  int st = std::system(cmd.c_str());
  Outcome o;
  o.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.out = Slurp("out.txt");
  o.err = Slurp("err.txt");
  return o;
}

const std::string kTendix = TENDIX_PATH;
const std::string kGvtdconv = GVTDCONV_PATH;
const std::string kModule = std::string("--lib ") + HOST_TEST_MODULE;

struct Case {
  const char* what;
  const std::string* program;
  std::string args;
  int rc;
  const char* out;  // a piece standard output holds ("" : anything)
  const char* err;  // a piece standard error holds ("" : must be empty)
};

TEST(CommandLine, ExitCodesAndMessages) {
  // A data folder with one brand; the test module says data=yes when it runs in it.
  fs::remove_all("data");
  ASSERT_EQ(Exec(kTendix, "data import - --data data",
                 "{\"file\":\"MANUF\",\"MAN:MANUF_NAME\":\"Acme\"}\n")
                .rc,
            0);
  std::ofstream("script.txt") << "answer OK\nlookup cancel\nanswer OK\n";
  std::ofstream("short.txt") << "answer OK\n";
  const Case cases[] = {
      // tendix
      {"version", &kTendix, "--version", 0, "tendix 0.9.0", ""},
      {"help names the exit codes", &kTendix, "--help", 0, "2 a usage error", ""},
      {"no command", &kTendix, "", 2, "", "tendix: a command is required: run, list, data, sample"},
      {"unknown command", &kTendix, "bogus", 2, "",
       "tendix: unknown command \"bogus\"; the commands are run, list, data, sample"},
      {"unknown command after --data", &kTendix, "--data data bogus", 2, "",
       "unknown command \"bogus\""},
      {"unknown option", &kTendix, "--bogus list", 2, "", "tendix: unknown option --bogus"},
      {"unknown option of a command", &kTendix, "run SHOWSETTINGS --bogus", 2, "",
       "tendix: unknown option --bogus"},
      {"unknown data command", &kTendix, "data bogus", 2, "",
       "tendix: unknown data command \"bogus\"; the data commands are import, export"},
      {"no export without a display", &kTendix, "run", 2, "", "name the EXPORT to run"},
      {"scale out of range, in words", &kTendix, "sample s --scale 0", 2, "",
       "--scale: takes a whole number from 1 to 1000, not \"0\""},
      {"scale not a number", &kTendix, "sample s --scale many", 2, "",
       "takes a whole number from 1 to 1000, not \"many\""},
      {"sample without a folder", &kTendix, "sample", 2, "", "sample needs a folder"},
      {"no such data folder", &kTendix, "--data nowhere run SHOWSETTINGS " + kModule, 2, "",
       "tendix: no data folder nowhere"},
      {"unknown export", &kTendix, "run NOSUCH " + kModule, 2, "", "has no export NOSUCH"},
      {"unknown file to export", &kTendix, "data export NOFILE --data data", 2, "",
       "tendix: unknown file: NOFILE"},
      {"import of a missing file", &kTendix, "data import nope.jsonl --data data", 1, "",
       "nope.jsonl: cannot be read: No such file or directory"},
      {"a bad import line", &kTendix, "--data data data import -", 1, "",
       "standard input line 1: unknown file NOFILE"},
      {"--data before the command", &kTendix,
       "--data data run showsettings --script script.txt " + kModule, 0, "data=yes", ""},
      {"--data after the command", &kTendix,
       "run showsettings --script script.txt --data data " + kModule, 0, "data=yes", ""},
      {"a question the script leaves open", &kTendix,
       "run showsettings --script short.txt --data data " + kModule, 1, "", "the run failed"},
      // gvtdconv
      {"gvtdconv version", &kGvtdconv, "--version", 0, "gvtdconv 0.9.0", ""},
      {"gvtdconv help is help", &kGvtdconv, "--help", 0, "--yes", ""},
      {"gvtdconv unknown option", &kGvtdconv, "--bogus", 2, "", "gvtdconv: unknown option --bogus"},
      {"gvtdconv takes no arguments", &kGvtdconv, "now", 2, "",
       "gvtdconv: unexpected argument now"},
      {"gvtdconv log that cannot be written", &kGvtdconv, "--yes --log nowhere/x.log", 2, "",
       "gvtdconv: cannot write the log nowhere/x.log: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string input =
        c.args.find("import -") != std::string::npos ? "{\"file\":\"NOFILE\"}\n" : "";
    Outcome o = Exec(*c.program, c.args, input);
    EXPECT_EQ(o.rc, c.rc) << o.err;
    EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
    if (*c.err == '\0')
      EXPECT_EQ(o.err, "");
    else
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

// Standard input is an import file; a missing data folder is made; --replace swaps the records.
TEST(CommandLine, ImportFromStandardInputIntoANewFolder) {
  fs::remove_all("fresh");
  const std::string brands =
      "{\"file\":\"MANUF\",\"MAN:MANUF_NAME\":\"Acme\"}\n"
      "{\"file\":\"MANUF\",\"MAN:MANUF_NAME\":\"Bolt\"}\n";
  Outcome o = Exec(kTendix, "data import - --data fresh/data", brands);
  ASSERT_EQ(o.rc, 0) << o.err;
  EXPECT_EQ(o.err, "MANUF: 2 records\n");
  o = Exec(kTendix, "--data fresh/data data import --replace -",
           "{\"file\":\"MANUF\",\"MAN:MANUF_NAME\":\"Cobb\"}\n");
  ASSERT_EQ(o.rc, 0) << o.err;
  EXPECT_EQ(o.err, "MANUF: 1 record (replacing 2)\n");
  o = Exec(kTendix, "data export MANUF --data fresh/data --format csv");
  ASSERT_EQ(o.rc, 0) << o.err;
  EXPECT_NE(o.out.find("Cobb"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Acme"), std::string::npos) << o.out;
}

// A long import shows how far it is on a terminal, and nothing of it in a pipe or a log.
TEST(CommandLine, ProgressLineOnlyOnATerminal) {
  if (std::system("command -v script >/dev/null") != 0)
    GTEST_SKIP() << "script (Debian package bsdutils) is not there to give a terminal";
  {
    std::ofstream big("big.jsonl");
    for (int i = 0; i < 9000; ++i)
      big << "{\"file\":\"MANUF\",\"MAN:MANUF_NAME\":\"B" << i << "\"}\n";
  }
  fs::remove_all("tty");
  fs::remove_all("pipe");
  Outcome o = Exec("script -qec '" + kTendix + " data import big.jsonl --data tty' /dev/null", "");
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("\rMANUF: 4096 of 9000 records\033[K"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\r\033[KMANUF: 9000 records"), std::string::npos) << "wiped at the end";
  o = Exec(kTendix, "data import big.jsonl --data pipe");
  ASSERT_EQ(o.rc, 0) << o.err;
  EXPECT_EQ(o.err, "MANUF: 9000 records\n");
}

// `tendix list`: every export with its title, as text and as JSON a parser takes. The test
// module gives two of its exports a title and leaves one without.
TEST(CommandLine, ListShowsEachExportWithItsTitle) {
  Outcome o = Exec(kTendix, "list " + kModule);
  ASSERT_EQ(o.rc, 0) << o.err;
  EXPECT_EQ(o.out,
            "MARKWINDOW    (no title)\n"
            "SHOWSETTINGS  Show the Settings\n"
            "WRITEPAGES    Write Pages\n");
  o = Exec(kTendix, "list --json " + kModule);
  ASSERT_EQ(o.rc, 0) << o.err;
  nlohmann::json j = nlohmann::json::parse(o.out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[1]["export"], "SHOWSETTINGS");
  EXPECT_EQ(j[1]["title"], "Show the Settings");
  EXPECT_EQ(j[0]["title"], "");
}

// The real report module: every export it has carries a title, so `tendix list` never shows
// one the user cannot tell apart.
TEST(CommandLine, EveryReportExportHasATitle) {
  Outcome o = Exec(kTendix, std::string("list --json --lib ") + REPORTS_MODULE);
  ASSERT_EQ(o.rc, 0) << o.err;
  nlohmann::json j = nlohmann::json::parse(o.out);
  ASSERT_FALSE(j.empty());
  for (const auto& e : j)
    EXPECT_NE(e["title"], "") << e["export"]
                              << " has no title: give it one with TDX_REPORT_TITLE beside its "
                                 "export (reports/framework/export.h)";
}

}  // namespace
