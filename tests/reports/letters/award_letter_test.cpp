// The award information letter (AWARDINFOLETTERMNU) end to end: the letter window driven by a
// script over the data set of letters_fixture.h, the letter previewed and read back with
// pdftotext, the stored letter read back with `tendix data export`.
#include "reports/letters/award_letter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/globals.h"
#include "files/letter_record.h"
#include "runtime/store/transaction.h"
#include "tests/reports/framework/fileopen_fixture.h"
#include "tests/reports/letters/letters_fixture.h"

namespace tdx::reports::letters {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// The preview writes every run's letter here. RunLetter deletes the file first, so a PDF read
// after a run always belongs to that run, and ReAt reads its coordinates from it.
constexpr const char* kPdf = "out/AwardInfoLetter.pdf";

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test starts from reset globals, from the fixture's data files written anew, and from
// default settings. TearDown runs ExpectFilesReleased after every test.
class AwardLetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    write_fixture();
    WriteSettings();
  }
  void TearDown() override { ExpectFilesReleased(); }
};

TEST_F(AwardLetterTest, TheWindowSavesWhatChangedAndPrintsFromTheFile) {
  struct Case {
    const char* what;
    const char* stored_bid;  // the letter's bid id before the run ("" for an empty file)
    int32_t vcr_request;
    const char* script;
    int32_t response;
    const char* shown;    // in the transcript ("" for nothing to check)
    const char* printed;  // on the page ("" for no page at all)
    const char* not_printed;
    const char* stored;  // in the exported AWARDLTR
  };
  // GlobalResponse is 1 where the letter was saved and printed, and 2 where the run ended
  // cancelled, which may still print, as with VCRRequest set. The stored value is a fragment that
  // the exported record must contain, found with Count rather than compared whole.
  const Case cases[] = {
      {"an empty file gets one blank letter", "", 0,
       "expect AWA:AGENCY \"\"\nexpect AWA:LETTER \"\"\npress Cancel\n", 2, "", "", "",
       R"({"file":"AWARDLTR","AWA:AGENCY":"","AWA:BID_ID":"","AWA:LETTER":""})"},
      {"a stored bid no longer on file clears bid and agency and asks 33", "GONE", 0,
       "expect AWA:BID_ID \"\"\nexpect AWA:AGENCY \"\"\npress Cancel\nanswer No\n", 2,
       "message \"Update Cancelled\" [exclamation] \"Do you want to save the changes to this "
       "record?\" buttons \"&Yes|&No|Cancel\" default 2 -> 2",
       "", "", "\"AWA:BID_ID\":\"GONE\""},
      {"choosing a bid replaces the typed agency", "A1", 0,
       "type AWA:AGENCY \"CITY SCHOOLS\"\ntype AWA:BID_ID B7\nexpect AWA:AGENCY \"COUNTY "
       "JAIL\"\npress &Print\nanswer Yes\npreview close\n",
       1, "", "Re: B7", "CITY SCHOOLS",
       R"("AWA:AGENCY":"COUNTY JAIL","AWA:BID_ID":"B7","AWA:LETTER":"Thank you for bid A1.","_fill":"5a5a")"},
      {"an unknown bid typed opens the lookup and the chosen one comes with its agency", "A1", 0,
       "type AWA:BID_ID X\nlookup B7\npress &Print\nanswer Yes\npreview close\n", 1,
       "lookup BIDBROWSE \"Select a Bid\" at \"X\" -> \"B7\"", "5 JAIL RD", "",
       "\"AWA:AGENCY\":\"COUNTY JAIL\""},
      {"an edited letter is saved, then printed", "A1", 0,
       "type AWA:LETTER \"Your award is enclosed.\"\npress &Print\nanswer Yes\npreview close\n", 1,
       "", "Your award is enclosed.", "Thank you",
       "\"AWA:LETTER\":\"Your award is enclosed.\",\"_fill\":\"5a5a\""},
      {"Print unchanged completes when VCRRequest is 0", "A1", 0,
       "press &Print\nanswer Yes\npreview close\n", 1, "", "Thank you for bid A1.", "",
       "\"AWA:LETTER\":\"Thank you for bid A1.\""},
      {"Print unchanged is cancelled when VCRRequest is set, and still prints", "A1", 1,
       "press &Print\nanswer Yes\npreview close\n", 2, "", "SPRINGFIELD, IL 62701", "",
       "\"AWA:BID_ID\":\"A1\""},
      {"F2 opens the agency lookup for a valid agency; at Print the bid's agency wins", "A1", 0,
       "key F2 ?AWA:AGENCY\nlookup \"COUNTY JAIL\"\nexpect AWA:AGENCY \"COUNTY JAIL\"\n"
       "press &Print\nanswer Yes\npreview close\n",
       1, "lookup AGENCYBROWSE", "CITY SCHOOLS", "COUNTY JAIL",
       "\"AWA:AGENCY\":\"CITY SCHOOLS\",\"AWA:BID_ID\":\"A1\""},
      {"33 answered Yes saves and prints", "A1", 0,
       "type AWA:LETTER \"Changed.\"\npress Cancel\nanswer Yes\nanswer Yes\npreview close\n", 1,
       "Update Cancelled", "Changed.", "", "\"AWA:LETTER\":\"Changed.\""},
      {"33 answered Cancel stays in the window", "A1", 0,
       "type AWA:LETTER \"Changed.\"\npress Cancel\nanswer Cancel\nexpect AWA:LETTER "
       "Changed.\npress Cancel\nanswer No\n",
       2, "Update Cancelled", "", "", "\"AWA:LETTER\":\"Thank you for bid A1.\""},
  };
  // All cases share one SetUp, so each case rewrites AWARDLTR and sets VCRRequest itself. A letter
  // saved by an earlier case is overwritten before the next run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A non-empty stored bid means the fixture's letter with that bid, the A1 text and agency CITY
    // SCHOOLS. GONE is a bid HEADBID never holds, so the window meets a stale bid.
    if (*c.stored_bid) {
      write_award_letter("CITY SCHOOLS", c.stored_bid, "Thank you for bid A1.");
    } else {
      // fresh creates and opens the file with no record. Closing it leaves the letter window to
      // open it and find it empty.
      fresh(AWARDLTR::file);
      AWARDLTR::file.close();
    }
    core::VCRRequest = c.vcr_request;
    LetterRun r = RunLetter(AWARDINFOLETTERMNU, c.script, kPdf);
    ASSERT_TRUE(r.status.ok()) << r.transcript;
    EXPECT_TRUE(r.halts.empty());
    EXPECT_EQ(core::GlobalResponse, c.response) << r.transcript;
    if (*c.shown) {
      EXPECT_TRUE(r.shows(c.shown)) << r.transcript;
    }
    if (*c.printed) {
      // "Re: " appears in every printed case, so the page holds the letter itself and not only the
      // checked text.
      EXPECT_GT(Count(r.text(), c.printed), 0) << r.text();
      EXPECT_GT(Count(r.text(), "Re: "), 0) << r.text();
    } else {
      // lines stays empty only when no PDF exists after the run, because RunLetter removes it
      // first and reads it back only if the preview wrote one.
      EXPECT_TRUE(r.lines.empty()) << r.text();
    }
    if (*c.not_printed) {
      EXPECT_EQ(Count(r.text(), c.not_printed), 0) << r.text();
    }
    const std::string stored = Exported("AWARDLTR");
    // Exported writes one JSON line per record, so a single newline means no run added a second
    // letter, whichever way it ended.
    EXPECT_EQ(Count(stored, "\n"), 1) << stored;  // one letter, always
    EXPECT_GT(Count(stored, c.stored), 0) << stored;
  }
}

