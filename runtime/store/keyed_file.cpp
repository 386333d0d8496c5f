/*
 * Keeps a keyed record file in an SQLite database. Each record is a fixed-size byte buffer plus
 * memo strings, stored in a table "data" beside one column per key component, so SQLite's indexes
 * do the ordering. A KeyedFile holds the record buffer (rec_, memos_) that field accessors read
 * and write, and the current record's id and version. get, next/previous and reget fill the
 * buffer; add, put and erase write it back through statements prepared on the connection in route_
 * and cached by tag. Sequential reads keep a key, the last values and id read, and a read-ahead
 * queue that writes and repositioning clear. Every operation needs an open file, records its
 * failure as the thread's last error, and clears that error on success.
 */
#include "runtime/store/keyed_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "runtime/store/schema.h"
#include "runtime/text/str.h"

namespace tdx::store {
namespace {

// Rows fetched per query while QUICKSCAN is on; with it off each sequential read asks SQLite for
// exactly one row.
constexpr int kQuickscanBatch = 64;
// Four-byte tag at the start of every Position; reget refuses a buffer that does not start with
// it.
constexpr unsigned char kPosMagic[4] = {'T', 'D', 'X', 'P'};

// Case-insensitive equality, used on the meta signatures: the lengths are compared first, then the
// upper-cased texts.
bool ieq(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

// Runs one or more SQL statements and reports only SQLite's code through *rc; the error text is
// dropped, so callers turn rc into a Status through sql_error.
void exec_all(sqlite3* db, const std::string& sql, int* rc) {
  *rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Folder part of a path with its trailing slash ("data/cust.db" gives "data/"), or "." for a bare
// name; callers test for "." and then build names with no folder prefix.
std::string dir_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}
std::string base_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A kill early in a commit over several files can leave a super-journal "NAME-mjXXXXXXXX" that
// SQLite never removes. One that is a little old and that no journal of the folder names is
// stale: removing it changes nothing for any recovery.
void remove_stale_super_journals(const std::string& path) {
  // For "data/cust.db" the candidates are the entries of data/ that start with "cust.db-mj". Every
  // "-journal" file of the folder is collected, not only this file's, because any of them may name
  // the super-journal.
  std::string dir = dir_of(path), prefix = base_of(path) + "-mj";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> supers, journals;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.compare(0, prefix.size(), prefix) == 0) supers.push_back(n);
    if (n.size() > 8 && n.compare(n.size() - 8, 8, "-journal") == 0) journals.push_back(n);
  }
  closedir(d);
  time_t now = time(nullptr);
  for (const std::string& s : supers) {
    std::string full = (dir == "." ? std::string() : dir) + s;
    struct stat st;
    // A super-journal changed in the last 10 seconds may belong to a commit still in progress, so
    // it is kept, as is one that stat cannot read.
    if (stat(full.c_str(), &st) != 0 || now - st.st_mtime < 10) continue;
    bool referenced = false;
    for (const std::string& j : journals) {
      // Each journal is read whole, and the super-journal's name is searched anywhere in its
      // bytes; one hit is enough to keep it.
      std::ifstream in((dir == "." ? std::string() : dir) + j, std::ios::binary);
      std::stringstream buf;
      buf << in.rdbuf();
      if (buf.str().find(s) != std::string::npos) referenced = true;
    }
    if (!referenced) unlink(full.c_str());
  }
}

// Scales a decimal to an integer by keeping only the digits and sign of its fixed-point text. If
// ToFixed(2) gives "12.50" the key is 1250, and "-0.50" gives -50, so equal amounts always compare
// as equal integers.
int64_t decimal_key(const Decimal& d, int places) {
  std::string t = d.ToFixed(places);
  int64_t v = 0;
  bool neg = false;
  for (char c : t) {
    if (c == '-') neg = true;
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

// `v` is bound in place (SQLITE_STATIC) when the caller keeps it alive until the statement is
// reset, else copied.
void bind_value(sqlite3_stmt* st, int i, const KeyValue& v, bool in_place = false) {
  // Variant index 0 binds NULL, 1 an int64, 2 a double and 3 a string. Strings go in as blobs, so
  // SQLite compares them byte by byte with no collation.
  switch (v.index()) {
    case 0:
      sqlite3_bind_null(st, i);
      break;
    case 1:
      sqlite3_bind_int64(st, i, std::get<1>(v));
      break;
    case 2:
      sqlite3_bind_double(st, i, std::get<2>(v));
      break;
    case 3: {
      const std::string& s = std::get<3>(v);
      sqlite3_bind_blob(st, i, s.data(), static_cast<int>(s.size()),
                        in_place ? SQLITE_STATIC : SQLITE_TRANSIENT);
      break;
    }
  }
}

// The reverse of bind_value, so a value read back from a key column has the same variant index it
// was bound with; text and blob columns both come back as strings.
KeyValue column_value(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return std::monostate();
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(st, i);
    default: {
      const void* p = sqlite3_column_blob(st, i);
      int n = sqlite3_column_bytes(st, i);
      return std::string(static_cast<const char*>(p ? p : ""), static_cast<size_t>(n));
    }
  }
}

std::string column_blob(sqlite3_stmt* st, int i) {
  // SQLite gives a null pointer for a zero-length blob, so "" stands in and the result is an empty
  // string, never a failure.
  const void* p = sqlite3_column_blob(st, i);
  int n = sqlite3_column_bytes(st, i);
  return std::string(static_cast<const char*>(p ? p : ""), static_cast<size_t>(n));
}

// Resets a statement on every path out of an operation: a statement left stepping would hold
// the file's shared lock and stall every other station's commit.
struct Resetter {
  sqlite3_stmt* st;
  ~Resetter() {
    if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
};

// Dirty pages may fill the cache beyond its size (SQLite's 2 MB) up to this many before they
// spill into the file in the middle of a transaction (which syncs the journal first and reads
// the pages back later): a group of many adds stays in memory until its commit. Clean pages
// still go at the cache's size, so memory is bounded by the groups, not by the file.
void set_spill(sqlite3* db, const std::string& schema) {
  sqlite3_exec(db, ("PRAGMA \"" + schema + "\".cache_spill=" + std::to_string(kSpillPages)).c_str(),
               nullptr, nullptr, nullptr);
}

// Appends the system's text to the detail, for example "cust.db: Permission denied" for EACCES,
// and records errno as the last error's os_code.
Status errno_status(int code, int err, const std::string& detail) {
  return fail(make_error(code, detail + ": " + std::strerror(err)), err);
}

// The errnos that mean missing rights or a read-only file system; callers map them to
// kAccessDenied and every other errno to kFileSystemError.
bool denied(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// A journal left by an interrupted writer ("hot"): it must be rolled back into the file before
// anyone reads it, and that needs write access to the file and its folder.
bool has_journal(const std::string& path) {
  struct stat st;
  // A missing or empty journal does not count as hot.
  return stat((path + "-journal").c_str(), &st) == 0 && st.st_size > 0;
}

// Rolls a hot journal back with a read/write connection of its own (SQLite recovers on the
// first read); used by a station that opens the file read-only. Returns SQLite's code and, in
// *os, the system's errno of a failure.
int roll_back_journal(const std::string& path, int wait_ms, int* os) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, wait_ms);
    // Any read of the schema makes SQLite find the hot journal and roll it back; the busy timeout
    // lets that read wait for other stations' locks.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  *os = db ? sqlite3_system_errno(db) : 0;
  sqlite3_close_v2(db);
  return rc;
}

}  // namespace

// The record buffer gets the declared size and one memo slot per declared memo; clear() then
// blanks both, so a fresh object holds an empty record.
KeyedFile::KeyedFile(std::shared_ptr<const FileDecl> decl)
    : decl_(std::move(decl)), name_(decl_->file_name), rec_(decl_->record_size) {
  memos_.resize(decl_->memos.size());
  clear();
}

// Closing also detaches this file from a host connection and frees its guests.
KeyedFile::~KeyedFile() { close(); }

// The table is qualified by schema_, so the same SQL reaches the file on its own connection
// ("main") or attached to another connection under another name.
std::string KeyedFile::table() const { return "\"" + schema_ + "\".data"; }
bool KeyedFile::in_txn() const { return in_transaction_; }

// --- record buffer ------------------------------------------------------------------------

void KeyedFile::clear() {
  // The whole buffer becomes spaces first, then each field clears itself through its VarRef, so a
  // field whose empty form is not spaces still gets that form.
  std::memset(rec_.data(), ' ', rec_.size());
  for (size_t i = 0; i < decl_->fields.size(); ++i) field(i).clear();
  for (std::string& m : memos_) m.clear();
}

VarRef KeyedFile::field(size_t i) {
  const FieldDecl& f = decl_->fields[i];
  // The VarRef points into rec_, so it sees every later load and writes straight into the buffer
  // that add and put store.
  return VarRef{f.type, rec_.data() + f.offset, f.size, f.digits, f.places};
}

// The memo's declared size travels with the reference; check_memos enforces it before every write.
VarRef KeyedFile::memo_ref(size_t i) { return VarRef::Memo(&memos_[i], decl_->memos[i].size); }

VarRef KeyedFile::field(std::string_view name) {
  // Fields are searched before memos; a name matching neither gives an invalid VarRef, which
  // get_value turns into an empty Value and set_value into kInvalidDeclaration.
  int i = decl_->find_field(name);
  if (i >= 0) return field(static_cast<size_t>(i));
  int m = decl_->find_memo(name);
  if (m >= 0) return memo_ref(static_cast<size_t>(m));
  return VarRef{};
}

Value KeyedFile::get_value(std::string_view name) {
  VarRef r = field(name);
  return r.valid() ? r.get() : Value();
}

Status KeyedFile::set_value(std::string_view name, const Value& v) {
  VarRef r = field(name);
  if (!r.valid()) return fail(make_error(kInvalidDeclaration, "no field " + std::string(name)));
  return r.set(v);
}

// Computes key k's column values from the current buffer, in the form the key columns store, and
// sets blank ones to NULL when the key's options ask for it. add, put, build_keys, get and
// set_from all use it, so stored and searched values are always computed the same way.
std::vector<KeyValue> KeyedFile::key_values(int k) const {
  const KeyDecl& key = decl_->keys[k];
  std::vector<KeyValue> out;
  bool all_blank = true, any_blank = false;
  for (int c : key.components) {
    const FieldDecl& f = decl_->fields[c];
    const unsigned char* p = rec_.data() + f.offset;
    switch (f.type) {
      case FieldType::String:
      case FieldType::CString: {
        std::string_view s(reinterpret_cast<const char*>(p), f.size);
        // A CString field ends at its terminator, so only the bytes before it form the key.
        if (f.type == FieldType::CString) s = cstring_view(s.data(), s.size());
        s = clip(s);
        if (s.empty())
          any_blank = true;
        else
          all_blank = false;
        // A case-insensitive key stores and searches its text upper-cased, so "smith" and "SMITH"
        // give equal values.
        out.emplace_back(key.nocase() ? upper(s) : std::string(s));
        break;
      }
      case FieldType::Real: {
        double d;
        // A Real field is read as the eight raw bytes of a double.
        std::memcpy(&d, p, 8);
        if (d == 0)
          any_blank = true;
        else
          all_blank = false;
        out.emplace_back(d);
        break;
      }
      default: {
        VarRef r{f.type, const_cast<unsigned char*>(p), f.size, f.digits, f.places};
        Decimal d = r.get().number();
        // Decimals are scaled by their places, and other numeric types are truncated to an
        // integer.
        int64_t v = f.type == FieldType::Decimal ? decimal_key(d, f.places) : d.to_integer();
        if (v == 0)
          any_blank = true;
        else
          all_blank = false;
        out.emplace_back(v);
        break;
      }
    }
  }
  // Example: a key of two components holding "" and 5 has any_blank true and all_blank false, so
  // only an opt_any_blank key turns both into NULL. get and set_from then see NULL first and treat
  // the record as outside the key.
  if ((key.opt() && all_blank) || (key.opt_any_blank() && any_blank))
    for (KeyValue& v : out) v = std::monostate();
  return out;
}

// --- statements ---------------------------------------------------------------------------

sqlite3_stmt* KeyedFile::stmt(const std::string& tag, const std::string& sql) {
  // Statements are cached per tag for as long as the connection lasts. A failed prepare returns
  // null and caches nothing, so the next call tries again, and the caller reads the error code
  // from route_.
  auto it = stmts_.find(tag);
  if (it != stmts_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(route_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
      SQLITE_OK)
    return nullptr;
  stmts_[tag] = st;
  return st;
}

// get_stmts_ holds the same handles as the "get<N>" entries of stmts_, so it must be emptied here
// or it would keep finalized statements.
void KeyedFile::drop_statements() {
  for (auto& [tag, st] : stmts_) sqlite3_finalize(st);
  stmts_.clear();
  get_stmts_.clear();
}

// Prepared statements belong to one connection, so they are finalized before the switch;
// read-ahead rows came from the old route and are dropped too.
void KeyedFile::set_route(sqlite3* db, std::string schema) {
  drop_statements();
  route_ = db;
  schema_ = std::move(schema);
  ahead_.clear();
}

// Moves this file back from a host's connection to its own. The rule kept: whenever host_ is set,
// this file is in host_->guests_, so the find below always succeeds.
void KeyedFile::detach_from_host() {
  if (!host_) return;
  // The file switches back first, so no statement of this file still refers to the attached schema
  // when it is detached.
  if (route_ != db_) set_route(db_, "main");
  KeyedFile* host = host_;
  host->guests_.erase(std::find(host->guests_.begin(), host->guests_.end(), this));
  // A name that will not detach stays taken on the host's connection until it closes.
  if (sqlite3_exec(host->db_, ("DETACH " + host_schema_).c_str(), nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    host->stuck_schemas_.push_back(host_schema_);
  host_ = nullptr;
  host_schema_.clear();
}

// Puts every guest routed through this connection back on its own connection with schema "main".
void KeyedFile::release_guests() {
  // Closing this connection detaches every guest with it.
  for (KeyedFile* g : guests_) {
    if (g->route_ != g->db_) g->set_route(g->db_, "main");
    g->host_ = nullptr;
    g->host_schema_.clear();
  }
  guests_.clear();
  // Stuck schema names only live as long as this connection, so they are forgotten with it.
  stuck_schemas_.clear();
}

Status KeyedFile::sql_error(int rc, std::string_view what, int os) const {
  // The message comes from the connection the operation ran on; with no connection, SQLite's
  // generic text for rc is used.
  sqlite3* db = route_ ? route_ : db_;
  std::string detail = name_ + ": " + std::string(what);
  detail += ": " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // With a connection, its own errno replaces the os passed in.
  if (db) os = sqlite3_system_errno(db);
  // An interrupted writer's journal that this connection may not roll back: say so plainly.
  bool opening = what == "open" || what == "recovery";
  if (rc == SQLITE_READONLY_ROLLBACK || (opening && denied(os) && has_journal(name_))) {
    std::string why = ": the file needs recovery: an interrupted write left " + base_of(name_) +
                      "-journal, which only a station that may write the file and its folder "
                      "can roll back";
    return fail(make_error(kAccessDenied, name_ + ": " + std::string(what) + why), os);
  }
  // The low byte drops SQLite's extended code, so SQLITE_BUSY_SNAPSHOT maps like SQLITE_BUSY, to
  // kFileLocked.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return fail(make_error(kFileLocked, detail));
    case SQLITE_CONSTRAINT:
      return fail(make_error(kDuplicateKey, detail));
    case SQLITE_NOTADB:
      return fail(make_error(kInvalidFile, detail));
    case SQLITE_CORRUPT:
      return fail(make_error(kDamagedFile, detail));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return fail(make_error(kAccessDenied, detail), os);
    default:
      // Anything else counts as a system failure, unless the errno shows missing rights.
      return fail(make_error(denied(os) ? kAccessDenied : kFileSystemError, detail), os);
  }
}

Status KeyedFile::check_memos() const {
  // Example: a memo declared as 100 bytes that holds 120 fails as kMemoTooLong with "prefix:name"
  // as the detail. add and put call this before any SQL, so nothing is stored.
  for (size_t i = 0; i < memos_.size(); ++i)
    if (memos_[i].size() > decl_->memos[i].size)
      return fail(make_error(kMemoTooLong, decl_->prefix + ":" + decl_->memos[i].name));
  return Status::Ok();
}

// --- open / create / close ----------------------------------------------------------------

Status KeyedFile::open(OpenMode mode) {
  // Opening an open file does nothing, and the mode of the first open stays.
  if (db_) return Status::Ok();
  mode_ = mode;
  Status s = open_connection(true);
  if (!s.ok()) return s;
  clear_last_error();
  return s;
}

// Opens the connection, checks the file against the declaration, recovers a hot journal for a
// read-only station, upgrades the counter and takes the share-mode lock. On any failure db_ and
// route_ end up null, so a failed open leaves the file closed.
Status KeyedFile::open_connection(bool check_keys) {
  struct stat st;
  if (stat(name_.c_str(), &st) != 0) {
    int err = errno;
    if (err == ENOENT) return fail(make_error(kFileNotFound, name_), err);
    return errno_status(denied(err) ? kAccessDenied : kFileSystemError, err, name_);
  }
  bool read_only = mode_.access == Access::ReadOnly;
  // Checking rights before SQLite gives a precise errno; SQLite's own error after a refused open
  // may come from a later probe instead.
  if (access(name_.c_str(), read_only ? R_OK : (R_OK | W_OK)) != 0)
    return errno_status(kAccessDenied, errno, name_);
  remove_stale_super_journals(name_);
  // A lock left by an interrupted writer is recovered by the first read (SQLite rolls the hot
  // journal back); "Recover=N" lets that first read wait up to N seconds.
  int wait = std::max(lock_wait_ms_, recover_seconds_ * 1000);
  // Recover=N applies to one open only.
  recover_seconds_ = 0;
  int flags = (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  int rc = SQLITE_OK;
  Status s;
  // At most two tries: the second only after a read-only first try met a hot journal and the
  // journal was rolled back.
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(name_.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      int os = db ? sqlite3_system_errno(db) : 0;
      sqlite3_close_v2(db);
      return fail(make_error(denied(os) ? kAccessDenied : kFileSystemError, name_), os);
    }
    // db_ and route_ must be set before check_schema, which reads through db_ and reports errors
    // through route_.
    db_ = db;
    set_route(db_, "main");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, wait);
    apply_settings(db_, "main");
    s = check_schema(check_keys);
    // A read-only connection cannot roll a hot journal back: recover it with a read/write
    // connection of our own, then read again.
    if (s.ok() || !read_only || attempt > 0 ||
        sqlite3_extended_errcode(db_) != SQLITE_READONLY_ROLLBACK)
      break;
    drop_statements();
    sqlite3_close_v2(db_);
    db_ = route_ = nullptr;
    int os = 0;
    int r = roll_back_journal(name_, wait, &os);
    if (r != SQLITE_OK) return sql_error(r, "recovery", os);
  }
  // The counter triggers need write access, so only a read/write open installs them.
  if (s.ok() && !read_only) add_counter();
  if (s.ok() && mode_.share != Share::DenyNone) {
    // Other share modes hold a lock for as long as the file is open: deny-all an exclusive
    // one, deny-write / deny-read a shared one (see docs/store.md for what that means).
    exec_all(db_, "PRAGMA locking_mode=EXCLUSIVE", &rc);
    if (rc == SQLITE_OK)
      exec_all(
          db_,
          mode_.share == Share::DenyAll ? "BEGIN EXCLUSIVE; COMMIT" : "SELECT count(*) FROM meta",
          &rc);
    if (rc != SQLITE_OK) s = sql_error(rc, "share mode");
  }
  sqlite3_busy_timeout(db_, lock_wait_ms_);
  // A failed open closes the connection again, so db_ stays null and later calls report
  // kFileNotOpen.
  if (!s.ok()) {
    drop_statements();
    sqlite3_close_v2(db_);
    db_ = route_ = nullptr;
  }
  return s;
}

// Compares the meta table's format, record and key signatures with the declaration, then checks
// that every declared index exists. Extra indexes in the file are not an error.
Status KeyedFile::check_schema(bool check_keys) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name, value FROM main.meta", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    int code = rc & 0xFF;
    sqlite3_finalize(st);
    // SQLite's own verdict where it has one (damaged, locked, no rights, needs recovery);
    // a database without our table, or no database at all, is not a store file.
    if (code != SQLITE_ERROR && code != SQLITE_NOTADB) return sql_error(rc, "open");
    return fail(make_error(kInvalidFile, name_ + ": not a store file"));
  }
  std::map<std::string, std::string> meta;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    meta[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return sql_error(rc, "open");
  // A file without a "format" entry reads as an empty text here and fails as an unknown format.
  if (meta["format"] != schema::kFormat)
    return fail(make_error(kInvalidFile, name_ + ": unknown format '" + meta["format"] + "'"));
  if (!ieq(meta["record"], decl_->record_signature()))
    return fail(make_error(kInvalidFile, name_ + ": the record declaration differs"));
  // build_keys opens with check_keys false, so a file whose keys differ can still be opened in
  // order to rebuild them.
  if (!check_keys) return Status::Ok();
  if (!ieq(meta["keys"], decl_->key_signature()))
    return fail(make_error(kInvalidKeyFile, name_ + ": the keys differ from the declaration"));
  rc = sqlite3_prepare_v2(
      db_, "SELECT name FROM main.sqlite_schema WHERE type='index' AND tbl_name='data'", -1, &st,
      nullptr);
  std::vector<std::string> have;
  // If the query cannot be prepared, the list stays empty and the first declared index is reported
  // missing.
  while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    have.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (const std::string& n : schema::index_names(*decl_))
    if (std::find(have.begin(), have.end(), n) == have.end())
      return fail(make_error(kInvalidKeyFile, name_ + ": index " + n + " is missing"));
  return Status::Ok();
}

// Reads the stored record counter; a row means the triggers exist and nothing more is done.
void KeyedFile::add_counter() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, schema::read_counter("main").c_str(), -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc == SQLITE_ROW) return;
  // A file made before the counter (or one whose triggers a key rebuild of such a build
  // dropped): triggers and the count in one transaction, so no add or delete of another
  // station falls between them. When the file cannot be written now, records() counts the
  // rows instead and the next open tries again.
  std::string sql = "BEGIN IMMEDIATE;";
  for (const std::string& t : schema::create_counter_triggers()) sql += t + ";";
  sql += std::string(schema::kRecount) + "; COMMIT;";
  exec_all(db_, sql, &rc);
  // If a statement in the batch fails, SQLite may leave the transaction open, and it is rolled
  // back so the connection returns to autocommit.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Builds the new file under a temporary name and only then moves it to its name, so other stations
