// Text typed by a person, end to end through `tendix run` and the real report module: the same
// brand, agency and remarks outside ASCII, typed in a script, typed at a terminal (a
// pseudo-terminal) and given with --set, reach the fields in their Windows-1252 form, find their
// records, print with the right glyphs (pdftotext reads the previewed PDF), and the transcript
// is valid UTF-8. Then the terminal's forgiveness through the distributor quote window.
//
// The fixture is the distributor quote's (bid Q1 of COUNTY SCHOOLS and its files) with, named
// outside ASCII: the agency "Ville de Montréal", the brand "Acme Ünits" with product AU-1, and
// bid B1 of that agency whose line 1 offers AU-1 (quoted by METRO DIST).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "runtime/text/cp1252.h"
#include "tests/reports/bids/distquote_fixture.h"

namespace fs = std::filesystem;

namespace {

using tdx::utf8_to_cp1252;
using namespace tdx::reports::testing;

const std::string kBrand = "Acme Ünits";
const std::string kAgency = "Ville de Montréal";
const std::string kRemarks = "Prix fermes – café";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Command(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra;
    uint32_t cp, least;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1Fu, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0Fu, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

std::string TendixArgs(const std::string& args) {
  return std::string(TENDIX_PATH) + " " + args + " --lib " + REPORTS_LIB;
}

struct Outcome {
  int rc = -1;
  std::string transcript;  // standard output
  std::string terminal;    // what the terminal showed (prompts, complaints, echo), or stderr
};

// Runs tendix with a script file or with --set only; standard input is empty.
Outcome Piped(const std::string& args) {
  std::string cmd = TendixArgs(args) + " </dev/null >out.txt 2>err.txt";
  int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Slurp("out.txt"), Slurp("err.txt")};
}

// What is typed at the terminal, in steps: each waits until the terminal shows `after` (at once
// when empty), runs `check` on what the terminal shows (when given), then types `text`.
struct Step {
  std::string after;
  std::string text;
  std::function<void(const std::string&)> check = {};
};

// Runs tendix on a pseudo-terminal (its standard input and error stream; the transcript goes to
// a file), typing the steps and then Ctrl-D.
Outcome OnTerminal(const std::string& args, std::vector<Step> steps) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // No display: the terminal answers, not the desktop.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string cmd = "exec " + TendixArgs(args) + " >out.txt";
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome o;
  if (pid < 0) return o;
  steps.push_back({"", "\x04"});
  size_t step = 0;
  bool open = true;
  char buf[4096];
  while (open) {
    while (step < steps.size() && o.terminal.find(steps[step].after) != std::string::npos) {
      if (steps[step].check) steps[step].check(o.terminal);
      (void)!::write(master, steps[step].text.data(), steps[step].text.size());
      ++step;
    }
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) break;  // a minute without a word: give up, do not hang
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0)
      o.terminal.append(buf, static_cast<size_t>(n));
    else if (!(n < 0 && errno == EINTR))
      open = false;  // EIO: the program has ended
  }
  int st = 0;
  if (open) ::kill(pid, SIGKILL);
  ::waitpid(pid, &st, 0);
  ::close(master);
  o.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.transcript = Slurp("out.txt");
  return o;
}

Outcome OnTerminal(const std::string& args, const std::string& typed) {
  return OnTerminal(args, std::vector<Step>{{"", typed}});
}

class TypedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // fontconfig keeps its configuration for the life of the process: not a leak of tendix's.
    std::ofstream("lsan.supp") << "leak:libfontconfig.so\n";
    ::setenv("LSAN_OPTIONS", ("suppressions=" + fs::absolute("lsan.supp").string()).c_str(), 1);
    fs::remove_all("data");
    fs::create_directories("data");
    fs::current_path("data");
    write_quote_fixture();
    ASSERT_TRUE(AGENCY::file.open().ok());
    AGENCY::file.clear();
    AGENCY::rec().AGENCY_NAME = utf8_to_cp1252(kAgency);
    add(AGENCY::file);
    AGENCY::file.close();
    ASSERT_TRUE(MANUF::file.open().ok());
    MANUF::file.clear();
    MANUF::rec().MANUF_NAME = utf8_to_cp1252(kBrand);
    add(MANUF::file);
    MANUF::file.close();
    ASSERT_TRUE(PRODUCT::file.open().ok());
    PRODUCT::file.clear();
    PRODUCT::rec().MANUFAC = utf8_to_cp1252(kBrand);
    PRODUCT::rec().PROD_CODE = "AU-1";
    add(PRODUCT::file);
    PRODUCT::file.close();
    ASSERT_TRUE(HEADBID::file.open().ok());
    HEADBID::file.clear();
    HEADBID::rec().BID_ID = "B1";
    HEADBID::rec().BID_AGENCY = utf8_to_cp1252(kAgency);
    HEADBID::rec().OPEN_DATE = tdx::make_date(4, 2, 2024);
    HEADBID::rec().DATE_RECD = tdx::make_date(3, 1, 2024);
    add(HEADBID::file);
    HEADBID::file.close();
    ASSERT_TRUE(SPECSBID::file.open().ok());
    add_line("B1", "1", "Dinner rolls", 10);
    add(SPECSBID::file);
    SPECSBID::file.close();
    ASSERT_TRUE(PRODBID::file.open().ok());
    std::string brand = utf8_to_cp1252(kBrand);
    add_offer({20, "B1", "1", brand.c_str(), "AU-1"});
    add(PRODBID::file);
    PRODBID::file.close();
    ASSERT_TRUE(DISTBID::file.open().ok());
    add_distbid("B1", "1", "METRO DIST", "M-9");
    add(DISTBID::file);
    DISTBID::file.close();
    fs::current_path("..");
    fs::remove_all("out");
  }
};

// Text of the PDF the preview left in the output folder ("" when there is none).
std::string PreviewedText(const std::string& stem) {
  fs::path pdf = fs::absolute("out") / (stem + ".pdf");
  if (!fs::exists(pdf)) return "";
  return Command("pdftotext -enc UTF-8 -layout " + pdf.string() + " - 2>&1");
}

