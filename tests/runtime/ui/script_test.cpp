// The scripted frontend: its language, its answers to lookups, dates, the output dialog and
// previews, its transcript, and the ways a run fails instead of hanging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "runtime/datetime/datetime.h"
#include "runtime/ui/frontend.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace tdx::ui {
namespace {

using testing::option_window;
using testing::OptionVars;
using testing::run_loop;

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"press Print\nfly away\n", "script:2: unknown action \"fly\""},
      {"key F13\n", "script:1: unknown key \"F13\""},
      {"# comment\n\ntimers 0\n", "script:3: timers needs N >= 1"},
      {"output fax colour=red\n", "script:1: unknown output field \"colour\""},
      {"date 2/30/2024\n", "script:1: date needs"},
      {"answer \"Yes\n", "script:1: unterminated quote"},
      {"select ?List 0\n", "script:1: select needs a list and a row number from 1"},
  };
  for (const auto& c : cases) {
    ScriptedFrontend fe;
    Status s = fe.load(c.script);
    ASSERT_FALSE(s.ok()) << c.script;
    // rfind(error, 0) == 0 checks only that the text starts with the expected words; the date case
    // checks no further than "date needs".
    EXPECT_EQ(s.text().rfind(c.error, 0), 0u) << s.text();
  }
}

TEST(Script, AnswersLookupsDatesOutputAndPreviews) {
  ScriptedFrontend fe;
  // Each script line answers the next request of its kind, in order: three lookups, two date
  // pickers, two output dialogs and one preview.
  ASSERT_TRUE(fe.load("lookup \"B 100\"\n"
                      "lookup cancel\n"
                      "lookup current\n"
                      "date 03/15/2024\n"
                      "date cancel\n"
                      "output fax print number=\"555 1234\" name=\"Jo Smith\" subject=Bid\n"
                      "output cancel\n"
                      "preview print\n")
                  .ok());
  ScopedFrontend scope(&fe);
  LookupRequest req;
  req.window = "BIDBROWSE";
  req.partial = "B";
  // exists decides whether a typed key names a record. positioned gives the key the browse would
  // sit on, which "lookup current" returns.
  req.exists = [](const std::string& k) { return k == "B 100" || k == "B 200"; };
  req.positioned = [](const std::string&) { return std::string("B 200"); };
  LookupAnswer a = lookup(req);
  EXPECT_TRUE(a.chosen);
  EXPECT_EQ(a.key, "B 100");
  // "lookup cancel" leaves chosen false. The third call uses "lookup current" and returns what
  // positioned gave, "B 200".
  EXPECT_FALSE(lookup(req).chosen);
  EXPECT_EQ(lookup(req).key, "B 200");

  // make_date takes month, day, year: make_date(1, 2, 2024) shows as "1/02/2024" in the
  // transcript.
  int32_t start = make_date(1, 2, 2024);
  EXPECT_EQ(select_date(start).day, make_date(3, 15, 2024));
  // A cancelled date leaves chosen false and hands back the starting day unchanged.
  DateAnswer kept = select_date(start);
  EXPECT_FALSE(kept.chosen);
  EXPECT_EQ(kept.day, start);

  OptionVars unused;
  (void)unused;
  OutputChoice out;
  // The output line turns on fax and print but leaves preview off, and quoted values keep their
  // blanks. The transcript lists print before fax and name before number, whatever order the
  // script used.
  ASSERT_TRUE(output_dialog(&out));
  EXPECT_TRUE(out.fax);
  EXPECT_TRUE(out.print);
  EXPECT_FALSE(out.preview);
  EXPECT_EQ(out.fax_number, "555 1234");
  EXPECT_EQ(out.to_name, "Jo Smith");
  EXPECT_EQ(out.subject, "Bid");
  // "output cancel" makes output_dialog return false.
  EXPECT_FALSE(output_dialog(&out));

  PreviewRequest pr;
  pr.title = "DistQuote";
  pr.pages = {"/out/p0001.wmf", "/out/p0002.wmf"};
  pr.page_count = 2;
  // The preview is answered "print", and the transcript names the folder the pages are in along
  // with their count.
  EXPECT_EQ(preview(pr), PreviewAnswer::Print);
  // print_job, fax_job and email_sent use no script line. They only add report lines to the
  // transcript, so all eight script lines are still used and finish() stays ok.
  current_frontend().print_job({"DistQuote", "Spool", 2, 3, "/out/spool"});
  current_frontend().fax_job({7, "555 1234", "Jo Smith", "ACME", "Bid", 2, "submitted"});
  current_frontend().email_sent({"jo@example.com", "Jo", "Quote", "/out/q.pdf", "sent"});
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();
  EXPECT_EQ(
      fe.transcript(),
      "lookup BIDBROWSE at \"B\" -> \"B 100\"\n"
      "lookup BIDBROWSE at \"B\" -> cancelled\n"
      "lookup BIDBROWSE at \"B\" -> \"B 200\"\n"
      "date at 1/02/2024 -> 3/15/2024\n"
      "date at 1/02/2024 -> cancelled\n"
      "output dialog -> print fax name=\"Jo Smith\" number=\"555 1234\" subject=\"Bid\"\n"
      "output dialog -> cancelled\n"
      "preview \"DistQuote\" 2 pages in \"/out\" -> print\n"
      "print \"DistQuote\" 2 pages x 3 copies on \"Spool\" to \"/out/spool\"\n"
      "fax 7 to \"555 1234\" \"Jo Smith\" \"ACME\" subject \"Bid\" 2 pages: submitted\n"
      "e-mail to \"jo@example.com\" \"Jo\" subject \"Quote\" attachment \"/out/q.pdf\": sent\n");
}