// never see a half-made file. Without replace, an existing file is kept as it is and success is
// returned without checking its contents.
Status KeyedFile::create(bool replace) {
  if (db_) return fail(make_error(kTransactionActive, name_ + ": create while open"));
  struct stat st;
  if (!replace && stat(name_.c_str(), &st) == 0) return Status::Ok();
  static std::atomic<int> counter{0};
  // The process id and a per-process counter keep temporary names apart between stations and
  // threads, for example "cust.db.tmp-4711-1".
  std::string tmp = name_ + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  // A leftover from an earlier process that had the same id is removed, as O_EXCL would refuse it.
  unlink(tmp.c_str());
  // The file is made here rather than by SQLite, whose own errno after a refused create is that
  // of a later probe ("No such file" in a read-only folder).
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno_status(denied(errno) ? kAccessDenied : kFileSystemError, errno, name_);
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    int os = db ? sqlite3_system_errno(db) : errno;
    sqlite3_close_v2(db);
    unlink(tmp.c_str());
    return fail(make_error(denied(os) ? kAccessDenied : kFileSystemError,
                           name_ + ": " + (os ? std::strerror(os) : "cannot create")),
                os);
  }
  // The whole schema goes in one transaction with a delete-mode journal, so the file holds either
  // every table and index or none.
  std::string sql = "PRAGMA journal_mode=DELETE; BEGIN;";
  for (const std::string& s : schema::create_file(*decl_)) sql += s + ";";
  sql += "COMMIT;";
  char* err = nullptr;
  rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  int os = sqlite3_system_errno(db);
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    unlink(tmp.c_str());
    return fail(make_error(kFileSystemError, name_ + ": " + msg), os);
  }
  // link() refuses to replace: a station that created the file first wins, and we use its file.
  int r = replace ? rename(tmp.c_str(), name_.c_str()) : link(tmp.c_str(), name_.c_str());
  // errno is saved before unlink can change it.
  int e = errno;
  unlink(tmp.c_str());
  // Without replace, EEXIST means another station made the file first, which counts as success.
  if (r != 0 && !(e == EEXIST && !replace))
    return errno_status(denied(e) ? kAccessDenied : kFileSystemError, e, name_);
  clear_last_error();
  return Status::Ok();
}

