/*
 * Runs the shared one-record letter form. First run() opens the letter file alone, reads or
 * creates its first record, and keeps byte copies of the record and its letter. Next it opens the
 * data files and hands over to open_window(), which binds each control variable and dispatches
 * events until the window closes. completed() writes the record through update_letter() only when
 * changed() sees a difference and decides the response. close_requested() guards edits that were
 * not written. The letter is printed after the event loop but before any file is released, so
 * print_letter() still reads the open files.
 */
#include "reports/letters/letter_window.h"

#include <cstring>

#include "core/globals.h"
#include "files/letter_record.h"
#include "files/standard_messages.h"
#include "runtime/expr/bound_names.h"
#include "runtime/store/errors.h"
#include "runtime/ui/frontend.h"
#include "runtime/ui/message_box.h"

namespace tdx::reports::letters {
namespace {

bool blank(const VarRef& v) {
  const Value value = v.get();
  // An empty value also counts as blank, because find_first_not_of finds nothing in it.
  return value.text().find_first_not_of(' ') == std::string::npos;
}

}  // namespace

LetterWindow::LetterWindow() = default;
LetterWindow::~LetterWindow() = default;

bool LetterWindow::changed() {
  store::KeyedFile& f = letter_file();
  // Every byte of the record buffer is compared, not just the edited fields, along with the letter
  // memo. Any difference counts.
  return std::memcmp(f.record(), saved_record_.data(), saved_record_.size()) != 0 ||
         f.memo(letter_memo()) != saved_letter_;
}

int32_t LetterWindow::run_lookup(const LetterLookup& l, bool user_triggered, bool force) {
  const int32_t r = run_name_lookup(l.lookup, user_triggered, force);
  // The follow-up step gets the lookup's result, for example to put the bid's agency in place of
  // the typed one.
  if (l.after) l.after(r);
  return r;
}

const LetterLookup* LetterWindow::lookup_of(const ui::Event& ev) const {
  for (const LetterLookup& l : lookups_)
    if (ui::same_label(ev.label, l.label)) return &l;
  return nullptr;
}

int32_t LetterWindow::run() {
  // Opening: the letter first, so the window always edits the file's first record.
  BoundNames::global().push_frame();
  store::KeyedFile& f = letter_file();
  files_opened_ = letter_use_.use({{&f, &letter_used()}});
  if (files_opened_) {
    Status s = f.set_file();
    if (s.ok()) s = f.next();
    // Only an empty file gets a blank record added. Any other read error falls through to the
    // watched read below, which reports it.
    if (!s.ok() && s.code() == store::kRecordNotAvailable) {
      f.clear();
      if (Status added = f.add(); !added.ok()) {
        save_status(added);
        (void)standard_message(14, f.decl().label);
      }
    }
    // Read again, watched: a save over another station's newer version is refused.
    s = f.set_file();
    // The watch is set before the read, so the record that gets edited is the one being watched.
    f.watch();
    if (s.ok()) s = f.next();
    if (!s.ok()) {
      // No record to edit (a damaged file, or the blank one could not be added).
      save_status(s);
      (void)standard_message(35, f.decl().label);
      // With no record read, the window edits a cleared buffer.
      f.clear();
    }
  }
  response_ = core::kResponseCancelled;
  core::GlobalRequest = core::kRequestNone;
  core::GlobalResponse = 0;
  reset_selection_globals();
  if (files_opened_) {
    // The letter's settings are read only when the letter file opened. The award letter's margin
    // offsets come in here.
    read_settings();
    // If the data files fail to open, no window appears and nothing prints. The letter file is
    // still released below.
    files_opened_ = data_use_.use(data_files());
    if (files_opened_) {
      if (Status b = data_use_.bind_records(); !b.ok()) ui::fault("letter window", b);
    }
  }
  // The copies are taken before open_window() runs the lookups. So a name that the first silent
  // lookup clears already counts as a change.
  saved_record_.assign(f.record(), f.record() + f.record_size());
  saved_letter_ = f.memo(letter_memo());
  if (files_opened_) open_window();
  // Closing.
  if (files_opened_ && print_flag_) print_letter();
  data_use_.release();
  letter_use_.release();
  if (win_) win_->close();
  win_.reset();
  // A response left at 0 is reported as cancelled.
  core::GlobalResponse = response_ == 0 ? core::kResponseCancelled : response_;
  (void)BoundNames::global().pop_frame();
  return core::GlobalResponse;
}

void LetterWindow::open_window() {
  win_ = std::make_unique<ui::Window>(window_def());
  ui::Window& w = *win_;
  for (const ui::ControlDef& c : w.def().controls) {
    if (c.var.empty()) continue;
    // Each control looks for its variable first among the window's own, then among the letter
    // record's fields, then among the globals. A name found nowhere stays unbound.
    VarRef ref = local(c.var);
    if (!ref.valid()) ref = letter_file().field(c.var);
    if (!ref.valid()) ref = core::find_global(c.var);
    if (ref.valid()) w.bind(c.var, ref);
  }
  if (Status opened = w.open(); !opened.ok()) {
    ui::fault("letter window", opened);
    // A window that fails to open returns here. No lookup runs and the print flag stays clear.
    return;
  }
  lookups_ = lookups();
  // The first pass runs without lookup windows, so names that are not on file are settled before
  // the user types.
  for (const LetterLookup& l : lookups_) run_lookup(l, false, false);
  opened(w);
  ui::Event ev;
  while (w.accept(ev)) {
    if (ev.is(ui::EventKind::OpenWindow)) {
      if (!first_display_done_) {
        first_display_done_ = true;
        w.display();
      }
      w.select_first();
    } else if (ev.is(ui::EventKind::GainFocus)) {
      if (!w.in_accept_all()) w.display();
    } else if (ev.is(ui::EventKind::Rejected)) {
      w.beep();
      w.display(ev.label);
      w.select(ev.label);
    } else if (ev.is(ui::EventKind::Accepted, "?Print")) {
      // The accept-all pass runs every field's handling. The completed step follows as its own
      // event.
      w.accept_all();
    } else if (ev.is(ui::EventKind::Completed)) {
      completed(w);
    } else if (ev.is(ui::EventKind::Accepted, "?Cancel")) {
      response_ = core::kResponseCancelled;
      w.post(ui::EventKind::CloseWindow);
    } else if (ev.is(ui::EventKind::CloseWindow)) {
      close_requested(w);
    } else if (const LetterLookup* l = lookup_of(ev); l && ev.is(ui::EventKind::Accepted)) {
      const int32_t r = run_lookup(*l, true, false);
      // A lookup that fills another field too (the bid's agency) shows the window again.
      if (l->after)
        w.display();
      else
        w.display(l->label);
      if (r == core::kResponseCancelled && !blank(l->lookup.value)) w.select(l->label);
    } else if (l && ev.is(ui::EventKind::AlertKey) && ev.key == ui::Key::F2) {
      run_lookup(*l, true, true);
      w.display();
    } else {
      on_event(w, ev);
    }
  }
}

void LetterWindow::completed(ui::Window& win) {
  print_flag_ = true;
  store::KeyedFile& f = letter_file();
  for (;;) {
    // The response goes back to cancelled on every pass, so a retry that fails again cannot leave
    // an earlier completed value.
    response_ = core::kResponseCancelled;
    win.set_wait_cursor(true);
    const bool is_changed = changed();
    const int r = is_changed ? update_letter(f) : kLetterDone;
    win.set_wait_cursor(false);
    if (r == kLetterFailed) {
      const int answer = standard_message(16, f.decl().label);
      // On Yes the write is tried again. The print flag, already set, stays set whatever the
      // answer.
      if (answer == ui::button::kYes) continue;
      if (answer == ui::button::kNo) {
        win.post(ui::EventKind::CloseWindow);
      } else {
        win.display();
        win.select_first();
      }
      return;
    }
    if (r == kLetterChanged) {
      // The buffer holds the other station's version now: show it, stay.
      win.display();
      win.select_first();
      return;
    }
    // Response 1 means a write happened, or nothing needed writing while VCRRequest is 0.
    // Otherwise the window closes with response 2 but still prints.
    if (is_changed || core::VCRRequest == 0) response_ = core::kResponseCompleted;
    win.post(ui::EventKind::CloseWindow);
    return;
  }
}

void LetterWindow::close_requested(ui::Window& win) {
  // The check is skipped once the response is completed or nothing differs from the copies.
  if (response_ == core::kResponseCompleted || !changed()) return;
  const int answer = standard_message(33, letter_file().decl().label);
  if (answer == ui::button::kYes) {
    // Yes keeps the window open and presses Print, which leads to completed(). No leaves the
    // window to close without writing.
    win.keep_open();
    win.accept_all();
  } else if (answer == ui::button::kCancel) {
    win.keep_open();
    win.select_first();
  }
}

}  // namespace tdx::reports::letters
