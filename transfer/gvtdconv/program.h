// The transfer program "Xfer from Granvel": start-up, the start window and the status window.
//
// run_program() does, in order: clears the program-wide values; asks gvdbconn's InitDBConnect
// for the back-office connection string; runs the start window (an empty "Granvel Source Files"
// group, Ok and Cancel) until it closes. Ok runs the transfer under the status window; Cancel
// ends without one. The window-dragging setting of the desktop is not touched: our frontends
// have no such setting.
//
// The status window ("Converted N Records") runs the transfer at its first event. Its text is a
// status line (Window::display_status): the transcript ends the window with the last count, and
// between rows the window serves a turn of its event loop at most every kEventTurnInterval, so
// it repaints on the desktop and shows its count on a terminal while the transfer runs:
//   1. opens the run's files with the file-open check (files.h);
//   2. asks "Data already exists.  Continue?" (Warning, Yes/No, No the default) when a catalog or
//      cross-reference file holds a record; No closes the files and ends;
//   3. opens Items in the current layout, else the older one; when neither opens shows
//      "Error <error text> opening Items" (File Error) and ends;
//   4. runs the five steps (steps.h) with the wait cursor; a step that fails ends the run (the
//      step has shown why); values stored as zero because they did not fit are listed in one
//      message ("N values too large for the catalog's fields stored as zero: ..."); the files
//      are closed.
// Every window, message and answer goes through the current frontend (runtime/ui/frontend.h).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "runtime/text/str.h"

namespace tdx::transfer {

// The program-wide values.
struct ProgramValues {
  Str<128> connection;  // filled by InitDBConnect
  Str<64> gvpath;       // GLO:GVPATH, the hidden path entry; nothing reads it
};
ProgramValues& program_values();

// Runs the program as described above. Fatal file errors end the process through halt()
// (files/standard_messages.h).
//
// How a run ended: the transfer went through; the user chose not to (Cancel in the start
// window, No to the question); the transfer failed (a file, Items or the back office could not
// be used, a write failed, a lock was not taken: the user has seen the message).
enum class Outcome { Done, Cancelled, Failed };

struct ProgramOptions {
  // Unattended (gvtdconv --yes): the start window is passed as if Ok were pressed and the
  // existing-data question is answered Yes without being shown. `note` hears what was assumed
  // ("assumed: ...").
  bool yes = false;
  std::function<void(const std::string&)> note;
};

Outcome run_program(const ProgramOptions& options = {});

// How often, at most, the status window serves its events while the transfer runs.
inline constexpr std::chrono::milliseconds kEventTurnInterval{50};

// The status window and the transfer alone, with the connection string given and the interval
// between its event turns (for tests); false when the transfer failed.
bool run_transfer_window(const std::string& connection,
                         std::chrono::milliseconds turn_interval = kEventTurnInterval);

}  // namespace tdx::transfer