// Returns the object to its closed state: connections and statements go, and the current record
// and sequence are forgotten, but the buffer keeps its contents.
void KeyedFile::close() {
  if (!db_) return;
  detach_from_host();
  release_guests();
  drop_statements();
  sqlite3_close_v2(db_);
  db_ = route_ = nullptr;
  schema_ = "main";
  cur_id_ = 0;
  seq_ = SeqState::None;
  // -2 is neither a key index nor the -1 of file order.
  seq_key_ = -2;
  ahead_.clear();
}

// --- reading ------------------------------------------------------------------------------

namespace {
// Example: two memos and key 1 with two components give "id,ver,rec,m0,m1" followed by the key
// columns, so the key values start at column 5, which is how step_rows finds them.
std::string select_list(const FileDecl& d, int key) {
  std::string s = "id,ver,rec";
  for (size_t m = 0; m < d.memos.size(); ++m) s += ",m" + std::to_string(m);
  if (key >= 0) s += "," + schema::key_columns(d, key);
  return s;
}
}  // namespace

// Reads every remaining row of a stepped statement into out; a record blob of the wrong size stops
// the read as a damaged file.
Status KeyedFile::step_rows(sqlite3_stmt* st, int nkeys, std::vector<Row>* out) {
  int rc;
  size_t nm = decl_->memos.size();
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row r;
    r.id = sqlite3_column_int64(st, 0);
    r.ver = sqlite3_column_int64(st, 1);
    r.rec = column_blob(st, 2);
    if (r.rec.size() != decl_->record_size)
      return fail(make_error(kDamagedFile, name_ + ": record " + std::to_string(r.id)));
    for (size_t m = 0; m < nm; ++m) r.memos.push_back(column_blob(st, 3 + static_cast<int>(m)));
    for (int k = 0; k < nkeys; ++k)
      r.keys.push_back(column_value(st, 3 + static_cast<int>(nm) + k));
    out->push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) return sql_error(rc, "read");
  return Status::Ok();
}

