// The one leak-checker suppression list of every test program (tests/support/CMakeLists.txt).
// Each entry is a library that keeps process-wide caches for the life of the process, which the
// leak checker would report at exit; nothing of ours is hidden:
//   fontconfig, cairo, pixman, freetype  configuration, font patterns and glyph caches made while
//                                        measuring and drawing text;
//   psqlodbcw.so                         the PostgreSQL ODBC driver keeps a few hundred bytes per
//                                        failed or closed connection to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libcairo\nleak:libpixman\nleak:libfreetype\nleak:psqlodbcw.so\n";
}
