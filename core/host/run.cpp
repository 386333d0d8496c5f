/*
 * Runs one exported procedure of the report module, or opens the main frame with a Reports menu of
 * all exports, under the frontend the invocation calls for. Run gets the steps in order: it makes
 * names given on the command line absolute, moves into the data folder, sets the output folder,
 * starts the core and applies the --set globals. It then loads the module, looks up the export,
 * picks the script, terminal or desktop frontend, and calls the procedure inside the open main
 * frame. FindReportsLibrary and LoadedPath are also used by `tendix list`; SetGlobal returns an
 * error text instead of failing.
 */
#include "core/host/run.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "core/frame.h"
#include "core/globals.h"
#include "core/host/desktop_loader.h"
#include "core/host/exports.h"
#include "core/host/host_frontend.h"
#include "core/start.h"
#include "runtime/datetime/datetime.h"
#include "runtime/path/path.h"
#include "runtime/text/str.h"
#include "runtime/ui/frontend.h"

namespace fs = std::filesystem;

namespace tdx::host {
namespace {

constexpr const char* kLibraryName = "libtdxreports.so";

// The /proc/self/exe link names the running executable; an empty result makes FindReportsLibrary
// skip the two places beside the program.
std::string ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// Accepts leading spaces, one sign, then digits with at most one dot, and needs at least one
// digit: "-3.5" passes, while ".", "1.2.3" (at its second dot) and "" fail.
bool IsNumber(std::string_view t) {
  t = clip(t);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  bool digit = false, dot = false;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  return digit;
}

// rfind(x, 0) == 0 is a prefix test, so BeginDate1 or enddate2 in any case counts as a date
// global.
bool IsDateGlobal(const std::string& name) {
  std::string u = upper(name);
  return u.rfind("BEGINDATE", 0) == 0 || u.rfind("ENDDATE", 0) == 0;
}

// "2024-03-15" or "3/15/2024" as a day number; nullopt for anything else.
std::optional<int32_t> ParseDate(const std::string& v) {
  // After the ISO form, the month/day/year form is tried; the trailing %c must stay unmatched, so
  // "3/15/2024x" gives 4 fields and is rejected, while "3/15/2024" becomes make_date(3, 15, 2024).
  // Years before 1801 and days past days_in_month are refused.
  if (auto d = parse_iso_date(v)) return d;
  int m = 0, d = 0, y = 0;
  char extra = 0;
  if (std::sscanf(v.c_str(), "%d/%d/%d%c", &m, &d, &y, &extra) == 3 && m >= 1 && m <= 12 &&
      y >= 1801 && d >= 1 && d <= days_in_month(y, m))
    return make_date(m, d, y);
  return std::nullopt;
}

}  // namespace

// Search order: the name given, then a non-empty TDX_REPORTS_LIB, then the program's folder, then
// ../lib, then the build tree. The first regular file found wins; otherwise the bare name is
// returned for the dynamic loader to search its own path.
std::string FindReportsLibrary(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("TDX_REPORTS_LIB"); env && *env) return env;
  std::vector<fs::path> places;
  std::string dir = ProgramDir();
  if (!dir.empty()) {
    places.push_back(fs::path(dir) / kLibraryName);
    places.push_back(fs::path(dir) / ".." / "lib" / kLibraryName);
  }
#ifdef TDX_REPORTS_BUILD_DIR
  places.push_back(fs::path(TDX_REPORTS_BUILD_DIR) / kLibraryName);
#endif
  for (const fs::path& p : places) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return kLibraryName;
}

// The link map's l_name is the path the loader actually opened, which matters when a bare name was
// resolved through the loader's search path; an empty or missing name gives back `fallback`.
std::string LoadedPath(void* handle, const std::string& fallback) {
  if (link_map* lm = nullptr;
      ::dlinfo(handle, RTLD_DI_LINKMAP, &lm) == 0 && lm && lm->l_name && *lm->l_name)
    return lm->l_name;
  return fallback;
}