TEST_F(TypedTextTest, ScriptTerminalAndSetReachTheRecordsAndPrintTheirGlyphs) {
  const std::string quote =
      "type Glo:BID_ID B1\n"
      "type Glo:Manufac " +
      kBrand +
      "\n"
      "type Glo:Remarks \"" +
      kRemarks +
      "\"\n"
      "press &Print\n"
      "output preview\n"
      "preview close\n"
      "press Cancel\n";
  const std::string listing = "type Glo:Agency " + kAgency +
                              "\n"
                              "type Glo:Manufac " +
                              kBrand +
                              "\n"
                              "press Print\n"
                              "answer Yes\n"
                              "preview close\n"
                              "press Cancel\n";
  enum class Way { Script, Terminal, Set };
  struct Case {
    const char* name;
    Way way;
    const char* report;  // the export; its previewed PDF is out/<stem>.pdf
    const char* stem;
    std::string input;                 // the script, or what is typed at the terminal
    std::string sets;                  // --set options
    std::vector<std::string> printed;  // texts the PDF must show
  };
  const Case cases[] = {
      {"quote, script",
       Way::Script,
       "DISTQUOTERPTMNU",
       "DistQuoteRpt",
       quote,
       "",
       {kBrand, kRemarks, kAgency, "AU-1"}},
      {"quote, terminal",
       Way::Terminal,
       "DISTQUOTERPTMNU",
       "DistQuoteRpt",
       quote,
       "",
       {kBrand, kRemarks, kAgency, "AU-1"}},
      {"bid listing, script",
       Way::Script,
       "BIDLISTINGRPTMNU",
       "BidListingRpt",
       listing,
       "",
       {kAgency, "B1", "Manufacturer: " + kBrand}},
      {"bid listing, terminal",
       Way::Terminal,
       "BIDLISTINGRPTMNU",
       "BidListingRpt",
       listing,
       "",
       {kAgency, "B1", "Manufacturer: " + kBrand}},
      {"product list, --set",
       Way::Set,
       "PRODUCTLISTPRINT",
       "ProductListPrint",
       "answer Yes\npreview close\n",
       "--set \"Glo:Manufac=" + kBrand + "\"",
       {kBrand, "AU-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("out");
    std::string args = std::string("run ") + c.report + " --data data --out out " + c.sets;
    Outcome o;
    if (c.way == Way::Terminal) {
      o = OnTerminal(args, c.input);
    } else {
      std::ofstream("script.txt") << c.input;
      o = Piped(args + " --script script.txt");
    }
    EXPECT_EQ(o.rc, 0) << o.terminal << o.transcript;
    EXPECT_TRUE(ValidUtf8(o.transcript)) << o.transcript;
    EXPECT_EQ(o.transcript.find("Nothing to Preview"), std::string::npos) << o.transcript;
    if (c.way != Way::Set) {
      // The typed names were found: no lookup window had to open for them.
      EXPECT_EQ(o.transcript.find("lookup "), std::string::npos) << o.transcript;
      EXPECT_NE(o.transcript.find("> type Glo:Manufac " + kBrand + "\n"), std::string::npos)
          << o.transcript;
    }
    std::string pdf = PreviewedText(c.stem);
    ASSERT_FALSE(pdf.empty()) << o.terminal << o.transcript;
    for (const std::string& t : c.printed)
      EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
    EXPECT_EQ(pdf.find("Ã"), std::string::npos) << pdf;  // no UTF-8 read as Windows-1252
  }
}

TEST_F(TypedTextTest, TheTerminalExplainsAWrongAnswerAndTheRightOneCompletesTheRun) {
  Outcome o = OnTerminal("run DISTQUOTERPTMNU --data data --out out",
                         "type Glo:BID_ID B1\n"
                         "press Prnit\n"
                         "preview close\n"
                         "help\n"
                         "press &Print\n"
                         "output screen\n"
                         "output preview\n"
                         "preview close\n"
                         "press Cancel\n");
  EXPECT_EQ(o.rc, 0) << o.terminal << o.transcript;
  const std::string& t = o.terminal;
  EXPECT_NE(t.find("input line 2: window \"Distributor Quote Report\" has no control \"Prnit\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("input line 3: window \"Distributor Quote Report\" waits for a window "
                   "action, not \"preview close\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("input:6: unknown output choice \"screen\""), std::string::npos) << t;
  // help: the window's controls, with what they show now.
  EXPECT_NE(t.find("?Glo:BID_ID  entry \"B1\"  (Enter Bid ID)"), std::string::npos) << t;
  EXPECT_NE(t.find("?Glo:Remarks  entry \"\"  (Remarks to print on report)"), std::string::npos)
      << t;
  EXPECT_NE(t.find("?Print  button \"&Print\""), std::string::npos) << t;
  // The run went through: the report was previewed once, the window closed by Cancel.
  EXPECT_NE(o.transcript.find("preview \"DistQuoteRpt\""), std::string::npos) << o.transcript;
  EXPECT_NE(o.transcript.find("> press Cancel\n  close \"Distributor Quote Report\""),
            std::string::npos)
      << o.transcript;
  EXPECT_TRUE(fs::exists("out/DistQuoteRpt.pdf"));
}

TEST_F(TypedTextTest, TheEndOfTheInputCancelsAndAPreviewWithoutAnOutputFolderIsKeptForTheRun) {
  // No --out: the terminal's preview writes the pages into a folder of the run, names it in
  // its prompt, and keeps it while the run goes on.
  std::string folder;
  bool kept = false;
  auto look = [&](const std::string& terminal) {
    size_t at = terminal.find("preview \"DistQuoteRpt\" 1 page in \"");
    if (at == std::string::npos) return;
    size_t from = terminal.find("in \"", at) + 4;
    folder = terminal.substr(from, terminal.find('"', from) - from);
    kept = fs::exists(fs::path(folder) / "DistQuoteRpt.pdf");
  };
  Outcome o = OnTerminal("run DISTQUOTERPTMNU --data data",
                         {{"", "type Glo:BID_ID B1\npress &Print\noutput preview\n"},
                          {"(preview print | preview close)> ", "", look}});
  EXPECT_EQ(o.rc, 0) << o.terminal << o.transcript;
  ASSERT_FALSE(folder.empty()) << o.terminal;
  EXPECT_TRUE(kept) << folder;
  EXPECT_NE(o.transcript.find("preview \"DistQuoteRpt\" 1 page in \"" + folder +
                              "\" -> close (end of input)"),
            std::string::npos)
      << o.transcript;
  EXPECT_NE(o.transcript.find("> key Esc (end of input)\n  close \"Distributor Quote Report\""),
            std::string::npos)
      << o.transcript;
  EXPECT_FALSE(fs::exists(folder)) << folder;  // gone with the run
}

}  // namespace
