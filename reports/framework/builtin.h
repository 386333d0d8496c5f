// Layouts and windows compiled into the program ("built-in declarations"), loaded with one
// failure policy.
//
// A report's layout and an option window's controls are text beside the code that uses them
// (runtime/report/LAYOUT.md, runtime/ui/WINDOW_FORMAT.md). A fault in such a text is a fault of
// the program, not of the user's data: the loader does not carry on with an empty layout, it
// prints the declaration's name and line with the parser's words on stderr and aborts, so the
// first test that opens the report or window stops there.
//
//   static const report::Layout l = builtin_layout(kMyLayout, "my_report.layout");
//   ui::WindowDef def = builtin_window(kMyWindow, "my_window.window");
//   ui::WindowDef def = builtin(bid_window_def(variant));   // any parse result
#pragma once

#include <string_view>
#include <utility>

#include "runtime/base/status.h"
#include "runtime/report/layout.h"
#include "runtime/ui/window_def.h"

namespace tdx::reports {

// Prints "built-in declaration <error>" (the error names the declaration and its line) on
// stderr and aborts.
[[noreturn]] void builtin_declaration_fault(const Status& error);

// The parsed declaration; aborts on an error (see above).
template <class T>
T builtin(Result<T> parsed) {
  if (!parsed.ok()) builtin_declaration_fault(parsed.status());
  return std::move(*parsed);
}

// `name` names the declaration in the error ("dist_quote.layout:12: ...").
report::Layout builtin_layout(std::string_view text, std::string_view name);
ui::WindowDef builtin_window(std::string_view text, std::string_view name);

}  // namespace tdx::reports
