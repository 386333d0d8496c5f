// What a catalog report's PDF shows, for the tests: its text as pdftotext lays it out, and a
// count of a text in it.
#pragma once

#include <cstdio>
#include <string>

namespace tdx::reports::catalog::testing {

// The output of a shell command (stdout and stderr).
inline std::string command_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

// The PDF's text, one text line per line, columns kept apart by blanks (pdftotext -layout).
inline std::string pdf_text(const std::string& pdf) {
  return command_output("pdftotext -layout " + pdf + " -");
}

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace tdx::reports::catalog::testing