// Every key fails exists here, so "lookup NOPE" is not chosen, and finish() names both the browse
// window and the key.
TEST(Script, LookupOfAMissingRecordFails) {
  ScriptedFrontend fe;
  ASSERT_TRUE(fe.load("lookup NOPE\n").ok());
  ScopedFrontend scope(&fe);
  LookupRequest req;
  req.window = "MANUFCTRBROWSE";
  req.exists = [](const std::string&) { return false; };
  EXPECT_FALSE(lookup(req).chosen);
  EXPECT_NE(fe.finish().text().find("MANUFCTRBROWSE has no record \"NOPE\""), std::string::npos);
}

TEST(Script, WindowWithoutAnswerEndsTheRunNamingIt) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Each case leaves the option window waiting with nothing it can use. The script may have ended,
  // or hold a line meant for a message box, or name a control the window lacks, or ask for timers
  // on a window without one. The failure text says which.
  const Case cases[] = {
      {"", "window \"Options\" waits for input and the script has ended"},
      {"answer Yes\n", "the next action (line 1) is \"answer Yes\""},
      {"press Fly\n", "window \"Options\" waits for input and it has no control \"Fly\" (line 1)"},
      {"timers 2\n", "timers, but window \"Options\" has no timer running"},
  };
  for (const auto& c : cases) {
    ScriptedFrontend fe;
    ASSERT_TRUE(fe.load(c.script).ok());
    ScopedFrontend scope(&fe);
    OptionVars v;
    Window win(option_window());
    v.bind(win);
    ASSERT_TRUE(win.open().ok());
    run_loop(win);  // must return
    EXPECT_FALSE(win.is_open());
    Status s = fe.finish();
    ASSERT_FALSE(s.ok()) << c.script;
    EXPECT_NE(s.text().find(c.error), std::string::npos) << s.text();
  }
}

// The only line presses Print, so the box raised from its handler finds the script ended. The run
// fails, and finish() quotes the box's text.
TEST(Script, AfterAFailureNestedLoopsAndQuestionsUnwind) {
  ScriptedFrontend fe;
  ASSERT_TRUE(fe.load("press &Print\n").ok());
  ScopedFrontend scope(&fe);
  OptionVars v;
  Window win(option_window());
  v.bind(win);
  ASSERT_TRUE(win.open().ok());
  int boxes = 0;
  run_loop(win, [&](Window&, const Event& ev) {
    if (!ev.is(EventKind::Accepted, "?Print")) return;
    // A retry loop that only a Cancel answer ends: it must not spin once the script failed.
    while (message("Save again?", "Record Update Error", Icon::Question, "&Yes|&No|Cancel", 1) ==
               1 &&
           ++boxes < 5) {
    }
  });
  EXPECT_FALSE(fe.finish().ok());
  EXPECT_NE(fe.finish().text().find("Save again?"), std::string::npos);
}

