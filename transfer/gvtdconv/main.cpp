// gvtdconv, "Xfer from Granvel": fills the catalog files of the working directory from the
// back-office database.
//   gvtdconv [--yes] [--log FILE]
//   gvtdconv --version | --help
// --yes runs unattended: the start window is passed as if Ok were pressed, the question
// "Data already exists.  Continue?" is answered Yes, and any other question (a file error's
// message) fails the run instead of waiting. --log FILE appends to FILE a line when the run
// starts, the transcript, and a line saying how it ended.
//
// Like `tendix`, it talks to its user through the host frontend (docs/script.md):
//   TDX_SCRIPT  a script file answering the windows and messages (batch runs and tests);
//               without it the actions are read from the terminal, one line at a time.
//   TDX_OUT     a file that receives the transcript when the program ends (it is also written
//               to standard output as it is made).
// Without TDX_SCRIPT and --yes, a person at a display gets real windows through the desktop
// frontend (core/host/desktop_loader.h: TDX_FRONTEND=desktop|terminal, or a display that is
// there).
// Exit status: 0 the transfer ran to its end; 1 the run failed (a fatal file error, Items in
// neither layout, a failed write, a lock not taken, a back-office read error, a question left
// unanswered) or was cancelled (Cancel, No to the question);
// 2 a usage error (an unknown option, a script that cannot be read).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/host/cli.h"
#include "core/host/desktop_loader.h"
#include "core/host/host_frontend.h"
#include "files/standard_messages.h"
#include "runtime/store/sqlite_setup.h"
#include "runtime/ui/frontend.h"
#include "transfer/gvtdconv/program.h"

namespace {

void write_transcript(const tdx::host::HostFrontend& fe) {
  const char* out = std::getenv("TDX_OUT");
  if (out == nullptr || *out == '\0') return;
  std::ofstream f(out, std::ios::binary | std::ios::trunc);
  f << fe.transcript();
}

std::string Now() {
  std::time_t t = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
  return buf;
}

// The --log file: opened for appending before the run, so a file that cannot be written is
// found before anything is transferred.
class RunLog {
 public:
  tdx::Status open(const std::string& path) {
    if (path.empty()) return tdx::Status();
    f_ = std::fopen(path.c_str(), "a");
    if (!f_) return tdx::Status(1, "cannot write the log " + path + ": " + std::strerror(errno));
    std::error_code ec;
    std::fprintf(f_, "%s gvtdconv %s started in %s\n", Now().c_str(), TDX_VERSION,
                 std::filesystem::current_path(ec).c_str());
    std::fflush(f_);
    return tdx::Status();
  }
  void line(const std::string& text) {
    if (!f_) return;
    std::fprintf(f_, "%s\n", text.c_str());
    std::fflush(f_);
  }
  void finish(const std::string& transcript, const std::string& how) {
    if (!f_) return;
    std::fputs(transcript.c_str(), f_);
    std::fprintf(f_, "%s gvtdconv ended: %s\n", Now().c_str(), how.c_str());
    std::fclose(f_);
    f_ = nullptr;
  }
  ~RunLog() {
    if (f_) std::fclose(f_);
  }

 private:
  std::FILE* f_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Step 3 reads the back office on a second thread beside the catalog writes.
  tdx::store::turn_off_sqlite_memory_statistics();
  CLI::App app{
      "gvtdconv, \"Xfer from Granvel\": fills the catalog files of the working directory "
      "(PRODUCT.DAT, MANUF.DAT, DISTRI.DAT, MFRDIST.DAT, MDPRODS.DAT and the cross-reference "
      "files) from the back-office database named in GVDBCONN.INI."};
  app.set_version_flag("--version", std::string("gvtdconv ") + TDX_VERSION);
  bool yes = false;
  std::string log_path;
  app.add_flag("--yes,-y", yes,
               "Run unattended: pass the start window as if Ok were pressed and answer the "
               "question \"Data already exists.  Continue?\" with Yes. Any other question fails "
               "the run.");
  app.add_option("--log", log_path,
                 "Append to this file the start, the transcript and how the run ended.");
  app.footer(
      "Environment: TDX_SCRIPT (a script answering the windows, docs/script.md), TDX_OUT (a "
      "file\nfor the transcript), TDX_FRONTEND (desktop or terminal). `man gvtdconv` says "
      "more.\n"
      "Exit status: 0 the transfer ran to its end, 1 the run failed or was cancelled (Cancel, "
      "No\nto the question), 2 a usage error.");
  if (int rc = tdx::host::ParseCommandLine(app, argc, argv, "gvtdconv"); rc >= 0) return rc;

  RunLog log;
  if (tdx::Status s = log.open(log_path); !s.ok()) {
    std::cerr << "gvtdconv: " << s.text() << "\n";
    return tdx::host::kExitUsage;
  }
  const char* script = std::getenv("TDX_SCRIPT");
  const bool scripted = script != nullptr && *script != '\0';
  // Unattended runs never wait for a person: without a script every question fails the run.
  const bool interactive = !scripted && !yes;
  tdx::host::HostFrontend fe(interactive, ::isatty(STDERR_FILENO) == 1);
  if (scripted) {
    tdx::Status s = fe.load_script(script);
    if (!s.ok()) {
      std::cerr << "gvtdconv: " << s.text() << "\n";
      log.finish("", "usage error: " + s.text());
      return tdx::host::kExitUsage;
    }
  }
  tdx::host::DesktopFrontendPtr desktop;
  if (interactive && tdx::host::ChooseFrontend() == tdx::host::FrontendKind::Desktop) {
    auto loaded = tdx::host::LoadDesktopFrontend();
    if (loaded.ok()) {
      desktop = std::move(*loaded);
    } else {
      std::cerr << "gvtdconv: " << loaded.status().text() << "; using the terminal\n";
    }
  }
  // A fatal file error ends the program; the transcript up to it is still kept.
  tdx::reports::set_halt_handler([&fe, &log](const std::string& text) {
    write_transcript(fe);
    log.finish(fe.transcript(), "failed: " + text);
    std::cerr << text << "\n";
    std::fflush(stdout);
    std::_Exit(tdx::host::kExitFailed);
  });
  tdx::transfer::ProgramOptions options;
  options.yes = yes;
  options.note = [&log](const std::string& text) {
    std::cout << text << "\n";
    log.line(text);
  };
  tdx::transfer::Outcome outcome;
  {
    tdx::ui::ScopedFrontend scope(desktop ? desktop.get() : static_cast<tdx::ui::Frontend*>(&fe));
    outcome = tdx::transfer::run_program(options);
  }
  write_transcript(fe);
  tdx::Status done = desktop ? tdx::host::FinishDesktop(desktop) : fe.finish();
  if (!done.ok()) {
    std::cerr << "gvtdconv: the run failed: " << done.text() << "\n";
    log.finish(fe.transcript(), "failed: " + done.text());
    return tdx::host::kExitFailed;
  }
  switch (outcome) {
    case tdx::transfer::Outcome::Done:
      log.finish(fe.transcript(), "done");
      return tdx::host::kExitDone;
    case tdx::transfer::Outcome::Cancelled:
      std::cerr << "gvtdconv: cancelled, nothing transferred\n";
      log.finish(fe.transcript(), "cancelled");
      return tdx::host::kExitFailed;
    case tdx::transfer::Outcome::Failed:
      break;
  }
  std::cerr << "gvtdconv: the transfer failed (see the messages above)\n";
  log.finish(fe.transcript(), "failed");
  return tdx::host::kExitFailed;
}