// Where the "Re:" of the letter is on its page, in points (pdftotext -bbox).
std::pair<double, double> ReAt(const char* pdf) {
  // pdftotext writes its word boxes to stdout ("-"). The result {-1, -1} means there was no "Re:"
  // word, which ASSERT_GT(x0, 0) catches.
  std::string box = RunCommand(std::string("pdftotext -bbox ") + pdf + " -");
  size_t at = box.find(">Re:<");
  if (at == std::string::npos) return {-1, -1};
  // A word's attributes come before its text, so the search backs up to the start of the <word
  // element and reads forward from there.
  size_t word = box.rfind("<word", at);
  auto number = [&](const char* attr) {
    size_t p = box.find(attr, word);
    // stod stops at the closing quote, so the digits after xMin=" parse alone.
    return std::stod(box.substr(p + std::strlen(attr)));
  };
  return {number("xMin=\""), number("yMin=\"")};
}

TEST_F(AwardLetterTest, TheOffsetsMoveTheLetterAndAreKeptOnlyWhenItIsPrinted) {
  // No offsets on file: the letter where the layout puts it.
  LetterRun plain = RunLetter(AWARDINFOLETTERMNU,
                              "expect LOC:DXMOVE 0.00\nexpect LOC:DYMOVE 0.00\n"
                              "press &Print\nanswer Yes\npreview close\n",
                              kPdf);
  ASSERT_TRUE(plain.status.ok()) << plain.transcript;
  const auto [x0, y0] = ReAt(kPdf);
  ASSERT_GT(x0, 0);
  // "Re:" at 500 + 667 thousandths of an inch from the left: 84 points.
  EXPECT_NEAR(x0, 84.0, 1.0);

  // Half an inch right and a fifth of an inch up; the letter moves by 36 and -14.4 points.
  LetterRun moved = RunLetter(AWARDINFOLETTERMNU,
                              "spin LOC:DXMOVE up 5\ntype LOC:DYMOVE -0.2\n"
                              "press &Print\nanswer Yes\npreview close\n",
                              kPdf);
  ASSERT_TRUE(moved.status.ok()) << moved.transcript;
  const auto [x1, y1] = ReAt(kPdf);
  EXPECT_NEAR(x1 - x0, 36.0, 0.5);
  // pdftotext measures yMin down from the top of the page, so moving the letter up makes the
  // difference negative.
  EXPECT_NEAR(y1 - y0, -14.4, 0.5);
  // The spin moves in steps of 0.1 inch: five steps up from 0.00 give HorizAdj=0.5. Both values
  // must be under the section once the letter was printed.
  std::string ini = ReadFile("TENDIX.INI");
  EXPECT_GT(Count(ini, "[AwardLetterOffsets]\nHorizAdj=0.5\nVertAdj=-0.2\n"), 0) << ini;

  // They come back next time; Cancel without changes prints nothing and writes nothing.
  LetterRun cancelled = RunLetter(AWARDINFOLETTERMNU,
                                  "expect LOC:DXMOVE 0.50\nexpect LOC:DYMOVE -0.20\n"
                                  "spin LOC:DXMOVE up\npress Cancel\n",
                                  kPdf);
  ASSERT_TRUE(cancelled.status.ok()) << cancelled.transcript;
  // The spin raised DXMOVE to 0.60, yet after Cancel no page exists and the settings file is byte
  // for byte as the printed run left it.
  EXPECT_TRUE(cancelled.lines.empty());
  EXPECT_EQ(ReadFile("TENDIX.INI"), ini);
}