TEST(Script, UnusedActionsAreReported) {
  ScriptedFrontend fe;
  // Only the answer line is used; finish() reports the first unused line with its number and text.
  ASSERT_TRUE(fe.load("answer Yes\npreview close\n").ok());
  ScopedFrontend scope(&fe);
  message("Sure?", "Q", Icon::None, "&Yes|&No", 1);
  Status s = fe.finish();
  EXPECT_EQ(s.text(), "script line 2 was never used: preview close");
}

TEST(Script, TimerWindowWaitsForTheUsersNextActionElsewhere) {
  // The user's next action is for a later box: the run's timer keeps going until the window
  // closes, then the box gets its answer.
  ScriptedFrontend fe;
  ASSERT_TRUE(fe.load("answer OK\n").ok());
  ScopedFrontend scope(&fe);
  // timer(1) keeps timer events coming while the script's next action belongs to something else.
  // The "answer OK" waits for the box that follows the window's close.
  Window win(WindowBuilder("Run", 100, 50).timer(1).button("", "Cancel", {5, 5, 40, 12}).build());
  ASSERT_TRUE(win.open().ok());
  int ticks = 0;
  run_loop(win, [&](Window& w, const Event& ev) {
    if (ev.is(EventKind::Timer) && ++ticks == 10) w.post(EventKind::CloseWindow);
  });
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(message("Done", "NOTE...", Icon::Information, "&OK", 1), 1);
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();

  // A window whose timer never ends the loop stops after the idle limit.
  ScriptedFrontend fe2;
  ASSERT_TRUE(fe2.load("answer OK\n").ok());
  // set_max_idle_timers(50) caps how many timer events a window gets while the script has nothing
  // for it. This window's loop then ends, and the failure states the count.
  fe2.set_max_idle_timers(50);
  ScopedFrontend scope2(&fe2);
  Window forever(WindowBuilder("Forever", 100, 50).timer(1).build());
  ASSERT_TRUE(forever.open().ok());
  run_loop(forever);
  EXPECT_NE(fe2.finish().text().find("ran its timer 50 times"), std::string::npos);
}

TEST(Script, StatusLineKeepsTheTextEachRunOfChangesEndsWith) {
  // A status line changes at every record; the transcript holds the text it shows when the
  // window next shows something else, and when it closes.
  ScriptedFrontend fe;
  ASSERT_TRUE(fe.load("answer OK\n").ok());
  ScopedFrontend scope(&fe);
  // status is a 20-byte blank-padded buffer bound as the field's variable. show() overwrites it
  // and asks display_status to show the new text.
  char status[20];
  Window win(WindowBuilder("Xfer", 100, 20)
                 .timer(1)
                 .field("?STATUS", "STATUS", "@s20", {5, 5, 90, 10})
                 .build());
  win.bind("STATUS", VarRef::String(status, sizeof status));
  ASSERT_TRUE(win.open().ok());
  auto show = [&](int n) {
    std::string t = "Converted " + std::to_string(n) + " Records";
    std::memset(status, ' ', sizeof status);
    std::memcpy(status, t.data(), t.size());
    win.display_status("?STATUS");
  };
  run_loop(win, [&](Window& w, const Event& ev) {
    if (!ev.is(EventKind::OpenWindow)) return;
    for (int n = 1; n <= 3; ++n) show(n);
    message("Half way", "NOTE", Icon::Information, "&OK", 1);
    for (int n = 4; n <= 6; ++n) show(n);
    w.post(EventKind::CloseWindow);
  });
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();
  // Only the last text of each run of changes is recorded: "3" before the message box and "6"
  // before the close, while 1, 2, 4 and 5 never appear. Lines inside a window are indented two
  // spaces.
  EXPECT_EQ(fe.transcript(),
            "window \"Xfer\"\n"
            "  status \"Converted 3 Records\"\n"
            "  message \"NOTE\" [information] \"Half way\" buttons \"&OK\" default 1 -> 1 \"&OK\"\n"
            "  status \"Converted 6 Records\"\n"
            "close \"Xfer\"\n");
}

