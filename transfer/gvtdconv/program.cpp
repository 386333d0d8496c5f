#include "transfer/gvtdconv/program.h"

#include <chrono>
#include <cstdio>

#include "runtime/store/errors.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "runtime/ui/window_text.h"
#include "transfer/gvdbconn/gvdbconn.h"
#include "transfer/gvtdconv/files.h"
#include "transfer/gvtdconv/steps.h"

namespace tdx::transfer {
namespace {

// The source choice and the path stay hidden: the transfer always reads the SQL database the
// connection string names.
constexpr const char* kStartWindow = R"window(
window "Xfer from Granvel" 253 72 font="MS Sans Serif",8
| kind   | label               | text                   | variable    | picture | at           | attributes |
| option | ?SOURCEFILES        | "Granvel Source Files" | SOURCEFILES | -       | 5,7,244,47   | |
| radio  | ?SOURCEFILES:Radio1 | "SQL"                  | -           | -       | 67,18        | hidden value="S" |
| radio  | ?SOURCEFILES:Radio2 | "Btrieve"              | -           | -       | 153,18       | hidden value="B" |
| prompt | ?GLO:GVPATH:Prompt  | "Path to Granvel:"     | -           | -       | 12,28,35,20  | |
| entry  | ?GLO:GVPATH         |                        | GLO:GVPATH  | @s64    | 51,35,192,10 | |
| button | ?OkButton           | "&Ok"                  | -           | -       | 155,57,42,12 | |
| button | ?CancelButton       | "&Cancel"              | -           | -       | 207,57,42,12 | |
)window";

// The timer lets the window serve its events while the transfer runs (see serve_events); the
// window takes no input, so Esc does nothing.
constexpr const char* kStatusWindow = R"window(
window "Xfer from Granvel" 253 21 font="MS Sans Serif",8 timer=1 esc=ignore
| kind  | label       | text | variable   | picture | at            | attributes |
| field | ?LOC:STATUS |      | LOC:STATUS | @s50    | 15,4,224,10   | center |
)window";

ui::WindowDef window_def(const char* text, const char* file) {
  auto def = ui::parse_window(text, file);
  if (!def.ok()) {
    std::fprintf(stderr, "%s\n", def.status().ToString().c_str());
    return ui::WindowDef();
  }
  return *def;
}

// The values that were stored as zero because they did not fit, for the user and the
// transcript: "2 values too large for their fields were stored as zero: PRC1:PRICE1 (1), ...".
void show_unfit(const TransferSteps& steps) {
  if (steps.unfit_total() == 0) return;
  std::string text = std::to_string(steps.unfit_total()) +
                     (steps.unfit_total() == 1 ? " value" : " values") +
                     " too large for the catalog's fields stored as zero:";
  const char* sep = " ";
  for (const auto& [field, n] : steps.unfit_values()) {
    text += sep + field + " (" + std::to_string(n) + ")";
    sep = ", ";
  }
  ui::message_std(text + ".", "Xfer from Granvel", ui::Icon::Exclamation, ui::button::kOk,
                  ui::button::kOk);
}

// Between rows: once `interval` has passed since the last time, the status window serves one
// turn of its event loop (the timer event a report run's progress window serves too), so the
// desktop repaints it and the terminal shows its text while a long step runs. The window takes
// no input: what the turn brings is let go.
class EventTurns {
 public:
  EventTurns(ui::Window& win, std::chrono::milliseconds interval)
      : win_(win), interval_(interval), last_(std::chrono::steady_clock::now()) {}
  void between_rows() {
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < interval_) return;
    ui::Event ev;
    (void)win_.accept(ev);
    last_ = std::chrono::steady_clock::now();
  }

 private:
  ui::Window& win_;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_;
};

constexpr const char* kDataExists = "Data already exists.  Continue?";

