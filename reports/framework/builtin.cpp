/*
 * Turns the parse result of a layout or window text compiled into the program into its value, or
 * prints the error and aborts.
 */
#include "reports/framework/builtin.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/ui/window_text.h"

namespace tdx::reports {

void builtin_declaration_fault(const Status& error) {
  std::fprintf(stderr, "built-in declaration %s\n", error.ToString().c_str());
  // Flushed before abort() so the message reaches stderr.
  std::fflush(stderr);
  std::abort();
}

report::Layout builtin_layout(std::string_view text, std::string_view name) {
  return builtin(report::parse_layout(text, name));
}

ui::WindowDef builtin_window(std::string_view text, std::string_view name) {
  return builtin(ui::parse_window(text, name));
}

}  // namespace tdx::reports