TEST(Script, TypedLineBreaksGoIntoTextBoxesUpToTheirSize) {
  ScriptedFrontend fe;
  // The escaped backslash puts the two characters \n into the script, which turns them into a line
  // break. The text box receives "\r\n".
  ASSERT_TRUE(fe.load("type ?Letter \"Dear Sir,\\nThank you.\"\n"
                      "type ?Short abcdefghij\n"
                      "press Cancel\n")
                  .ok());
  ScopedFrontend scope(&fe);
  std::string letter, short_text;
  Window win(WindowBuilder("Letter", 296, 188)
                 .text_box("?Letter", "AWA:LETTER", {7, 50, 277, 117})
                 .text_box("?Short", "LOC:SHORT", {7, 170, 50, 10})
                 .button("", "Cancel", {243, 170, 42, 12})
                 .build());
  win.bind("AWA:LETTER", VarRef::Memo(&letter, 3500));
  // The Memo limit of 4 cuts the typed "abcdefghij" to "abcd".
  win.bind("LOC:SHORT", VarRef::Memo(&short_text, 4));
  ASSERT_TRUE(win.open().ok());
  run_loop(win);
  EXPECT_EQ(letter, "Dear Sir,\r\nThank you.");
  EXPECT_EQ(short_text, "abcd");
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();
}

TEST(Script, TypedTextMeetsTheFieldInWindows1252AndTheTranscriptIsUtf8) {
  // A script is UTF-8; the field holds Windows-1252 ('?' for a character it has no form for);
  // what the transcript shows of the window, the box and the lookup is UTF-8 again.
  ScriptedFrontend fe;
  ASSERT_TRUE(fe.load("type Glo:Remarks Café – 中\n"
                      "answer Annulé\n"
                      "lookup Acme Ünits\n"
                      "expect Glo:Remarks Café – ?\n"
                      "press Cancel\n"
                      "output email name=\"José Müller\" subject=Café\n")
                  .ok());
  ScopedFrontend scope(&fe);
  OptionVars v;
  WindowDef def = option_window();
  // The title is set in Windows-1252 bytes, and the transcript below shows it converted to UTF-8.
  def.title = "R\xe9sum\xe9";
  Window win(def);
  v.bind(win);
  ASSERT_TRUE(win.open().ok());
  std::string asked;
  run_loop(win, [&](Window&, const Event& ev) {
    if (!ev.is(EventKind::Accepted, "?Glo:Remarks")) return;
    // The buttons are in Windows-1252 while the script's answer is UTF-8. The answer matches the
    // second button after conversion, so message returns 2.
    EXPECT_EQ(message("D\xe9j\xe0 vu?", "Caf\xe9", Icon::None, "&Oui|Annul\xe9", 1), 2);
    LookupRequest req;
    req.window = "MANUFCTRBROWSE";
    req.partial = "\xdc";
    // exists records the key it is asked about, showing that the typed key reached the program in
    // Windows-1252.
    req.exists = [&](const std::string& k) {
      asked = k;
      return true;
    };
    EXPECT_EQ(lookup(req).key, "Acme \xdcnits");
  });
  OutputChoice out;
  ASSERT_TRUE(output_dialog(&out));
  EXPECT_EQ(out.to_name, "Jos\xe9 M\xfcller");
  EXPECT_EQ(out.subject, "Caf\xe9");
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();
  // The character with no Windows-1252 form became '?', and the field is padded with blanks to its
  // width.
  EXPECT_EQ(std::string(v.remarks.raw()), "Caf\xe9 \x96 ?    ");
  EXPECT_EQ(asked, "Acme \xdcnits");
  // Actions a window used appear as "> " lines under it. The expect line reads back with '?'
  // because that is what the field holds after conversion.
  EXPECT_EQ(fe.transcript(),
            "window \"Résumé\"\n"
            "  > type Glo:Remarks Café – ?\n"
            "  message \"Café\" [none] \"Déjà vu?\" buttons \"&Oui|Annulé\" default 1 -> 2 "
            "\"Annulé\"\n"
            "  lookup MANUFCTRBROWSE at \"Ü\" -> \"Acme Ünits\"\n"
            "  > expect Glo:Remarks Café – ?\n"
            "  > press Cancel\n"
            "close \"Résumé\"\n"
            "output dialog -> email name=\"José Müller\" subject=\"Café\"\n");
}

