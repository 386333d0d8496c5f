// TDX_REPORT_EXPORT marks a procedure the report module exports to the main module: a plain C
// name, no arguments, no result (inputs come through the main module's globals, the outcome goes
// to GlobalResponse). Everything else in the module is hidden.
//
//   TDX_REPORT_EXPORT void PRODUCTLISTPRINT(void) { ... }
//
// TDX_REPORT_TITLE gives an export the title a user knows it by (its option window's title, or
// what the report prints), shown by `tendix list`:
//
//   TDX_REPORT_TITLE(PRODSUMMARYRPTMNU, "Product Summary Report");
//
// Each title is the text "NAME<TAB>Title" in the module's read-only section "tdx_titles", so a
// program reads the titles from the file without loading the module (core/host/exports.h).
// Entries may be separated by zero bytes of alignment.
#pragma once

#define TDX_REPORT_EXPORT extern "C" __attribute__((visibility("default")))

#define TDX_REPORT_TITLE(name, title)                                                     \
  [[gnu::used, gnu::section("tdx_titles")]] static const char tdx_report_title_##name[] = \
      #name "\t" title
