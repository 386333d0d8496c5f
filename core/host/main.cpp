// tendix: the program a user runs.
//   tendix [--data DIR] run [EXPORT] [--script FILE] [--out DIR] [--set NAME=VALUE]... [--lib FILE]
//   tendix list [--json] [--lib FILE]
//   tendix [--data DIR] data import FILE...|- [--replace]
//   tendix [--data DIR] data export FILE [--key KEY] [--format jsonl|csv]
//   tendix sample [DIR] [--scale N]
//   tendix --version | --help
// --data may also follow the command. Exit status: 0 done, 1 the run failed or was cancelled,
// 2 a usage error (an unknown command or option, a missing or bad value); docs/man/tendix.1.
#include <dlfcn.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/dataio/dataio.h"
#include "core/globals.h"
#include "core/host/cli.h"
#include "core/host/exports.h"
#include "core/host/progress_line.h"
#include "core/host/run.h"
#include "core/sample/sample.h"
#include "runtime/path/path.h"

namespace fs = std::filesystem;

namespace {

// Short local names for the host's three exit statuses, so every return in this file uses the same
// values as Run.
constexpr int kDone = tdx::host::kExitDone, kFailed = tdx::host::kExitFailed,
              kUsage = tdx::host::kExitUsage;

// Builds the run help's list of global names: each name is followed by a space, and lines are
// indented two columns and wrapped before a name would pass column 98. For example, at column 95 a
// three-letter name needs 95 + 3 + 1 = 99, so it starts a new line at column 2.
std::string GlobalList() {
  std::string s;
  size_t col = 2;
  s += "  ";
  for (const tdx::core::GlobalName& g : tdx::core::globals()) {
    std::string n = g.name;
    if (col + n.size() + 1 > 98) {
      s += "\n  ";
      col = 2;
    }
    s += n + " ";
    col += n.size() + 1;
  }
  return s;
}

// Returns kUsage so a caller can write `return Usage(...)` and exit with status 2.
int Usage(const std::string& what) {
  std::cerr << "tendix: " << what << "\nTry 'tendix --help'.\n";
  return kUsage;
}

// Moves into the data folder; `make` creates it first when it is missing.
int InDataDir(const std::string& dir, bool make) {
  // No --data means the current directory is the data folder, so nothing changes.
  if (dir.empty()) return kDone;
  std::error_code ec;
  if (make) fs::create_directories(dir, ec);
  // Any error from create_directories shows up here as a missing folder.
  if (!fs::is_directory(dir, ec)) {
    // A folder that cannot be made is a failure (1), while a missing folder for export is a usage
    // error (2).
    if (make) {
      std::cerr << "tendix: cannot make the data folder " << dir << ": " << ec.message() << "\n";
      return kFailed;
    }
    return Usage("no data folder " + dir);
  }
  // Afterwards the data files and TENDIX.INI are found relative to this folder.
  tdx::Status s = tdx::change_dir(dir);
  if (!s.ok()) {
    std::cerr << "tendix: cannot work in " << dir << ": " << s.text() << "\n";
    return kFailed;
  }
  return kDone;
}

// The index of the first word from `from` on that is not an option or an option's value (the
// command as typed), or argc.
int CommandWord(int argc, char** argv, int from) {
  // Only --data is known to take a value, so its next word is skipped; every other word starting
  // with '-' is skipped alone. For "tendix --data d run X", index 1 is --data, index 2 is its
  // value, and 3 ("run") is returned.
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    // After "--" the next word is the command even if it starts with '-'; this can equal argc.
    if (a == "--") return i + 1;
    if (a == "--data") ++i;  // the one option before a command that takes a value
    if (!a.empty() && a[0] == '-') continue;
    return i;
  }
  return argc;
}