// Copies a fetched row into the buffer and makes it the current record.
void KeyedFile::load(const Row& r) {
  std::memcpy(rec_.data(), r.rec.data(), rec_.size());
  for (size_t m = 0; m < memos_.size(); ++m) memos_[m] = r.memos[m];
  cur_id_ = r.id;
  cur_ver_ = r.ver;
  // A watch asked for before a read applies only to the record that read fetches.
  watched_ = watch_next_;
  watch_next_ = false;
}

// Fetches the first record whose key k equals the buffer's key values, the lowest id among
// duplicates.
Status KeyedFile::get(int key) {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (key < 0 || key >= static_cast<int>(decl_->keys.size()))
    return fail(make_error(kInvalidDeclaration, name_ + ": no such key"));
  std::vector<KeyValue> vals = key_values(key);
  if (vals[0].index() == 0)
    return fail(make_error(kRecordNotFound, name_ + ": blank values of an optional key"));
  // The per-key cache is sized lazily, and again after drop_statements empties it.
  if (get_stmts_.size() != decl_->keys.size()) get_stmts_.assign(decl_->keys.size(), nullptr);
  // A reference into the cache, so the statement prepared below is stored for the next get.
  sqlite3_stmt*& st = get_stmts_[static_cast<size_t>(key)];
  if (!st) {
    const KeyDecl& k = decl_->keys[key];
    std::string where;
    for (size_t j = 0; j < k.components.size(); ++j)
      where += (j ? " AND k" : "k") + std::to_string(key) + "_" + std::to_string(j) + "=?";
    std::string opt = schema::opt_term(*decl_, key);
    if (!opt.empty()) where = opt + " AND " + where;
    st = stmt("get" + std::to_string(key), "SELECT " + select_list(*decl_, -1) + " FROM " +
                                               table() + " WHERE " + where + " ORDER BY " +
                                               schema::key_columns(*decl_, key) + ",id LIMIT 1");
    if (!st) return sql_error(sqlite3_errcode(route_), "get");
  }
  // `vals` outlives the reset, so the values are bound in place.
  Resetter reset{st};
  for (size_t j = 0; j < vals.size(); ++j)
    bind_value(st, static_cast<int>(j) + 1, vals[j], /*in_place=*/true);
  // One row at most: read straight into the buffer.
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return fail(make_error(kRecordNotFound, name_));
  if (rc != SQLITE_ROW) return sql_error(rc, "read");
  int64_t id = sqlite3_column_int64(st, 0);
  const void* rec = sqlite3_column_blob(st, 2);
  // A zero-length blob also gives a null pointer, so an empty record fails here as damaged.
  if (rec == nullptr || static_cast<size_t>(sqlite3_column_bytes(st, 2)) != decl_->record_size)
    return fail(make_error(kDamagedFile, name_ + ": record " + std::to_string(id)));
  std::memcpy(rec_.data(), rec, rec_.size());
  for (size_t m = 0; m < memos_.size(); ++m) {
    int col = 3 + static_cast<int>(m);
    const void* p = sqlite3_column_blob(st, col);
    memos_[m].assign(static_cast<const char*>(p ? p : ""),
                     static_cast<size_t>(sqlite3_column_bytes(st, col)));
  }
  cur_id_ = id;
  cur_ver_ = sqlite3_column_int64(st, 1);
  watched_ = watch_next_;
  watch_next_ = false;
  // The key used is kept for position().
  cur_key_ = key;
  clear_last_error();
  return Status::Ok();
}