// A person at a terminal: lines handed out one at a time, prompts and what was told kept.
class FakePerson : public ScriptedFrontend::Person {
 public:
  explicit FakePerson(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  // With nowait, nothing is read and no prompt is recorded. Otherwise the prompt is kept and the
  // next queued line is handed out, with End once the queue is empty.
  Read read_line(const std::string& prompt, bool nowait, std::string* line) override {
    if (nowait) return Read::Nothing;
    prompts += prompt + "\n";
    if (lines_.empty()) return Read::End;
    *line = lines_.front();
    lines_.pop_front();
    return Read::Line;
  }
  void tell(const std::string& text) override { told += text + "\n"; }
  // prompts and told collect every prompt and message, one per line, for the tests to search.
  std::string prompts, told;

 private:
  std::deque<std::string> lines_;
};

TEST(Person, WrongAnswersAreExplainedAndAskedAgain) {
  // Each case: the lines typed, what the person is told, and what the run ends with.
  struct Case {
    const char* name;
    std::deque<std::string> lines;
    const char* told;
    const char* transcript;
  };
  // In each case the first line is wrong or a request for help; the person is told why and asked
  // again. The later "answer yes" matches "&Yes" regardless of case. Empty input answers Cancel,
  // because this box has one.
  const Case cases[] = {
      {"a button the box lacks",
       {"answer Yess", "answer No"},
       "input line 1: message box \"Q\" \"Sure?\" has no button \"Yess\"; its buttons are "
       "&Yes|&No|Cancel",
       "-> 2 \"&No\""},
      {"an action for something else",
       {"lookup cancel", "answer #1"},
       "input line 1: a message box waits (\"Q\" \"Sure?\"): answer one of &Yes|&No|Cancel",
       "-> 1 \"&Yes\""},
      {"a line the language does not take",
       {"fly away", "", "answer yes"},
       "input:1: unknown action \"fly\"",
       "-> 1 \"&Yes\""},
      {"help shows the buttons",
       {"?", "answer Cancel"},
       "answer one of: &Yes|&No|Cancel",
       "-> 3 \"Cancel\""},
      {"the end of the input is Cancel", {}, "", "-> 3 \"Cancel\" (end of input)"},
  };
  for (const Case& c : cases) {
    ScriptedFrontend fe;
    FakePerson person(c.lines);
    fe.set_person(&person);
    ScopedFrontend scope(&fe);
    message("Sure?", "Q", Icon::Question, "&Yes|&No|Cancel", 1);
    EXPECT_TRUE(fe.finish().ok()) << c.name << ": " << fe.finish().ToString();
    EXPECT_NE(person.told.find(c.told), std::string::npos) << c.name << ": " << person.told;
    EXPECT_NE(fe.transcript().find(c.transcript), std::string::npos)
        << c.name << ": " << fe.transcript();
    // Every case prompts with the caption, the text and the button list, ending in "answer> ".
    EXPECT_NE(person.prompts.find("message \"Q\" \"Sure?\" [&Yes|&No|Cancel] answer> "),
              std::string::npos)
        << person.prompts;
  }

  // A box without Cancel cannot be answered by the end of the input: the run fails.
  ScriptedFrontend fe;
  // With no lines, a box lacking Cancel returns its default 1, and the run fails.
  FakePerson person({});
  fe.set_person(&person);
  ScopedFrontend scope(&fe);
  EXPECT_EQ(message("Done", "NOTE", Icon::None, "&OK", 1), 1);
  EXPECT_NE(fe.finish().text().find("not answered: the input has ended"), std::string::npos)
      << fe.finish().ToString();
}

TEST(Person, WindowHelpListsItsControlsAndTheEndOfInputIsEsc) {
  ScriptedFrontend fe;
  FakePerson person(
      {"type Glo:BID_ID B 7", "press Fly", "preview close", "help", "spin LOC:DXMOVE up 3"});
  fe.set_person(&person);
  ScopedFrontend scope(&fe);
  OptionVars v;
  Window win(option_window());
  v.bind(win);
  ASSERT_TRUE(win.open().ok());
  run_loop(win);
  EXPECT_FALSE(win.is_open());
  EXPECT_TRUE(fe.finish().ok()) << fe.finish().ToString();
  // "B 7" is padded with blanks to the entry's ten characters.
  EXPECT_EQ(std::string(v.bid.raw()), "B 7       ");
  EXPECT_EQ(v.dx(), testing::D("0.3"));
  const std::string& t = person.told;
  EXPECT_NE(t.find("input line 2: window \"Options\" has no control \"Fly\""), std::string::npos)
      << t;
  EXPECT_NE(t.find("input line 3: window \"Options\" waits for a window action, not \"preview "
                   "close\""),
            std::string::npos)
      << t;
  // help: the controls with what they show now.
  EXPECT_NE(t.find("?Glo:BID_ID  entry \"B 7\"  (Enter Bid ID)"), std::string::npos) << t;
  EXPECT_NE(t.find("spin \"0.00\""), std::string::npos) << t;
  EXPECT_NE(t.find("check [ ] \"Minority\""), std::string::npos) << t;
  EXPECT_NE(t.find("button \"&Print\""), std::string::npos) << t;
  EXPECT_NE(fe.transcript().find("> key Esc (end of input)\nclose \"Options\""), std::string::npos)
      << fe.transcript();
}

TEST(Person, LookupPromptShowsTheRowsAroundThePosition) {
  const std::vector<std::string> keys = {"ALPHA", "BRAVO", "CHARLIE", "DELTA",  "ECHO", "FOXTROT",
                                         "GOLF",  "HOTEL", "INDIA",   "JULIET", "KILO"};
  ScriptedFrontend fe;
  FakePerson person({"lookup ZULU", "lookup current"});
  fe.set_person(&person);
  ScopedFrontend scope(&fe);
  LookupRequest req;
  req.window = "MANUFCTRBROWSE";
  req.partial = "EC";
  req.exists = [&](const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  req.positioned = [](const std::string&) { return std::string("ECHO"); };
  // around returns the keys from before rows above ECHO (index 4) to after rows below it, and sets
  // *at to before, the index of ECHO in that slice. With before 3 the slice starts at keys[1],
  // BRAVO, and *at = 3 marks ECHO with '>'.
  req.around = [&](const std::string&, int before, int after, int* at) {
    *at = before;
    return std::vector<std::string>(keys.begin() + 4 - before, keys.begin() + 5 + after);
  };
  // ZULU fails exists, so the person is told and asked again. "lookup current" then returns the
  // positioned key, ECHO.
  EXPECT_EQ(lookup(req).key, "ECHO");
  EXPECT_NE(person.prompts.find("  \"BRAVO\"\n  \"CHARLIE\"\n  \"DELTA\"\n> \"ECHO\"\n  "
                                "\"FOXTROT\"\n"),
            std::string::npos)
      << person.prompts;
  EXPECT_NE(person.prompts.find("\"KILO\"\nlookup MANUFCTRBROWSE at \"EC\""), std::string::npos)
      << person.prompts;
  EXPECT_NE(person.told.find("input line 1: lookup MANUFCTRBROWSE has no record \"ZULU\""),
            std::string::npos)
      << person.told;
}

}  // namespace
}  // namespace tdx::ui