TEST_F(AwardLetterTest, AnOffsetOnFileThatIsNoNumberOrTooLargeReadsAsZero) {
  // One value is not a number and the other is far too large. The two expect lines require 0.00
  // for both, and the run's status carries that check.
  WriteSettings("[AwardLetterOffsets]\nHorizAdj=abc\nVertAdj=12345\n");
  LetterRun r = RunLetter(AWARDINFOLETTERMNU,
                          "expect LOC:DXMOVE 0.00\nexpect LOC:DYMOVE 0.00\npress Cancel\n", kPdf);
  EXPECT_TRUE(r.status.ok()) << r.transcript;
}

// A lock another station holds past the 2-second wait makes the save fail: message 34, then 16.
TEST_F(AwardLetterTest, AFailedSaveAnsweredNoTwicePrintsTheLetterAsStored) {
  Ready ready;
  // Another process takes the letter file in a transaction, waiting up to 2 seconds, and holds it
  // for 4 seconds before commit. Exit 1 means it never got the lock, and 2 means its commit
  // failed.
  pid_t other = spawn([&ready] {
    store::KeyedFile f(AWA::Decl());
    if (!f.open().ok() || !store::logout(2s, {&f}).ok()) return 1;
    ready.raise();
    std::this_thread::sleep_for(4000ms);
    return store::commit().ok() ? 0 : 2;
  });
  // Waiting for the raise ensures the lock is held before the window saves, so the save always
  // meets it.
  ready.wait();
  LetterRun r = RunLetter(AWARDINFOLETTERMNU,
                          "type AWA:LETTER \"Unsaved edits.\"\npress &Print\nanswer OK\n"
                          "answer No\nanswer No\nanswer Yes\npreview close\n",
                          kPdf);
  // Exit 0 shows the other process really held and then released its lock.
  EXPECT_EQ(wait_exit(other), 0);
  // OK answers message 34, the two No answers refuse the retry and the save, and the final Yes
  // lets the stored letter print.
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  EXPECT_TRUE(r.shows("message \"Transaction Framing Error\"")) << r.transcript;
  EXPECT_TRUE(
      r.shows("message \"Record Update Error\" [information] \"An error was experienced "
              "changing this record.  Do you want to try to save again?\""))
      << r.transcript;
  EXPECT_TRUE(r.shows("message \"Update Cancelled\"")) << r.transcript;
  EXPECT_EQ(core::GlobalResponse, 2);
  // The page and the stored record both keep the fixture's text: the unsaved edit is neither
  // printed nor written.
  EXPECT_GT(Count(r.text(), "Thank you for bid A1."), 0) << r.text();
  EXPECT_EQ(Count(r.text(), "Unsaved edits."), 0) << r.text();
  EXPECT_GT(Count(Exported("AWARDLTR"), "\"AWA:LETTER\":\"Thank you for bid A1.\""), 0);
}