// Returns "" on success and the message to print otherwise. The split is at the first '=', so the
// value may itself hold '=' and may be empty, but the name may not be.
std::string SetGlobal(const std::string& assignment) {
  size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0)
    return "--set needs NAME=VALUE, not \"" + assignment + "\"";
  std::string name = assignment.substr(0, eq);
  std::string value = assignment.substr(eq + 1);
  VarRef ref = core::find_global(name);
  // Typed on the command line (UTF-8); the global holds it as a field does.
  const std::string held = ui::field_text(value);
  if (!ref.valid()) return "no global " + name + " (see tendix run --help for the names)";
  Value v(held);
  // Only non-string globals are checked as numbers. For a date global, "2024-03-15" becomes its
  // day number, while a plain number such as "80000" stays as the text value and is taken as a day
  // number.
  if (ref.type != FieldType::String && ref.type != FieldType::CString) {
    if (IsDateGlobal(name) && !IsNumber(value)) {
      auto day = ParseDate(value);
      if (!day) return name + " takes a date (yyyy-mm-dd or mm/dd/yyyy) or a day number";
      v = Value(static_cast<long>(*day));
    } else if (!IsNumber(value)) {
      return name + " takes a number, not \"" + value + "\"";
    }
  }
  // The message names the global's type, and for String globals also their size.
  if (!ref.fits(v))
    return "\"" + value + "\" does not fit " + name + " (" + field_type_name(ref.type) +
           (ref.type == FieldType::String ? "(" + std::to_string(ref.size) + ")" : "") + ")";
  Status s = ref.set(v);
  return s.ok() ? "" : name + ": " + s.text();
}