// Failed when a file or the back office could not be used, or a write failed; the user has
// seen why.
Outcome transfer(TransferFiles& files, ui::Window& win, Str<50>& status,
                 const std::string& connection, std::chrono::milliseconds turn_interval,
                 const ProgramOptions& options) {
  if (!files.open_all(connection).ok()) {
    files.close_all();
    return Outcome::Failed;
  }
  if (files.data_exists()) {
    if (options.yes) {
      if (options.note) options.note("assumed: " + std::string(kDataExists) + " Yes (--yes)");
    } else if (ui::message_std(kDataExists, "Warning", ui::Icon::Question,
                               ui::button::kYes | ui::button::kNo,
                               ui::button::kNo) != ui::button::kYes) {
      files.close_all();
      return Outcome::Cancelled;
    }
  }
  Status s = files.open_items(connection);
  if (!s.ok()) {
    ui::message_std(std::string("Error ") + store::error_text(s.code()) + " opening Items",
                    "File Error", ui::Icon::Exclamation, ui::button::kOk, ui::button::kOk);
    files.close_all();
    return Outcome::Failed;
  }
  win.set_wait_cursor(true);
  TransferSteps steps(files, [&](long n) {
    char text[48];
    int len = std::snprintf(text, sizeof text, "Converted %ld Records", n);
    status = std::string_view(text, static_cast<size_t>(len));
    win.display_status("?LOC:STATUS");
  });
  EventTurns turns(win, turn_interval);
  steps.set_between_rows([&] { turns.between_rows(); });
  s = steps.run();
  win.set_wait_cursor(false);
  show_unfit(steps);
  files.close_all();
  return s.ok() ? Outcome::Done : Outcome::Failed;
}

Outcome status_window(TransferFiles& files, const std::string& connection,
                      const ProgramOptions& options,
                      std::chrono::milliseconds turn_interval = kEventTurnInterval) {
  Str<50> status;
  ui::Window win(window_def(kStatusWindow, "gvtdconv_status.window"));
  win.bind("LOC:STATUS", VarRef::String(status.data(), 50));
  if (!win.open().ok()) return Outcome::Failed;
  ui::Event ev;
  bool done = false;
  Outcome ok = Outcome::Failed;
  while (win.accept(ev)) {
    if (ev.is(ui::EventKind::OpenWindow) && !done) {
      done = true;
      ok = transfer(files, win, status, connection, turn_interval, options);
      win.post(ui::EventKind::CloseWindow);
    }
  }
  return ok;
}

Outcome start_window(TransferFiles& files, const ProgramOptions& options) {
  Outcome ok = Outcome::Cancelled;
  Str<1> sourcefiles;
  ui::Window win(window_def(kStartWindow, "gvtdconv_start.window"));
  win.bind("SOURCEFILES", VarRef::String(sourcefiles.data(), 1));
  win.bind("GLO:GVPATH", VarRef::String(program_values().gvpath.data(), 64));
  if (!win.open().ok()) return Outcome::Failed;
  ui::Event ev;
  while (win.accept(ev)) {
    switch (ev.kind) {
      case ui::EventKind::OpenWindow:
        sourcefiles = "S";
        win.hide("?GLO:GVPATH:Prompt");
        win.hide("?GLO:GVPATH");
        win.display();
        break;
      case ui::EventKind::GainFocus:
        win.display();
        break;
      case ui::EventKind::Rejected:
        win.beep();
        win.select(ev.label);
        break;
      case ui::EventKind::Accepted:
        if (ev.is(ui::EventKind::Accepted, "?SOURCEFILES")) {
          win.hide("?GLO:GVPATH:Prompt");
          win.hide("?GLO:GVPATH");
        } else if (ev.is(ui::EventKind::Accepted, "?OkButton")) {
          win.accept_all();
        } else if (ev.is(ui::EventKind::Accepted, "?CancelButton")) {
          win.post(ui::EventKind::CloseWindow);
        }
        break;
      case ui::EventKind::Completed:
        ok = status_window(files, std::string(program_values().connection.clipped()), options);
        win.post(ui::EventKind::CloseWindow);
        break;
      default:
        break;
    }
  }
  return ok;
}

}  // namespace

ProgramValues& program_values() {
  static ProgramValues v;
  return v;
}

bool run_transfer_window(const std::string& connection, std::chrono::milliseconds turn_interval) {
  TransferFiles files;
  return status_window(files, connection, {}, turn_interval) != Outcome::Failed;
}

Outcome run_program(const ProgramOptions& options) {
  ProgramValues& v = program_values();
  v = ProgramValues{};
  char driver[17], server[17], database[128], user[17], settings[64], version[15];
  InitDBConnect(driver, sizeof driver, server, sizeof server, database, sizeof database,
                v.connection.data(), 128, user, sizeof user, settings, sizeof settings, version,
                sizeof version);
  // Items stays open after the run and closes with the program's files, here.
  TransferFiles files;
  if (options.yes) {
    if (options.note) options.note("assumed: start window: Ok (--yes)");
    return status_window(files, std::string(v.connection.clipped()), options);
  }
  return start_window(files, options);
}

}  // namespace tdx::transfer