// Starts a sequence on key k; the next read gets its first record and previous its last.
Status KeyedFile::set(int key) {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (key < 0 || key >= static_cast<int>(decl_->keys.size()))
    return fail(make_error(kInvalidDeclaration, name_ + ": no such key"));
  seq_key_ = key;
  seq_ = SeqState::Start;
  ahead_.clear();
  return Status::Ok();
}

Status KeyedFile::set_file() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  // -1 means file order, by id alone.
  seq_key_ = -1;
  seq_ = SeqState::Start;
  ahead_.clear();
  return Status::Ok();
}

// Starts a sequence at the buffer's values of key k, so the next read returns the first record
// with these values or the first after them.
Status KeyedFile::set_from(int key) {
  Status s = set(key);
  if (!s.ok()) return s;
  seq_vals_ = key_values(key);
  if (seq_vals_[0].index() == 0) return s;  // blank optional values: from the start
  seq_ = SeqState::Before;
  seq_id_ = INT64_MIN;  // next reads >= (values, -inf); previous reads < (values, +inf)
  return s;
}

// Returns the next or previous record of the set sequence. Rows come from the read-ahead queue
// when it holds rows in the same direction; otherwise one query fetches 1 or kQuickscanBatch rows
// that follow the last values and id read, strictly after them in key order.
Status KeyedFile::read_seq(bool forward) {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (seq_ == SeqState::None)
    return fail(make_error(kRecordNotAvailable, name_ + ": no sequence set"));
  // Queued rows lie in the old direction, so a change of direction discards them and queries again
  // from the last position.
  if (!ahead_.empty() && ahead_forward_ != forward) ahead_.clear();
  if (ahead_.empty()) {
    int key = seq_key_;
    bool from_start = seq_ == SeqState::Start;
    std::string cols = key >= 0 ? schema::key_columns(*decl_, key) + ",id" : "id";
    // Tags such as "ns-1" (next, from the start, file order) or "pa2" (previous, after a position,
    // key 2) keep one cached statement for each case.
    std::string tag =
        std::string(forward ? "n" : "p") + (from_start ? "s" : "a") + std::to_string(key);
    sqlite3_stmt* st = stmts_.count(tag) ? stmts_[tag] : nullptr;
    if (!st) {
      std::string where = key >= 0 ? schema::opt_term(*decl_, key) : std::string();
      if (!from_start) {
        std::string marks;
        // One placeholder per key component plus one for the id.
        size_t n = key >= 0 ? decl_->keys[key].components.size() + 1 : 1;
        for (size_t i = 0; i < n; ++i) marks += i ? ",?" : "?";
        // A row value comparison such as "(k2_0,k2_1,id)>(?,?,?)" orders by the key values first
        // and by id among equal values.
        std::string cmp = "(" + cols + ")" + (forward ? ">" : "<") + "(" + marks + ")";
        where = where.empty() ? cmp : where + " AND " + cmp;
      }
      std::string order;
      if (forward) {
        order = cols;
      } else {
        std::string c = cols + ",";
        // Each column gets DESC: "k2_0,k2_1,id" becomes "k2_0 DESC,k2_1 DESC,id DESC".
        for (size_t p = 0, q; (q = c.find(',', p)) != std::string::npos; p = q + 1)
          order += (order.empty() ? "" : ",") + c.substr(p, q - p) + " DESC";
      }
      st = stmt(tag, "SELECT " + select_list(*decl_, key) + " FROM " + table() +
                         (where.empty() ? "" : " WHERE " + where) + " ORDER BY " + order +
                         " LIMIT ?");
      if (!st) return sql_error(sqlite3_errcode(route_), "read");
    }
    Resetter reset{st};
    int i = 1;
    if (!from_start) {
      if (key >= 0)
        for (const KeyValue& v : seq_vals_) bind_value(st, i++, v);
      int64_t id = seq_id_;
      // Before state going back: INT64_MIN becomes INT64_MAX, so "< (values, INT64_MAX)" includes
      // every record with equal values.
      if (seq_ == SeqState::Before && !forward && id == INT64_MIN) id = INT64_MAX;
      // Any other id left by reset goes up by one, so the backward read starts just before the
      // record that reset moved to.
      if (seq_ == SeqState::Before && !forward && id != INT64_MAX) id = id + 1;
      sqlite3_bind_int64(st, i++, id);
    }
    sqlite3_bind_int(st, i, quickscan_ ? kQuickscanBatch : 1);
    std::vector<Row> rows;
    Status s =
        step_rows(st, key >= 0 ? static_cast<int>(decl_->keys[key].components.size()) : 0, &rows);
    if (!s.ok()) return s;
    // At the end or start nothing in the sequence state changes, so a read in the other direction
    // goes on from the last record read.
    if (rows.empty()) return fail(make_error(kRecordNotAvailable, name_));
    for (Row& r : rows) ahead_.push_back(std::move(r));
    ahead_forward_ = forward;
  }
  Row r = std::move(ahead_.front());
  ahead_.pop_front();
  load(r);
  cur_key_ = seq_key_;
  seq_ = SeqState::After;
  // The row's own key values and id become the position from which the next query continues.
  seq_vals_ = std::move(r.keys);
  seq_id_ = r.id;
  clear_last_error();
  return Status::Ok();
}

