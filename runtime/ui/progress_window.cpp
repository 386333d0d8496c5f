/*
 * Builds the progress window's layout, opens it for a report run and turns counts of records or
 * bytes into the bar and the percentage text. open() resets the counts and shows the bar at zero
 * but keeps total_, so set_total() may come before or after it. Each record_read() or
 * add_processed() then recomputes the percentage through update(). accept() replaces the window's
 * own accept() as the event loop, so a pending Esc becomes a Cancel press.
 */
#include "runtime/ui/progress_window.h"

#include <cstdio>

#include "runtime/ui/keyboard.h"

namespace tdx::ui {

WindowDef progress_window_def() {
  return WindowBuilder("Progress...", 162, 64)
      .name("Progress")
      .centred()
      .font("MS Sans Serif", 8)
      .timer(1)
      .esc_ignored()
      .progress(kProgressThermometer, {25, 15, 111, 12})
      .range(0, 100)
      .hidden()
      .prompt(kProgressSpinner, "", {71, 15, 21, 17})
      .control_font("Arial", 18, true)
      .hidden()
      .prompt(kProgressUserString, "", {0, 3, 161, 10})
      .justify(Justify::Center)
      .prompt(kProgressPctText, "", {0, 30, 161, 10})
      .justify(Justify::Center)
      .button(kProgressCancel, "Cancel", {55, 42, 50, 15})
      .build();
}

ProgressWindow::ProgressWindow() : win_(progress_window_def()) {}

Status ProgressWindow::open(const std::string& title, const std::string& user_text,
                            const std::string& pct_suffix) {
  suffix_ = pct_suffix;
  processed_ = 0;
  percent_ = thermometer_ = 0;
  // -1 matches no percentage, so the first update writes the text even at 0%; until then the text
  // holds the suffix alone.
  shown_percent_ = -1;
  Status s = win_.open();
  if (!s.ok()) return s;
  win_.unhide(kProgressThermometer);
  win_.set_progress(kProgressThermometer, 0);
  win_.set_text(kProgressPctText, pct_suffix);
  win_.set_title(title);
  win_.set_text(kProgressUserString, user_text);
  return Status::Ok();
}

bool ProgressWindow::accept(Event& ev) {
  // The Esc is turned into a Cancel accept before the window's own accept and then cleared, so one
  // Esc gives one cancel.
  if (last_key() == Key::Esc) {
    clear_last_key();
    win_.post(EventKind::Accepted, kProgressCancel);
  }
  return win_.accept(ev);
}

void ProgressWindow::record_read() { add_processed(1); }

void ProgressWindow::add_processed(long amount) {
  processed_ += amount;
  update();
}

void ProgressWindow::update() {
  // Once the percentage reaches 100 it stays there, even if the total or the counts change later.
  if (percent_ < 100) {
    if (total_ <= 0) {
      percent_ = 100;
    } else {
      // Exact and truncated; 128 bits so no count overflows.
      const __int128 whole = static_cast<__int128>(processed_) * 100 / total_;
      // Example: 1 of 3 gives 100/3 = 33; 250 of 200 is capped at 100; a negative count reads 0.
      percent_ = whole > 100 ? 100 : static_cast<int>(whole < 0 ? 0 : whole);
    }
  }
  if (percent_ != thermometer_) {
    thermometer_ = percent_;
    win_.set_progress(kProgressThermometer, thermometer_);
  }
  // The text changes only with the percentage: a run of thousands of records a second would
  // otherwise spend its time formatting and setting the same text.
  if (percent_ == shown_percent_) return;
  shown_percent_ = percent_;
  // "%3d" pads to three characters: 7 becomes "  7", 42 becomes " 42", and 100 fits the 8-byte
  // buffer with its terminator.
  char pct[8];
  std::snprintf(pct, sizeof pct, "%3d", percent_);
  win_.set_text(kProgressPctText, std::string(pct) + suffix_);
}

}  // namespace tdx::ui
