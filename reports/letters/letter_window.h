// LetterWindow: the one-record edit form both letters share. A letter file (AWARDLTR, EXTPRLTR)
// holds one letter; the window edits the first record in the file's stored order and writes it
// back before the letter is printed. A letter derives from it and supplies its file, its window
// declaration, its other data files, its lookup fields and what printing is.
//
// run():
//   opening  a new frame of bound names; the letter file opened through its use counter; the
//            first record read (a blank one added when the file is empty, then read again,
//            watched, so a save never overwrites another station's newer version); request 2,
//            response 2, GlobalRequest and GlobalResponse 0; the selection globals reset as
//            the option windows reset them; the letter's settings read [read_settings()]; the
//            data files opened through their use counters [data_files(), the letter file among
//            them, so its counter is up by two] and their records bound with their memos;
//            copies of the record and of the letter kept; the window opened; every lookup run
//            once without a lookup window (a name that is not on file is cleared) [lookups()];
//            then the letter's own opening [opened()].
//   events   open-window: display, focus on the first field. gain-focus: display (not during
//            the accept-all pass). rejected: beep, show the field again, focus back on it.
//            accepted on a lookup field: its lookup, the field shown again, the focus back on
//            it when the lookup was cancelled and it is still not blank. F2 on a lookup field:
//            the lookup forced, the window shown again. Print: the accept-all pass (every
//            field's accepted handling, the lookups with their windows), then the completed
//            step. Cancel: response 2, close. Anything else goes to on_event().
//   completed step: the print flag set. The record (all its bytes) and the letter are
//            compared with the copies; when they differ the record is written with
//            update_letter() (files/letter_record.h). Failed (1): message 16 - Yes tries the
//            write again, No closes, Cancel stays in the window. Changed by another station
//            (2): the other version is shown and the window stays open. Done (0): response 1
//            when something was written, and also when nothing was but VCRRequest is 0; close.
//   close-window: when the response is not 1 and the record or letter differs from the copies,
//            message 33: Yes presses Print, Cancel stays (focus on the first field), No closes
//            without writing.
//   closing  when the files were opened and the print flag is set, the letter is printed
//            [print_letter(); it reads the file, not the window]; the data files and the letter
//            file released (closed at 0); the window closed; GlobalResponse = the response
//            (2 when 0); the frame released.
//
// One LetterWindow runs at a time on the windows' thread; it is not copyable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_use.h"
#include "reports/framework/option_window.h"
#include "runtime/base/value.h"
#include "runtime/store/keyed_file.h"
#include "runtime/ui/window.h"

namespace tdx::reports::letters {

// A lookup field of a letter: the entry, its lookup, and what follows a lookup (the bid's agency
// taking the agency's place), given the lookup's result.
struct LetterLookup {
  std::string label;  // "?AWA:AGENCY"
  NameLookup lookup;
  std::function<void(int32_t response)> after;
};

class LetterWindow {
 public:
  LetterWindow();
  virtual ~LetterWindow();
  LetterWindow(const LetterWindow&) = delete;
  LetterWindow& operator=(const LetterWindow&) = delete;

  // Opening, the event loop, closing. Returns GlobalResponse.
  int32_t run();

 protected:
  // The letter file, its use counter and its letter memo.
  virtual store::KeyedFile& letter_file() = 0;
  virtual int32_t& letter_used() = 0;
  virtual size_t letter_memo() const { return 0; }
  virtual ui::WindowDef window_def() = 0;
  // The data files opened after the record is read (the letter file a second time among them).
  virtual std::vector<UsedFile> data_files() = 0;
  virtual std::vector<LetterLookup> lookups() = 0;
  virtual void read_settings() {}
  // The window's own variables (LOC:DXMOVE, RECMARKED) by name; invalid when not its own.
  virtual VarRef local(std::string_view name) {
    (void)name;
    return VarRef();
  }
  // After the window opened and the lookups ran once.
  virtual void opened(ui::Window& win) { (void)win; }
  // Events the common handling does not take.
  virtual void on_event(ui::Window& win, const ui::Event& ev) { (void)win, (void)ev; }
  // Prints the letter (closing, when Print was pressed).
  virtual void print_letter() = 0;

  // The record or the letter differs from the copies taken at opening.
  bool changed();

 private:
  void open_window();
  void completed(ui::Window& win);
  void close_requested(ui::Window& win);
  const LetterLookup* lookup_of(const ui::Event& ev) const;
  int32_t run_lookup(const LetterLookup& l, bool user_triggered, bool force);

  int32_t response_ = 2;
  bool print_flag_ = false, files_opened_ = false, first_display_done_ = false;
  std::vector<unsigned char> saved_record_;
  std::string saved_letter_;
  std::vector<LetterLookup> lookups_;
  FileUse letter_use_;  // the letter file, opened first
  FileUse data_use_;    // the data files
  std::unique_ptr<ui::Window> win_;
};

}  // namespace tdx::reports::letters