Status KeyedFile::next() { return read_seq(true); }
Status KeyedFile::previous() { return read_seq(false); }

// Layout: bytes 0 to 3 hold the tag, 4 to 7 the key as int32 and 8 to 15 the record id as int64,
// copied in the machine's byte order.
Position KeyedFile::position() const {
  Position p{};
  std::memcpy(p.data(), kPosMagic, 4);
  int32_t key = cur_key_;
  std::memcpy(p.data() + 4, &key, 4);
  std::memcpy(p.data() + 8, &cur_id_, 8);
  return p;
}

// Reads back the record a Position names, by id alone, and makes it current.
Status KeyedFile::reget(const Position& pos) {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (std::memcmp(pos.data(), kPosMagic, 4) != 0)
    return fail(make_error(kRecordNotAvailable, name_ + ": not a position"));
  int64_t id;
  int32_t key;
  std::memcpy(&key, pos.data() + 4, 4);
  std::memcpy(&id, pos.data() + 8, 8);
  // A key outside the declaration, such as the -1 of file order, reads no key columns.
  int nkeys = key >= 0 && key < static_cast<int>(decl_->keys.size())
                  ? static_cast<int>(decl_->keys[key].components.size())
                  : 0;
  std::string tag = "byid" + std::to_string(nkeys ? key : -1);
  sqlite3_stmt* st = stmts_.count(tag) ? stmts_[tag] : nullptr;
  if (!st)
    st = stmt(tag, "SELECT " + select_list(*decl_, nkeys ? key : -1) + " FROM " + table() +
                       " WHERE id=?");
  if (!st) return sql_error(sqlite3_errcode(route_), "reget");
  Resetter reset{st};
  sqlite3_bind_int64(st, 1, id);
  std::vector<Row> rows;
  Status s = step_rows(st, nkeys, &rows);
  if (!s.ok()) return s;
  if (rows.empty()) return fail(make_error(kRecordNotFound, name_ + ": the record is gone"));
  // The read-ahead is dropped, as the current record no longer follows from the queue.
  ahead_.clear();
  load(rows[0]);
  cur_key_ = key;
  clear_last_error();
  return Status::Ok();
}

// Rereads a Position's record and then makes it the sequence's position, so next returns it and
// previous the record before it.
Status KeyedFile::reset(const Position& pos) {
  Status s = reget(pos);
  if (!s.ok()) return s;
  int32_t key;
  std::memcpy(&key, pos.data() + 4, 4);
  seq_key_ = key >= 0 && key < static_cast<int>(decl_->keys.size()) ? key : -1;
  seq_vals_ = seq_key_ >= 0 ? key_values(seq_key_) : std::vector<KeyValue>();
  if (seq_key_ >= 0 && seq_vals_[0].index() == 0) {
    // The record is not in its key (blank optional values): read that key from its start.
    seq_ = SeqState::Start;
    return s;
  }
  // Example: for current id 57, seq_id_ becomes 56. next reads (values, id) > (values, 56) and so
  // starts at 57; previous binds 56+1 = 57 and reads < (values, 57).
  seq_ = SeqState::Before;
  seq_id_ = cur_id_ - 1;  // next reads this record; previous the one before it
  return s;
}

// --- writing ------------------------------------------------------------------------------

Status KeyedFile::add() {
  // Inserts the buffer as a new record with version 1 and key columns computed from it; a unique
  // key violation reports kDuplicateKey through sql_error.
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (mode_.access == Access::ReadOnly) return fail(make_error(kAccessDenied, name_));
  Status s = check_memos();
  if (!s.ok()) return s;
  sqlite3_stmt* st = stmts_.count("add") ? stmts_["add"] : nullptr;
  if (!st) {
    std::string cols = "ver,rec", marks = "1,?";
    for (size_t m = 0; m < memos_.size(); ++m) cols += ",m" + std::to_string(m), marks += ",?";
    for (size_t k = 0; k < decl_->keys.size(); ++k) {
      cols += "," + schema::key_columns(*decl_, static_cast<int>(k));
      for (size_t j = 0; j < decl_->keys[k].components.size(); ++j) marks += ",?";
    }
    st = stmt("add", "INSERT INTO " + table() + "(" + cols + ") VALUES(" + marks + ")");
    if (!st) return sql_error(sqlite3_errcode(route_), "add");
  }
  // The key values outlive the reset, so they are bound in place.
  std::vector<std::vector<KeyValue>> keys(decl_->keys.size());
  for (size_t k = 0; k < keys.size(); ++k) keys[k] = key_values(static_cast<int>(k));
  Resetter reset{st};
  int i = 1;
  // rec_ and memos_ do not change before the Resetter resets the statement, so SQLite may read
  // them in place.
  sqlite3_bind_blob(st, i++, rec_.data(), static_cast<int>(rec_.size()), SQLITE_STATIC);
  for (const std::string& m : memos_)
    sqlite3_bind_blob(st, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
  for (const std::vector<KeyValue>& vals : keys)
    for (const KeyValue& v : vals) bind_value(st, i++, v, /*in_place=*/true);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return sql_error(rc, "add");
  // The id comes from route_, the connection the insert ran on.
  cur_id_ = sqlite3_last_insert_rowid(route_);
  cur_ver_ = 1;
  // A new record is never watched; the read-ahead is dropped because the new row may fall inside
  // its range.
  watched_ = false;
  ahead_.clear();
  clear_last_error();
  return Status::Ok();
}

// Rewrites the current record and raises its version. For a watched record the update also
// requires the version read earlier, so a change by another station makes it match nothing.
Status KeyedFile::put() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (mode_.access == Access::ReadOnly) return fail(make_error(kAccessDenied, name_));
  if (!cur_id_) return fail(make_error(kRecordNotAvailable, name_ + ": no current record"));
  Status s = check_memos();
  if (!s.ok()) return s;
  // The watched form has one more placeholder, so each form keeps a statement of its own.
  std::string tag = watched_ ? "putw" : "put";
  sqlite3_stmt* st = stmts_.count(tag) ? stmts_[tag] : nullptr;
  if (!st) {
    std::string set = "ver=ver+1,rec=?";
    for (size_t m = 0; m < memos_.size(); ++m) set += ",m" + std::to_string(m) + "=?";
    for (size_t k = 0; k < decl_->keys.size(); ++k)
      for (size_t j = 0; j < decl_->keys[k].components.size(); ++j)
        set += ",k" + std::to_string(k) + "_" + std::to_string(j) + "=?";
    st = stmt(tag, "UPDATE " + table() + " SET " + set + " WHERE id=?" +
                       (watched_ ? " AND ver=?" : "") + " RETURNING ver");
    if (!st) return sql_error(sqlite3_errcode(route_), "put");
  }
  int64_t new_ver = 0;
  {
    Resetter reset{st};
    int i = 1;
    sqlite3_bind_blob(st, i++, rec_.data(), static_cast<int>(rec_.size()), SQLITE_STATIC);
    for (const std::string& m : memos_)
      sqlite3_bind_blob(st, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
    for (size_t k = 0; k < decl_->keys.size(); ++k)
      for (const KeyValue& v : key_values(static_cast<int>(k))) bind_value(st, i++, v);
    sqlite3_bind_int64(st, i++, cur_id_);
    if (watched_) sqlite3_bind_int64(st, i++, cur_ver_);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      new_ver = sqlite3_column_int64(st, 0);
      // Stepping once more runs the statement to its end.
      rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) return sql_error(rc, "put");
  }
  ahead_.clear();
  // Versions start at 1 and only grow, so 0 can only mean that no row was returned.
  if (new_ver == 0) {
    // Nothing matched: the record is gone, or (watched) another station changed it.
    sqlite3_stmt* ex = stmt("exists", "SELECT 1 FROM " + table() + " WHERE id=?");
    if (!ex) return sql_error(sqlite3_errcode(route_), "put");
    Resetter reset{ex};
    sqlite3_bind_int64(ex, 1, cur_id_);
    int rc = sqlite3_step(ex);
    // The row still exists, so the version check failed.
    if (rc == SQLITE_ROW) return fail(make_error(kChangedByOther, name_));
    if (rc != SQLITE_DONE) return sql_error(rc, "put");
    return fail(make_error(kRecordNotAvailable, name_ + ": the record was deleted"));
  }
  cur_ver_ = new_ver;
  clear_last_error();
  return Status::Ok();
}