int Run(const RunOptions& given) {
  // Names given on the command line are relative to where tendix was started, not to the data
  // folder it moves to.
  RunOptions opt = given;
  {
    std::error_code ec;
    // These names are made absolute before the change into the data folder, since they were typed
    // relative to the starting directory; errors in ec are not checked here.
    if (!opt.script.empty()) opt.script = fs::absolute(opt.script, ec).string();
    if (!opt.out_dir.empty()) opt.out_dir = fs::absolute(opt.out_dir, ec).string();
    // A library name without a slash is left bare so the loader's search still applies to it.
    if (opt.library.find('/') != std::string::npos)
      opt.library = fs::absolute(opt.library, ec).string();
  }
  if (!opt.data_dir.empty()) {
    std::error_code ec;
    if (!fs::is_directory(opt.data_dir, ec)) {
      std::cerr << "tendix: no data folder " << opt.data_dir << "\n";
      return 2;
    }
    Status s = change_dir(opt.data_dir);
    if (!s.ok()) {
      std::cerr << "tendix: cannot work in " << opt.data_dir << ": " << s.text() << "\n";
      return 2;
    }
  }
  if (!opt.out_dir.empty()) {
    std::error_code ec;
    fs::create_directories(opt.out_dir, ec);
    fs::path abs = fs::absolute(opt.out_dir, ec);
    if (!fs::is_directory(abs, ec)) {
      std::cerr << "tendix: cannot make the output folder " << opt.out_dir << "\n";
      return 2;
    }
    // The folder is stored normalized, so any ".." segments are resolved in the value that
    // TDX_OUT_DIR receives below.
    core::SetOutputFolder(abs.lexically_normal().string());
    // For the outside pieces that do not link the main module (previewer, printer stand-ins).
    ::setenv("TDX_OUT_DIR", core::OutputFolder().c_str(), 1);
  }
  // The --set values are applied after core::Start and before the module loads; the first bad one
  // ends the run with exit status 2.
  core::Start();
  for (const std::string& a : opt.sets) {
    std::string err = SetGlobal(a);
    if (!err.empty()) {
      std::cerr << "tendix: " << err << "\n";
      return 2;
    }
  }

  std::string lib = FindReportsLibrary(opt.library);
  // RTLD_NOW resolves every symbol at load time, so a module with unresolved references fails here
  // rather than in mid-report; RTLD_GLOBAL makes its symbols visible to objects loaded later.
  void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    std::cerr << "tendix: cannot load the report module " << lib << ": " << ::dlerror() << "\n";
    return 1;
  }
  std::string loaded = LoadedPath(handle, lib);
  Result<std::vector<std::string>> exports = ListExports(loaded);
  if (!exports.ok()) {
    std::cerr << "tendix: " << exports.status().text() << "\n";
    return 2;
  }
  // Without an export the main frame opens by itself, with every export in its Reports menu.
  const bool frame_only = opt.export_name.empty();
  void (*procedure)() = nullptr;
  if (!frame_only) {
    // The name is upper-cased, so "productlistprint" finds PRODUCTLISTPRINT. dlsym is only tried
    // for names that ListExports returned.
    std::string want = upper(opt.export_name);
    bool known = false;
    for (const std::string& e : *exports) known = known || e == want;
    void* sym = known ? ::dlsym(handle, want.c_str()) : nullptr;
    if (!sym) {
      std::cerr << "tendix: the report module " << loaded << " has no export " << opt.export_name
                << ".\nIts exports:";
      for (const std::string& e : *exports) std::cerr << " " << e;
      std::cerr << (exports->empty() ? " none\n" : "\n");
      return 2;
    }
    procedure = reinterpret_cast<void (*)()>(sym);
  }

  bool interactive = opt.script.empty();
  // The live progress line is only asked for when standard error is a terminal.
  HostFrontend fe(interactive, ::isatty(STDERR_FILENO) == 1);
  if (!interactive) {
    Status s = fe.load_script(opt.script);
    if (!s.ok()) {
      std::cerr << "tendix: " << s.text() << "\n";
      return 2;
    }
  }
  // A person at a display gets real windows; without one (or when the desktop frontend cannot
  // start) the terminal answers.
  DesktopFrontendPtr desktop;
  // A desktop frontend is only tried for interactive runs; if it cannot load, the run falls back
  // to the terminal with a note rather than failing.
  if (interactive && ChooseFrontend() == FrontendKind::Desktop) {
    auto loaded = LoadDesktopFrontend();
    if (loaded.ok()) {
      desktop = std::move(*loaded);
    } else {
      std::cerr << "tendix: " << loaded.status().text() << "; using the terminal\n";
    }
  }
  // Opening the frame without an export needs the desktop frontend's menu, so on the terminal this
  // is a usage error that lists the exports.
  if (frame_only && !desktop) {
    std::cerr << "tendix: name the EXPORT to run; without one the main frame opens with its "
                 "Reports menu, which takes a display (see docs/desktop.md).\nThe exports:";
    for (const std::string& e : *exports) std::cerr << " " << e;
    std::cerr << "\n";
    return 2;
  }
  // The Reports menu runs an export as this run would: inside the frame, in this process.
  const std::function<void(const std::string&)> run_export = [handle](const std::string& name) {
    if (void* sym = ::dlsym(handle, name.c_str())) reinterpret_cast<void (*)()>(sym)();
  };
  if (frame_only) {
    // Each export under its title where the module gives one.
    std::vector<DesktopReport> menu;
    auto titled = ListExportTitles(loaded);
    if (titled.ok()) {
      for (const ExportTitle& e : *titled) menu.push_back({e.name, e.title});
    } else {
      for (const std::string& e : *exports) menu.push_back({e, ""});
    }
    // The address of run_export is handed over, which stays valid while Run's frame loop runs
    // below.
    SetDesktopReports(desktop, menu, &run_export);
  }
  {
    // The chosen frontend is in force only for the frame's lifetime; the scope ends before finish
    // or FinishDesktop checks the result.
    ui::ScopedFrontend scope(desktop ? desktop.get() : static_cast<ui::Frontend*>(&fe));
    Status s = core::OpenMainFrame();
    if (!s.ok()) {
      std::cerr << "tendix: " << s.text() << "\n";
      return 1;
    }
    if (procedure) {
      procedure();
    } else {
      // The frame waits until it is closed; the reports run from its menu meanwhile.
      ui::Event ev;
      // accept returns false once the frame closes; until then the menu's reports run from inside
      // this loop.
      while (core::MainFrame().accept(ev)) {
      }
    }
    core::CloseMainFrame();
  }
  // A failed finish, such as an unanswered question or an unused script line, turns an otherwise
  // normal return into exit status 1.
  Status done = desktop ? FinishDesktop(desktop) : fe.finish();
  if (!done.ok()) {
    std::cerr << "tendix: the run failed: " << done.text() << "\n";
    return 1;
  }
  // The module stays loaded: its code may still be on the stack of static destructors.
  return 0;
}

}  // namespace tdx::host
