// What the two programs (tendix, gvtdconv) share of their command lines: one exit-code
// convention and parse errors said in a user's words.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tdx::host {

// Exit status of both programs: done; the run failed or was cancelled; a usage error (an
// unknown command or option, a missing or bad value).
inline constexpr int kExitDone = 0, kExitFailed = 1, kExitUsage = 2;

// The words of a CLI11 parse error as a user should read them: "unknown option --bogus",
// "unexpected argument x", "a command is required: run, list, data, sample" (`commands`).
std::string ExplainParseError(const CLI::ParseError& e, const std::string& commands = "");

// Parses; help and --version print and give kExitDone, any other parse error is written as
// "PROGRAM: <words>" plus a hint to --help and gives kExitUsage. -1 when parsing went through.
int ParseCommandLine(CLI::App& app, int argc, char** argv, const std::string& program,
                     const std::string& commands = "");

// A validator for a whole number from lo to hi, failing with "takes a whole number from 1 to
// 1000, not "0"".
CLI::Validator WholeNumber(int lo, int hi);

}  // namespace tdx::host
