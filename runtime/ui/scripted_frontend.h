// ScriptedFrontend: answers every window, message box, lookup, dialog and preview from a
// script of user actions, and writes a transcript of what a person would have seen.
//
// The script language and the transcript format are documented in docs/script.md. In short,
// one action a line ("type ?Glo:BID_ID B100", "press &Print", "key F2", "answer Yes",
// "lookup cancel", "timers 3", ...); a window consumes the window actions in order when it
// waits for input; message boxes, lookups, the date selection, the output dialog and previews
// each consume the next action, which must be of their kind.
//
// Never a hang: a message box, lookup, dialog or window that the next action does not answer
// fails the run with an error naming it (status()); from then on every window loop ends and
// every question gets its harmless answer (see frontend.h). A window with its timer running
// gets timer events while the next action is not for it (the user waits for a report run to
// finish), up to max_idle_timers in a row.
//
// A person at a terminal (set_person): when no action is pending the frontend asks the person
// for the next line, with a prompt naming what waits; `help` or `?` shows what the prompt takes
// (the actions, the window's controls with their values, the box's buttons, the lookup's rows);
// a line that does not fit what waits (an unknown control, a button the box does not have, an
// action for something else) is explained, naming its input line, and asked again instead of
// failing the run; at the end of the input a message box with a Cancel button, a lookup, the
// calendar and the output dialog are cancelled, a preview closed, and a window gets Esc once.
// Without a person, scripted runs fail fast as described above.
//
// Text: scripts and the person type UTF-8; it becomes Windows-1252 as each line is read
// (field_text() in frontend.h), so typed text, lookup keys and dialog fields reach the fields in
// their form. The transcript, errors and everything told to the person are UTF-8.
//
// Status lines (Window::display_status) may change thousands of times in a run: the transcript
// keeps the text each run of changes ends with, written just before whatever the person sees
// next (a message, the window closing).
//
// Single-threaded, like the windows it serves. Not copyable.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/ui/frontend.h"

namespace tdx::ui {

class ScriptedFrontend : public Frontend {
 public:
  ScriptedFrontend() = default;
  ScriptedFrontend(const ScriptedFrontend&) = delete;
  ScriptedFrontend& operator=(const ScriptedFrontend&) = delete;

  // Reads a script (replacing any loaded one). Errors name the line ("script:3: ...").
  Status load(std::string_view script, std::string_view name = "script");
  Status load_file(const std::string& path);
  // Adds the actions of more lines after those loaded; the first is line `first_line`.
  Status append(std::string_view script, int first_line, std::string_view name = "input");

  // A person answering line by line; see the header comment. Not owned; nullptr: none.
  class Person {
   public:
    enum class Read { Line, Nothing, End };
    virtual ~Person() = default;
    // Shows `prompt` (UTF-8, may span lines) and reads one line into *line. With `nowait`
    // (a report run is going on) no prompt is shown and only a line already typed is taken:
    // Nothing when there is none. End: the input has ended.
    virtual Read read_line(const std::string& prompt, bool nowait, std::string* line) = 0;
    // Shows a text to the person (UTF-8, one or more lines).
    virtual void tell(const std::string& text) = 0;
  };
  void set_person(Person* person) { person_ = person; }
  // Whether the person's input has ended.
  bool input_ended() const { return input_ended_; }
  // Also writes each transcript line to `out` as it is made (nullptr: only keep it).
  void echo_to(std::FILE* out) { echo_ = out; }
  void set_max_idle_timers(long n) { max_idle_timers_ = n; }

  const std::string& transcript() const { return transcript_; }
  // Ok when the run did not fail and every action was used; otherwise what went wrong.
  Status finish() const;
  Status status() const override { return status_; }

  // Frontend.
  void window_shown(Window& win) override;
  void window_closed(Window& win) override;
  void window_title_changed(Window& win) override;
  void status_text(Window& win, const std::string& text) override;
  Wait next_input(Window& win, bool timer_running, UserInput* out) override;
  void beep() override;
  int message_box(const MessageBox& box) override;
  LookupAnswer lookup(const LookupRequest& req) override;
  DateAnswer select_date(const DateRequest& req) override;
  bool output_dialog(OutputChoice* choice) override;
  PreviewAnswer preview(const PreviewRequest& req) override;
  void print_job(const PrintJobNotice& n) override;
  void fax_job(const FaxJobNotice& n) override;
  void email_sent(const EmailNotice& n) override;
  // "fault: <text>" in the transcript; the run goes on.
  void fault(const std::string& text) override;

  // The action kinds of the script language.
  enum class Act {
    Type,
    Press,
    Key,
    Select,
    DoubleClick,
    Scroll,
    Spin,
    Expect,  // window actions
    Answer,
    Lookup,
    Date,
    Output,
    Preview,
    Timers,
  };
  struct Action {
    Act act = Act::Press;
    int line = 0;
    std::string source;  // the line as written
    std::string target, text;
    Key key = Key::None;
    int number = 0;  // row, spin count, timers, answer number (#n), drag percent
    ScrollKind scroll = ScrollKind::None;
    bool cancel = false, current = false;
    int32_t day = 0;
    OutputChoice output;
    PreviewAnswer preview = PreviewAnswer::Close;
  };

 private:
  Status parse(std::string_view script, std::string_view name, int first_line);
  void line(const std::string& text);
  void write(const std::string& text);
  int indent() const;
  void fail(const std::string& why);
  // With a person and no action pending: reads lines until one gives an action. False when
  // none came (the input ended, or nothing typed with `nowait`).
  bool await(const std::string& prompt, const std::function<std::string()>& help, bool nowait);
  // With a person: tells why the next action does not fit, drops it and returns true (ask
  // again). Without one: false (the caller fails the run).
  bool reject(const std::string& why);
  std::string window_help(Window& win) const;
  bool after_failure();  // counts questions asked after a failure; aborts a runaway
  Action* next_action();
  std::string describe_next() const;
  // Resolves a window action against `win`: 0 = done (out filled), 1 = not this window's
  // control (wait), -1 = does not fit (*why says why).
  int resolve(Window& win, const Action& a, UserInput* out, std::string* why);

  std::vector<Action> actions_;
  size_t pos_ = 0;
  long timers_left_ = -1;  // ticks still to pass for the current "timers" action
  long idle_timers_ = 0;
  long max_idle_timers_ = 1000000;
  long after_failure_ = 0;
  std::string transcript_;
  // The status text last shown and the indent it was shown at (-1: none), written as
  // `status "..."` before the next line of the transcript: a run of changes leaves the text
  // it ended with. Kept as given (the buffer reused) and formatted only when written, since
  // a window may change it for every row it works through.
  std::string pending_status_;
  int pending_status_indent_ = -1;
  std::FILE* echo_ = nullptr;
  Status status_;
  Person* person_ = nullptr;
  int input_lines_ = 0;  // lines read from the person
  bool input_ended_ = false;
  std::vector<const Window*> escaped_;  // windows given Esc at the end of the input
};

}  // namespace tdx::ui