// Deletes the current record by id; afterwards there is no current record, so put and erase need a
// new read.
Status KeyedFile::erase() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (mode_.access == Access::ReadOnly) return fail(make_error(kAccessDenied, name_));
  if (!cur_id_) return fail(make_error(kRecordNotAvailable, name_ + ": no current record"));
  sqlite3_stmt* st = stmts_.count("del") ? stmts_["del"] : nullptr;
  if (!st) st = stmt("del", "DELETE FROM " + table() + " WHERE id=?");
  if (!st) return sql_error(sqlite3_errcode(route_), "delete");
  Resetter reset{st};
  sqlite3_bind_int64(st, 1, cur_id_);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return sql_error(rc, "delete");
  // No row deleted means another station deleted the record first.
  if (sqlite3_changes(route_) == 0)
    return fail(make_error(kRecordNotAvailable, name_ + ": the record was deleted"));
  cur_id_ = 0;
  ahead_.clear();
  clear_last_error();
  return Status::Ok();
}

// Deletes every record; an empty file also succeeds.
Status KeyedFile::erase_all() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  if (mode_.access == Access::ReadOnly) return fail(make_error(kAccessDenied, name_));
  sqlite3_stmt* st = stmts_.count("delall") ? stmts_["delall"] : nullptr;
  if (!st) st = stmt("delall", "DELETE FROM " + table());
  if (!st) return sql_error(sqlite3_errcode(route_), "delete");
  Resetter reset{st};
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return sql_error(rc, "delete");
  cur_id_ = 0;
  ahead_.clear();
  clear_last_error();
  return Status::Ok();
}

Status KeyedFile::begin_reads() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  // Refused while a transaction is running, while this file runs on a host's connection, or while
  // its own connection is already inside a transaction.
  if (in_transaction_ || route_ != db_ || !sqlite3_get_autocommit(db_))
    return fail(make_error(kTransactionActive, name_));
  // A deferred transaction: the first read takes the shared lock and keeps it.
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sql_error(rc, "read");
  clear_last_error();
  return Status::Ok();
}

Status KeyedFile::end_reads() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  // Without an open transaction there is nothing to end.
  if (sqlite3_get_autocommit(db_)) return Status::Ok();
  int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    (void)sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return sql_error(rc, "read");
  }
  clear_last_error();
  return Status::Ok();
}

// Counts the records, first from the stored counter and, when that query gives no row, with
// count(*).
Result<int64_t> KeyedFile::records() {
  if (!db_) return fail(make_error(kFileNotOpen, name_));
  // The counter the triggers keep; without it (a file this station may not upgrade) the rows
  // are counted.
  for (const char* tag : {"counter", "count"}) {
    sqlite3_stmt* st = stmts_.count(tag) ? stmts_[tag] : nullptr;
    if (!st)
      st = stmt(tag, tag == std::string_view("counter") ? schema::read_counter(schema_)
                                                        : "SELECT count(*) FROM " + table());
    if (!st) return sql_error(sqlite3_errcode(route_), "records");
    Resetter reset{st};
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return static_cast<int64_t>(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) return sql_error(rc, "records");
  }
  // Reached only when neither query returns a row.
  return sql_error(SQLITE_ERROR, "records");
}

// --- driver -------------------------------------------------------------------------------

Status KeyedFile::send(std::string_view option) {
  // Example: "  lockwait = 5 " becomes the name "LOCKWAIT" and the value "5", after upper-casing
  // and trimming on both sides of "=".
  std::string opt = upper(clip(option));
  while (!opt.empty() && opt.front() == ' ') opt.erase(0, 1);
  size_t eq = opt.find('=');
  std::string name = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  auto number = [&](int* out) {
    // One to six digits only, so stoi cannot overflow; "30" passes, while "-1" and "1000000" fall
    // through to kBadOption.
    if (value.empty() || value.size() > 6) return false;
    for (char c : value)
      if (c < '0' || c > '9') return false;
    *out = std::stoi(value);
    return true;
  };
  if (name == "QUICKSCAN" && (value == "ON" || value == "OFF")) {
    quickscan_ = value == "ON";
    // The queued rows were fetched in the old batch size.
    ahead_.clear();
    return Status::Ok();
  }
  int n = 0;
  if (name == "RECOVER" && number(&n))
    return db_ ? do_recover(n) : (recover_seconds_ = n, Status());
  if (name == "LOCKWAIT" && number(&n)) {
    // Example: LOCKWAIT=5 gives 5000 ms, which later opens also use once recovery is done.
    lock_wait_ms_ = n * 1000;
    if (db_) sqlite3_busy_timeout(db_, lock_wait_ms_);
    return Status::Ok();
  }
  // CACHE=0 falls through to kBadOption; the size is in kilobytes.
  if (name == "CACHE" && number(&n) && n > 0) {
    cache_kb_ = n;
    // Its own connection, and the connection of a transaction it stays attached to.
    if (db_) apply_settings(db_, "main");
    if (host_) apply_settings(host_->db_, host_schema_);
    return Status::Ok();
  }
  // Unknown names and malformed values fail alike, for example "QUICKSCAN=YES".
  return fail(make_error(kBadOption, std::string(option)));
}

// Sets spill and cache for one schema of one connection; without a CACHE option SQLite's default
// cache size stays.
void KeyedFile::apply_settings(sqlite3* db, const std::string& schema) const {
  set_spill(db, schema);
  if (cache_kb_ <= 0) return;
  // A negative cache_size is read by SQLite as kilobytes, so CACHE=4096 gives "cache_size=-4096".
  sqlite3_exec(db, ("PRAGMA \"" + schema + "\".cache_size=-" + std::to_string(cache_kb_)).c_str(),
               nullptr, nullptr, nullptr);
}