// Lists the exports, in JSON or as a two-column table, and returns the exit status.
int List(const std::string& library, bool json) {
  std::string lib = tdx::host::FindReportsLibrary(library);
  // A bare name is opened through dlopen so that ListExportTitles gets the path the loader chose
  // rather than the name.
  if (lib.find('/') == std::string::npos) {
    // Only the loader knows where a bare name is: ask it.
    void* handle = ::dlopen(lib.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
      std::cerr << "tendix: cannot find the report module " << lib << ": " << ::dlerror() << "\n";
      return kFailed;
    }
    lib = tdx::host::LoadedPath(handle, lib);
  }
  auto exports = tdx::host::ListExportTitles(lib);
  if (!exports.ok()) {
    std::cerr << "tendix: " << exports.status().text() << "\n";
    return kFailed;
  }
  // One {"export", "title"} object per export, dumped with two-space indentation.
  if (json) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : *exports) a.push_back({{"export", e.name}, {"title", e.title}});
    std::cout << a.dump(2) << "\n";
    return kDone;
  }
  // w is the longest export name, and every title starts two columns past it: with "A" and "ABCD",
  // w is 4 and "A" is followed by 5 spaces. An empty title prints as "(no title)".
  size_t w = 0;
  for (const auto& e : *exports) w = std::max(w, e.name.size());
  for (const auto& e : *exports)
    std::cout << e.name << std::string(w - e.name.size() + 2, ' ')
              << (e.title.empty() ? "(no title)" : e.title) << "\n";
  return kDone;
}

}  // namespace

