/*
 * Turns CLI11 parse failures into short messages and exit codes, and builds a range-checked
 * whole-number validator. ParseCommandLine uses ExplainParseError for each parse error that is not
 * a help or version request.
 */
#include "core/host/cli.h"

#include <iostream>

namespace tdx::host {

std::string ExplainParseError(const CLI::ParseError& e, const std::string& commands) {
  std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // "The following argument was not expected: --bogus" (or "arguments were": a b)
    size_t colon = what.find(": ");
    std::string args = colon == std::string::npos ? what : what.substr(colon + 2);
    std::string first = args.substr(0, args.find(' '));
    if (!first.empty() && first[0] == '-') return "unknown option " + first;
    return "unexpected argument " + args;
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) && what.find("subcommand") != std::string::npos)
    return "a command is required: " + commands;
  return what;
}

int ParseCommandLine(CLI::App& app, int argc, char** argv, const std::string& program,
                     const std::string& commands) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << program << ": " << ExplainParseError(e, commands) << "\nTry '" << program
              << " --help'.\n";
    return kExitUsage;
  }
  return -1;
}

CLI::Validator WholeNumber(int lo, int hi) {
  std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& v) -> std::string {
        size_t used = 0;
        long n = 0;
        try {
          n = std::stol(v, &used);
        } catch (...) {
          used = 0;
        }
        // used must cover the whole string. "12x" stops after 2 of 3 characters and fails, and
        // text that stol rejects or cannot fit in a long throws, which leaves used at 0.
        if (used == 0 || used != v.size() || n < lo || n > hi)
          return "takes a whole number from " + range + ", not \"" + v + "\"";
        return "";
      },
      "N (" + range + ")");
}

}  // namespace tdx::host