// Message 16 answered Yes tries the save again: the lock is gone by then and the letter is saved.
TEST_F(AwardLetterTest, AFailedSaveTriedAgainIsSavedOnceTheLockIsGone) {
  Ready ready;
  // This is the same lock, but released at 3 seconds. The first save gives up at 2 seconds, and
  // the retry after Yes waits up to 2 more, so it sees the lock go at 3.
  pid_t other = spawn([&ready] {
    store::KeyedFile f(AWA::Decl());
    if (!f.open().ok() || !store::logout(2s, {&f}).ok()) return 1;
    ready.raise();
    std::this_thread::sleep_for(3000ms);  // past the first wait, within the second
    return store::commit().ok() ? 0 : 2;
  });
  ready.wait();
  LetterRun r = RunLetter(AWARDINFOLETTERMNU,
                          "type AWA:LETTER \"Saved at last.\"\npress &Print\nanswer OK\n"
                          "answer Yes\nanswer Yes\npreview close\n",
                          kPdf);
  EXPECT_EQ(wait_exit(other), 0);
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  // Exactly one Record Update Error means the single retry succeeded, and GlobalResponse 1 marks
  // the save and print.
  EXPECT_EQ(Count(r.transcript, "message \"Record Update Error\""), 1) << r.transcript;
  EXPECT_EQ(core::GlobalResponse, 1);
  EXPECT_GT(Count(r.text(), "Saved at last."), 0) << r.text();
  EXPECT_GT(Count(Exported("AWARDLTR"), "\"AWA:LETTER\":\"Saved at last.\""), 0);
}

// Two stations: this process has the letter open while tendix, the other station, saves it.
TEST_F(AwardLetterTest, ASaveOverAnotherStationsSaveReReadsAndKeepsTheWindowOpen) {
  {
    // This is the other station's script: it types its own letter, presses Print and answers No.
    std::ofstream s("other.txt");
    s << "type AWA:LETTER \"Saved by the other station.\"\npress &Print\nanswer No\n";
  }
  std::string other_output;
  bool other_ran = false;
  // The callback is called before each input any window takes. It fires once, on the letter
  // window, and only after this station's edit is on screen, so the other save falls between this
  // window reading the record and saving it.
  auto other_station = [&](ui::Window& win) {
    if (other_ran || win.title() != "Award Info Letter") return;
    if (win.screen_text("?AWA:LETTER") != "Edited here.") return;
    other_ran = true;
    // tendix runs as a separate process on the same data folder, and that is what makes it another
    // station.
    other_output = RunCommand(std::string(TENDIX_PATH) +
                              " run AWARDINFOLETTERMNU --data . --script other.txt --out other "
                              "--lib " REPORTS_LIB);
  };
  // After OK to the Update Operation Error, the window must show the other station's text, which
  // shows it re-read the record.
  LetterRun r = RunLetter(AWARDINFOLETTERMNU,
                          "type AWA:LETTER \"Edited here.\"\npress &Print\nanswer OK\n"
                          "expect AWA:LETTER \"Saved by the other station.\"\n"
                          "press Cancel\nanswer No\nanswer Yes\npreview close\n",
                          kPdf, other_station);
  // Without this the collision never happened, and the checks below would prove nothing.
  ASSERT_TRUE(other_ran);
  EXPECT_GT(Count(other_output, "print \"AwardInfoLetter\""), 0) << other_output;
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  EXPECT_TRUE(
      r.shows("message \"Update Operation Error\" [information] \"This record was "
              "changed by another station.\""))
      << r.transcript;
  // The other station's letter is on file and on the page; nothing of it was lost.
  EXPECT_GT(Count(r.text(), "Saved by the other station."), 0) << r.text();
  const std::string stored = Exported("AWARDLTR");
  EXPECT_GT(Count(stored, "\"AWA:LETTER\":\"Saved by the other station.\",\"_fill\":\"5a5a\""), 0)
      << stored;

  // Saving again after the re-read writes over the version now shown.
  {
    std::ofstream s("other.txt");
    s << "type AWA:LETTER \"Second text of the other station.\"\npress &Print\nanswer No\n";
  }
  // The flag is reset so the callback fires once more. other.txt was rewritten, so the other
  // station now saves a second text.
  other_ran = false;
  // This time the user edits again after the re-read and prints. GlobalResponse 1 and the export
  // show that this text replaced the other station's.
  LetterRun again = RunLetter(AWARDINFOLETTERMNU,
                              "type AWA:LETTER \"Edited here.\"\npress &Print\nanswer OK\n"
                              "expect AWA:LETTER \"Second text of the other station.\"\n"
                              "type AWA:LETTER \"Edited after seeing it.\"\npress &Print\n"
                              "answer Yes\npreview close\n",
                              kPdf, other_station);
  ASSERT_TRUE(again.status.ok()) << again.transcript;
  EXPECT_EQ(core::GlobalResponse, 1);
  EXPECT_GT(Count(Exported("AWARDLTR"), "\"AWA:LETTER\":\"Edited after seeing it.\""), 0);
}

}  // namespace
}  // namespace tdx::reports::letters