// Reads the cache size of the connection and schema in use.
Result<int> KeyedFile::page_cache_kb() const {
  if (!route_) return fail(make_error(kFileNotOpen, name_));
  auto pragma = [&](const char* name, int64_t* out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(route_, ("PRAGMA \"" + schema_ + "\"." + name).c_str(), -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) *out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return rc;
  };
  int64_t size = 0, page = 0;
  int rc = pragma("cache_size", &size);
  if (rc == SQLITE_ROW) rc = pragma("page_size", &page);
  if (rc != SQLITE_ROW) return sql_error(rc, "cache");
  // SQLite gives KB as a negative number, pages as a positive one.
  return static_cast<int>(size < 0 ? -size : size * page / 1024);
}

// Raises the busy timeout for one read of meta, which makes SQLite roll a hot journal back, then
// restores the normal wait.
Status KeyedFile::do_recover(int seconds) {
  remove_stale_super_journals(name_);
  sqlite3_busy_timeout(db_, seconds * 1000);
  int rc;
  exec_all(db_, "SELECT count(*) FROM main.meta", &rc);
  sqlite3_busy_timeout(db_, lock_wait_ms_);
  if (rc != SQLITE_OK) return sql_error(rc, "recover");
  return Status::Ok();
}

// Rebuilds the data table with key columns recomputed from each record, recreates the indexes,
// counter triggers and count, and stores the new key signature, all in one write transaction. A
// file that was closed is opened just for this and closed again.
Status KeyedFile::build_keys() {
  bool was_open = db_ != nullptr;
  if (in_transaction_)
    return fail(make_error(kTransactionActive, name_ + ": build in a transaction"));
  if (!was_open) {
    Status s = open_connection(false);
    if (!s.ok()) return s;
  }
  // Ends every path: closes a connection opened here, or else drops statements and routes the open
  // file back to its own connection.
  auto finish = [&](Status s) {
    if (!was_open)
      close();
    else
      drop_statements(), route_ = db_;
    return s;
  };
  drop_statements();
  int rc;
  // IMMEDIATE takes the write lock at once, so no other station writes between the copy and the
  // swap.
  exec_all(db_, "BEGIN IMMEDIATE", &rc);
  if (rc != SQLITE_OK) return finish(sql_error(rc, "build keys"));
  auto abort = [&](Status s) {
    int r;
    exec_all(db_, "ROLLBACK", &r);
    return finish(s);
  };
  // A data_new table left by an earlier failed build is dropped first.
  exec_all(db_, "DROP TABLE IF EXISTS data_new; " + schema::create_table(*decl_, "data_new"), &rc);
  if (rc != SQLITE_OK) return abort(sql_error(rc, "build keys"));
  std::string cols = "id,ver,rec", marks = "?,?,?";
  for (size_t m = 0; m < memos_.size(); ++m) cols += ",m" + std::to_string(m), marks += ",?";
  // Key columns are not read back: they are computed again from each record.
  std::string read_cols = cols;
  for (size_t k = 0; k < decl_->keys.size(); ++k) {
    cols += "," + schema::key_columns(*decl_, static_cast<int>(k));
    for (size_t j = 0; j < decl_->keys[k].components.size(); ++j) marks += ",?";
  }
  sqlite3_stmt *rd = nullptr, *wr = nullptr;
  sqlite3_prepare_v2(db_, ("SELECT " + read_cols + " FROM main.data ORDER BY id").c_str(), -1, &rd,
                     nullptr);
  sqlite3_prepare_v2(db_, ("INSERT INTO data_new(" + cols + ") VALUES(" + marks + ")").c_str(), -1,
                     &wr, nullptr);
  Status s;
  if (!rd || !wr) s = sql_error(sqlite3_errcode(db_), "build keys");
  // Key values are computed from rec_, so each row passes through the buffer, and the caller's
  // record is restored afterwards.
  std::vector<unsigned char> saved = rec_;
  while (s.ok() && (rc = sqlite3_step(rd)) == SQLITE_ROW) {
    std::string rec = column_blob(rd, 2);
    if (rec.size() != rec_.size()) {
      s = fail(make_error(kDamagedFile,
                          name_ + ": record " + std::to_string(sqlite3_column_int64(rd, 0))));
      break;
    }
    std::memcpy(rec_.data(), rec.data(), rec.size());
    int i = 1;
    sqlite3_bind_int64(wr, i++, sqlite3_column_int64(rd, 0));
    sqlite3_bind_int64(wr, i++, sqlite3_column_int64(rd, 1));
    // rec and v are local strings that change with every row, so SQLite copies them.
    sqlite3_bind_blob(wr, i++, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
    for (size_t m = 0; m < memos_.size(); ++m) {
      std::string v = column_blob(rd, 3 + static_cast<int>(m));
      sqlite3_bind_blob(wr, i++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    for (size_t k = 0; k < decl_->keys.size(); ++k)
      for (const KeyValue& v : key_values(static_cast<int>(k))) bind_value(wr, i++, v);
    int w = sqlite3_step(wr);
    // The insert is reset after each row so it can run again with new bindings.
    sqlite3_reset(wr);
    if (w != SQLITE_DONE) s = sql_error(w, "build keys");
  }
  if (s.ok() && rc != SQLITE_DONE) s = sql_error(rc, "build keys");
  std::memcpy(rec_.data(), saved.data(), saved.size());
  sqlite3_finalize(rd);
  sqlite3_finalize(wr);
  if (!s.ok()) return abort(s);
  // Swaps the rebuilt table in; the indexes are created on the table under its final name.
  std::string sql = "DROP TABLE main.data; ALTER TABLE data_new RENAME TO data;";
  for (const std::string& ix : schema::create_indexes(*decl_)) sql += ix + ";";
  // Dropping the old table dropped the counter's triggers with it.
  for (const std::string& t : schema::create_counter_triggers()) sql += t + ";";
  sql += std::string(schema::kRecount) + ";";
  exec_all(db_, sql, &rc);
  if (rc != SQLITE_OK) return abort(sql_error(rc, "build keys"));
  sqlite3_stmt* up = nullptr;
  // The new key signature lets the next open with key checks accept the file.
  sqlite3_prepare_v2(db_, "UPDATE meta SET value=? WHERE name='keys'", -1, &up, nullptr);
  std::string ks = decl_->key_signature();
  sqlite3_bind_text(up, 1, ks.c_str(), -1, SQLITE_TRANSIENT);
  rc = up ? sqlite3_step(up) : SQLITE_ERROR;
  sqlite3_finalize(up);
  if (rc != SQLITE_DONE) return abort(sql_error(rc, "build keys"));
  exec_all(db_, "COMMIT", &rc);
  if (rc != SQLITE_OK) return abort(sql_error(rc, "build keys"));
  // The current record and the sequence are forgotten, so the next write needs a new read.
  cur_id_ = 0;
  seq_ = SeqState::None;
  clear_last_error();
  return finish(Status::Ok());
}

}  // namespace tdx::store