// Builds the command-line parser and checks the command word itself, so unknown commands get a
// message naming the valid ones. It then parses and runs the one command that was parsed.
int main(int argc, char** argv) {
  CLI::App app{
      "tendix: runs the report procedures of the Tendix report module, lists them, moves records "
      "in and out of the data files, and writes sample data."};
  // Exactly one command must be given; --version and --help are handled by the parser.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tendix ") + TDX_VERSION);
  std::string data_dir;
  app.add_option("--data", data_dir,
                 "The data folder: the data files (PRODUCT.DAT, MANUF.DAT, ...) and the settings "
                 "file TENDIX.INI (default: the current directory). Before or after the "
                 "command.");
  const std::string exit_status =
      "Exit status: 0 done, 1 the run failed or was cancelled, 2 a usage error (an unknown\n"
      "command or option, a missing or bad value).";
  const std::string data_option =
      "--data DIR names the data folder, before or after the command (default: the current\n"
      "directory).\n";
  app.footer("Each command has its own --help; `man tendix` says more.\n" + exit_status);

  // ---- run ----
  tdx::host::RunOptions run;
  // The run options fill RunOptions directly; its data_dir is copied in after parsing because
  // --data belongs to the whole program.
  CLI::App* run_cmd = app.add_subcommand(
      "run",
      "Run one exported procedure of the report module (libtdxreports.so, loaded by name at run "
      "time) as the product would call it.");
  run_cmd->add_option("EXPORT", run.export_name,
                      "The procedure, e.g. PRODUCTLISTPRINT or DISTQUOTERPTMNU (any case); "
                      "`tendix list` shows them all. Without it, on a display, the main frame "
                      "opens and its Reports menu runs every export.");
  run_cmd->add_option("--script", run.script,
                      "Answer the run from this script of user actions (docs/script.md). Without "
                      "it the actions are read from the terminal, one line whenever the run "
                      "waits for one. The transcript of what a person would see goes to "
                      "standard output.");
  run_cmd->add_option("--out", run.out_dir,
                      "Folder where previewed, printed and written pages land (made when "
                      "missing).");
  // Each --set is kept as text here and applied later, in Run, by SetGlobal.
  run_cmd->add_option("--set", run.sets,
                      "NAME=VALUE: set a main-module global before the call, as the product's "
                      "own screens would have left it, e.g. --set Glo:Manufac=ACME for "
                      "PRODUCTLISTPRINT, --set GLO:Pellam=1 for brand wording. Repeatable. "
                      "Dates (BeginDate1 ...) take yyyy-mm-dd or mm/dd/yyyy.");
  run_cmd->add_option("--lib", run.library,
                      "The report module to load (default: $TDX_REPORTS_LIB, else "
                      "libtdxreports.so beside this program, in ../lib, in the build tree, or "
                      "on the loader's path).");
  // The help footer is built once at setup and ends with GlobalList's wrapped names.
  run_cmd->footer(
      "Settings read at start from TENDIX.INI of the data folder: [Tendix] Pellam (brand "
      "wording),\n[Fax] AFEBase (the fax server's folder).\n"
      "When standard error is a terminal, a report run shows its progress window's title and\n"
      "percentage live there; the transcript on standard output stays clean.\n" +
      data_option +
      "Exit status: 0 the procedure returned (the user may have cancelled a report and closed\n"
      "its window: that is the window's normal end), 1 the run failed (a question the script\n"
      "or the terminal did not answer, a script line never used, a module that does not load),\n"
      "2 a usage error (an unknown export, a bad --set, a missing data folder or script).\n"
      "Globals for --set:\n" +
      GlobalList());

  // ---- list ----
  bool list_json = false;
  std::string list_lib;
  CLI::App* list_cmd =
      app.add_subcommand("list", "List the procedures the report module exports, with titles.");
  list_cmd->add_flag("--json", list_json,
                     "Write a JSON array of {\"export\": NAME, \"title\": TITLE} instead.");
  list_cmd->add_option("--lib", list_lib, "The report module to read (as for run).");

  // ---- data ----
  CLI::App* data_cmd =
      app.add_subcommand("data", "Move records in and out of the data files, by field names.");
  // data alone is not a command: it needs import or export.
  data_cmd->require_subcommand(1);
  std::vector<std::string> import_files;
  bool replace = false;
  CLI::App* import_cmd = data_cmd->add_subcommand(
      "import",
      "Add the records of each FILE (JSON lines, each line naming its data file, or CSV "
      "with a header of field names such as PRD:MANUFAC; - is standard input) to the data "
      "files, making the data folder when it is missing. All or nothing: the first bad line "
      "stops the import with its line number and nothing is stored. Dates are ISO dates, "
      "decimals and memos text (docs/data-io.md).");
  import_cmd->add_option("FILE", import_files, "Files to import; - reads standard input.")
      ->required();
  import_cmd->add_flag("--replace", replace,
                       "Empty each data file the input names before adding its records, in the "
                       "same all-or-nothing step: a failed import leaves the old records.");
  // The format defaults to jsonl, and the IsMember check below means ExportFile only ever receives
  // "jsonl" or "csv".
  std::string export_file, export_key, export_format = "jsonl";
  CLI::App* export_cmd = data_cmd->add_subcommand(
      "export", "Write the records of one data file (PRODUCT, MANUF, ...) to standard output.");
  export_cmd->add_option("FILE", export_file, "The data file's label, e.g. PRODUCT.")->required();
  export_cmd->add_option("--key", export_key,
                         "Write in this key's order (default: the file's first key; records "
                         "that an optional key leaves out come last).");
  export_cmd->add_option("--format", export_format, "jsonl (default) or csv.")
      ->check(CLI::IsMember({"jsonl", "csv"}));
  import_cmd->footer(data_option +
                     "On a terminal, a progress line shows how far a long import is.\n" +
                     exit_status);
  export_cmd->footer(data_option +
                     "On a terminal, a progress line on standard error shows how far it is.\n" +
                     exit_status);

  // ---- sample ----
  std::string sample_dir;
  int scale = 1;
  CLI::App* sample_cmd = app.add_subcommand(
      "sample",
      "Write a coherent sample data set (catalog, bids, letters, company) into DIR (default: "
      "the --data folder).");
  sample_cmd->add_option("DIR", sample_dir, "Folder to write into (made when missing).");
  constexpr int kMaxScale = tdx::core::kMaxSampleScale;
  // WholeNumber(1, kMaxScale) rejects scales outside 1..kMaxScale as a usage error before
  // WriteSample runs.
  sample_cmd->add_option("--scale", scale, "Size factor: 1 is a small set (default 1).")
      ->check(tdx::host::WholeNumber(1, kMaxScale));

  // --data is one option of the program, taken before or after the command.
  for (CLI::App* c : {run_cmd, list_cmd, data_cmd, import_cmd, export_cmd, sample_cmd})
    c->fallthrough();

  // An unknown command is named as such, also the data command's own commands.
  const std::vector<std::string> commands = {"run", "list", "data", "sample"};
  // The command is checked before parsing so that "tendix --data d rnu" fails with "unknown
  // command" and the list of commands.
  int at = CommandWord(argc, argv, 1);
  if (at < argc && std::find(commands.begin(), commands.end(), argv[at]) == commands.end())
    return Usage(std::string("unknown command \"") + argv[at] +
                 "\"; the commands are run, list, data, sample");
  // The search for the data command's own command starts after the word "data".
  if (at < argc && std::string(argv[at]) == "data") {
    int sub = CommandWord(argc, argv, at + 1);
    if (sub < argc && std::string(argv[sub]) != "import" && std::string(argv[sub]) != "export")
      return Usage(std::string("unknown data command \"") + argv[sub] +
                   "\"; the data commands are import, export");
  }
  // A result of zero or more is the exit status to end with, for example after --help, --version
  // or a parse error; a negative result means go on.
  if (int rc = tdx::host::ParseCommandLine(app, argc, argv, "tendix", "run, list, data, sample");
      rc >= 0)
    return rc;

  // Run gets the data folder as given and moves into it itself, after making its other names
  // absolute.
  if (run_cmd->parsed()) {
    run.data_dir = data_dir;
    return tdx::host::Run(run);
  }
  if (list_cmd->parsed()) return List(list_lib, list_json);

  // Import and export share the move into the data folder and the progress line; import may create
  // the folder, while export requires it to exist.
  if (import_cmd->parsed() || export_cmd->parsed()) {
    // FILE names are relative to where the command was given, not to the data folder.
    for (std::string& f : import_files)
      if (f != "-") f = fs::absolute(f).string();
    // Import FILE names were made absolute just above, so the change of directory does not change
    // what they refer to.
    if (int rc = InDataDir(data_dir, import_cmd->parsed())) return rc;
    // The progress line is on standard error and only draws on a terminal; otherwise `progress`
    // stays empty and the core functions get no callback.
    tdx::host::ProgressLine line;
    tdx::core::ProgressFn progress;
    if (line.active()) progress = [&line](const std::string& text) { line.show(text); };
    tdx::Status s;
    if (import_cmd->parsed()) {
      tdx::core::ImportOptions opt;
      opt.replace = replace;
      opt.progress = progress;
      // The import's report is collected and only written after the progress line is wiped, so the
      // two never share a terminal line.
      std::ostringstream report;
      s = tdx::core::ImportFiles(import_files, opt, report);
      line.wipe();
      std::cerr << report.str();
    } else {
      // Records go to standard output, so the live line on standard error never mixes into the
      // exported data.
      s = tdx::core::ExportFile(export_file, export_key, export_format, std::cout, progress);
      line.wipe();
    }
    if (!s.ok()) {
      std::cerr << "tendix: " << s.text() << "\n";
      // A request that the export rejects as bad exits with 2; any other failure exits with 1.
      return s.code() == tdx::core::kExportBadRequest ? kUsage : kFailed;
    }
    return kDone;
  }

  if (sample_cmd->parsed()) {
    // Without DIR the --data folder is used; with neither, it is a usage error.
    if (sample_dir.empty()) sample_dir = data_dir;
    if (sample_dir.empty()) return Usage("sample needs a folder: tendix sample DIR");
    // The lines per file written go to standard error below the live progress line.
    tdx::host::ProgressLine line;
    // This stream buffer has no buffer of its own, so every character or block written reaches
    // overflow or xsputn. Each one wipes the live line first and then goes to standard error, and
    // the next show draws the line again below.
    struct BelowTheLine : std::streambuf {
      explicit BelowTheLine(tdx::host::ProgressLine& l) : line(l) {}
      int overflow(int c) override {
        line.wipe();
        if (c != EOF) std::cerr.put(static_cast<char>(c));
        return c == EOF ? 0 : c;
      }
      std::streamsize xsputn(const char* s, std::streamsize n) override {
        line.wipe();
        std::cerr.write(s, n);
        return n;
      }
      tdx::host::ProgressLine& line;
    } below(line);
    std::ostream files(&below);
    std::function<void(const std::string&)> live;
    if (line.active()) live = [&line](const std::string& text) { line.show(text); };
    // WriteSample reports the lines per file through `files` and its running progress through
    // `live`.
    tdx::Status s = tdx::core::WriteSample(sample_dir, scale, files, live);
    line.wipe();
    if (!s.ok()) {
      std::cerr << "tendix: " << s.text() << "\n";
      return kFailed;
    }
    return kDone;
  }
  // Reached only when none of the handled commands was parsed.
  return kUsage;
}
