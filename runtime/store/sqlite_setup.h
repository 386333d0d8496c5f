// Process-wide SQLite settings. The store and the back office's SQLite driver share one SQLite
// library in a process, so these must come before either opens its first connection (main()
// calls them first); afterwards the library refuses them and keeps its defaults.
#pragma once

namespace tdx::store {

// Turns the library's memory statistics off. They cost a lock shared by every connection on
// each allocation the library makes (this build has no per-connection lookaside memory), so two
// threads that both work SQLite hard, such as the transfer's catalog writes and its back-office
// reads, queue at that lock for most of their time. Nothing in this system reads the
// statistics. Returns false when it came too late to take effect.
bool turn_off_sqlite_memory_statistics();

}  // namespace tdx::store
