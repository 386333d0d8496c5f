// HostFrontend: the frontend of `tendix run`. It answers from the script language of
// docs/script.md and echoes the transcript to standard output; the actions come either from a
// script file (all at once) or from the terminal, one line each time the run waits for one.
//
// From the terminal: the scripted frontend asks this one for a line whenever something waits and
// no action is pending (ScriptedFrontend::Person): the prompt, naming what waits, goes to the
// error stream and one line is read from standard input. What the person may do there (help, a
// wrong answer asked again, the end of the input as Cancel or Esc) is the scripted frontend's
// (runtime/ui/scripted_frontend.h). While a window's timer runs (a report run) it does not
// wait: a line already typed is taken, otherwise the run goes on.
//
// Previews from the terminal: pages that the run writes nowhere are written as one PDF into a
// folder of the run, which the prompt names; it is removed when the run ends.
//
// Progress: when the error stream is a terminal, a window with the progress window's
// percentage text (?PROGRESS:PCTTEXT) has its title and percentage shown there live, on one
// line that is wiped before anything else is written; the transcript on standard output never
// holds it. A status line (Window::display_status) is shown there the same way, with its
// window's title, at each timer event of its window; the transcript keeps the text it ends with.
#pragma once

#include <cstdio>
#include <string>

#include "runtime/ui/scripted_frontend.h"

namespace tdx::host {

class HostFrontend : public ui::Frontend, private ui::ScriptedFrontend::Person {
 public:
  // `interactive`: read actions from standard input line by line (else load_script first).
  // `progress`: show the live progress line on stderr.
  HostFrontend(bool interactive, bool progress);
  ~HostFrontend() override;
  HostFrontend(const HostFrontend&) = delete;
  HostFrontend& operator=(const HostFrontend&) = delete;

  Status load_script(const std::string& path) { return inner_.load_file(path); }
  // Ok, or why the run failed (an unanswered question, an unused script line).
  Status finish() const;
  const std::string& transcript() const { return inner_.transcript(); }

  void window_shown(ui::Window& win) override;
  void window_closed(ui::Window& win) override;
  void window_title_changed(ui::Window& win) override;
  void status_text(ui::Window& win, const std::string& text) override;
  ui::Wait next_input(ui::Window& win, bool timer_running, ui::UserInput* out) override;
  void beep() override;
  int message_box(const ui::MessageBox& box) override;
  ui::LookupAnswer lookup(const ui::LookupRequest& req) override;
  ui::DateAnswer select_date(const ui::DateRequest& req) override;
  bool output_dialog(ui::OutputChoice* choice) override;
  ui::PreviewAnswer preview(const ui::PreviewRequest& req) override;
  void print_job(const ui::PrintJobNotice& n) override;
  void fax_job(const ui::FaxJobNotice& n) override;
  void email_sent(const ui::EmailNotice& n) override;
  void fault(const std::string& text) override;
  Status status() const override { return inner_.status(); }

 private:
  // ScriptedFrontend::Person: the terminal.
  Read read_line(const std::string& prompt, bool nowait, std::string* line) override;
  void tell(const std::string& text) override;
  void show_progress(ui::Window& win);
  void show_line(const std::string& text);
  void wipe_progress();

  ui::ScriptedFrontend inner_;
  bool interactive_;
  bool progress_;
  std::string preview_dir_;  // the run's folder for previewed pages, "" until one is made
  bool hinted_ = false;      // the first prompt has said how to get help
  std::string shown_;        // the progress line on the terminal, "" when none
  ui::Window* status_window_ = nullptr;  // the window whose status line was shown last
  std::string status_title_;             // its title and status text as last shown (the
  std::string status_;                   // line is made from them only when shown)
  std::FILE* echo_ = nullptr;            // the transcript stream (standard output behind a wipe)
};

}  // namespace tdx::host
