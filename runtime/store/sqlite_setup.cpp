/*
 * Switches off SQLite's memory statistics and reports whether sqlite3_config accepted it.
 */
#include "runtime/store/sqlite_setup.h"

#include <sqlite3.h>

namespace tdx::store {

bool turn_off_sqlite_memory_statistics() {
  return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

}  // namespace tdx::store
