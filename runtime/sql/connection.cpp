/*
 * Opens and shares ODBC connections and turns driver diagnostics into Status values. One
 * process-wide environment handle backs every connection. Connect allocates a connection handle
 * from it, connects without prompting, then reads the DBMS name and identifier quote to choose a
 * dialect. Shared keeps a process-wide map of weak pointers keyed by the connection string with
 * the reading options added, so callers of one database get one connection until the last holder
 * lets go. Query and Execute each run through a short-lived SqlStatement and copy its diagnostics
 * into diag_ on failure; the connection-string helpers all scan pairs through each_attribute.
 */
#include "runtime/sql/connection.h"

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/store/errors.h"
#include "runtime/text/str.h"

namespace tdx::sql {
namespace {

// One ODBC environment for the process, created on first use and kept to the end: the
// driver manager and its drivers are loaded once.
SQLHENV environment(Status* status) {
  // The lambda runs once, on the first call; if allocation fails the handle stays null for the
  // rest of the process and every later call reports the failure again, with no retry.
  static SQLHENV env = [] {
    SQLHENV h = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) return SQLHENV{};
    // The ODBC version must be set on the environment before any connection handle is allocated
    // from it.
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  if (env == SQL_NULL_HENV)
    *status = Status(store::kFileSystemError, "ODBC environment unavailable");
  return env;
}

// Holds weak pointers only, so the map never keeps a connection open; an entry whose connection is
// gone stays until Shared replaces it for the same key.
std::map<std::string, std::weak_ptr<SqlConnection>>& shared_connections() {
  static std::map<std::string, std::weak_ptr<SqlConnection>> m;
  return m;
}

// On failure this gives "" so callers keep their defaults; the zero-filled buffer ends with the
// driver's terminator, so len is not needed.
std::string info_text(SQLHDBC dbc, SQLUSMALLINT what) {
  char buf[256] = {};
  SQLSMALLINT len = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc, what, buf, sizeof buf, &len))) return {};
  return std::string(buf);
}

// Calls f(key, value, begin, end) for each KEY=VALUE of an ODBC connection string, in order;
// [begin, end) is the pair's extent without its ';'. A value in braces keeps its semicolons.
// Stops early when f returns false.
template <typename F>
void each_attribute(std::string_view conn, F f) {
  // For "DRIVER=SQLite3;PWD={a;b};X" the pairs are (DRIVER, "SQLite3") and (PWD, "{a;b}"), braces
  // kept in the value; the scan then stops at "X", which has no '='.
  size_t i = 0;
  while (i < conn.size()) {
    size_t eq = conn.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string k(clip(left(conn.substr(i, eq - i))));
    size_t v = eq + 1, end;
    if (v < conn.size() && conn[v] == '{') {
      // A brace value ends at the first ';' after its '}'; with no '}', or no ';' after it, the
      // value runs to the end of the string.
      end = conn.find('}', v + 1);
      end = end == std::string_view::npos ? end : conn.find(';', end);
    } else {
      end = conn.find(';', v);
    }
    std::string_view value = conn.substr(v, end == std::string_view::npos ? end : end - v);
    if (!f(k, value, i, end == std::string_view::npos ? conn.size() : end)) return;
    if (end == std::string_view::npos) break;
    i = end + 1;
  }
}

// The value of `key` in an ODBC connection string (keys without regard to case), or nullopt.
std::optional<std::string> attribute(std::string_view conn, std::string_view key) {
  std::optional<std::string> found;
  // The first matching key wins: returning false stops the scan there.
  each_attribute(conn, [&](const std::string& k, std::string_view value, size_t, size_t) {
    if (compare_clipped_nocase(k, key) != 0) return true;
    found = std::string(value);
    return false;
  });
  return found;
}

}  // namespace

std::string reading_connection_string(std::string_view connection_string) {
  std::string conn(clip(connection_string));
  // Upper-cased so the substring tests below ignore letter case, e.g. "PostgreSQL Unicode"
  // contains "POSTGRES".
  const std::string driver = upper(attribute(conn, "DRIVER").value_or(""));
  std::vector<std::pair<const char*, const char*>> options;
  if (driver.find("SQLITE") != std::string::npos) {
    options = {{"NoCreat", "1"}, {"StepAPI", "1"}};
  } else if (driver.find("POSTGRES") != std::string::npos) {
    options = {{"UseDeclareFetch", "1"}, {"Fetch", "512"}};
  }
  for (const auto& [key, value] : options) {
    // An option already present, under any letter case, is left with the caller's value.
    if (attribute(conn, key)) continue;
    // E.g. "DRIVER=SQLite3;Database=/d.db" becomes
    // "DRIVER=SQLite3;Database=/d.db;NoCreat=1;StepAPI=1"; a string already ending in ';' gets no
    // second one.
    if (!conn.empty() && conn.back() != ';') conn += ';';
    conn += std::string(key) + "=" + value;
  }
  return conn;
}

// Each kept pair is copied from its own text, so brace values stay whole; e.g. "Uid=u;Pwd={x;y}"
// gives "Uid=u".
std::string connection_for_people(std::string_view connection_string) {
  std::string_view conn = clip(connection_string);
  std::string out;
  each_attribute(conn, [&](const std::string& k, std::string_view, size_t begin, size_t end) {
    if (compare_clipped_nocase(k, "PWD") == 0 || compare_clipped_nocase(k, "PASSWORD") == 0)
      return true;
    if (!out.empty()) out += ';';
    out += clip(left(conn.substr(begin, end - begin)));
    return true;
  });
  return out;
}

// Only the first diagnostic record is read. The SqlDiag is reset first so fields of an earlier
// failure never remain; without a record the message is `what` plus " failed" and sqlstate stays
// empty, while the Status text shows HY000 in its place, e.g. "[HY000] SQLDriverConnect failed".
Status odbc_failure(short handle_type, void* handle, const char* what, SqlDiag* diag) {
  *diag = SqlDiag();
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR msg[1024] = {};
  SQLSMALLINT len = 0;
  if (handle != nullptr &&
      SQL_SUCCEEDED(SQLGetDiagRec(handle_type, handle, 1, state, &native, msg, sizeof msg, &len))) {
    diag->sqlstate = reinterpret_cast<char*>(state);
    diag->native = native;
    diag->message = reinterpret_cast<char*>(msg);
  } else {
    diag->message = std::string(what) + " failed";
  }
  std::string text =
      "[" + (diag->sqlstate.empty() ? std::string("HY000") : diag->sqlstate) + "] " + diag->message;
  return Status(store::kFileSystemError, std::move(text));
}

Result<std::shared_ptr<SqlConnection>> SqlConnection::Connect(std::string_view connection_string) {
  std::string conn(clip(connection_string));
  if (conn.empty()) {
    return Status(store::kFileSystemError, "[08001] no connection string");
  }
  Status st;
  SQLHENV env = environment(&st);
  if (!st.ok()) return st;

  // The object exists before connecting so the failure paths have a diag_ to fill; on failure only
  // the Status is returned and the object is dropped.
  std::shared_ptr<SqlConnection> c(new SqlConnection());
  c->conn_str_ = conn;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    return odbc_failure(SQL_HANDLE_ENV, env, "SQLAllocHandle", &c->diag_);
  }
  c->dbc_ = dbc;
  SQLCHAR out[1024];
  SQLSMALLINT out_len = 0;
  SQLRETURN rc =
      SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(conn.c_str())),
                       SQL_NTS, out, sizeof out, &out_len, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    Status s = odbc_failure(SQL_HANDLE_DBC, dbc, "SQLDriverConnect", &c->diag_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    // Cleared after freeing so the destructor does not disconnect or free the handle a second
    // time.
    c->dbc_ = nullptr;
    return s;
  }
  c->dbms_ = info_text(dbc, SQL_DBMS_NAME);
  std::string q = info_text(dbc, SQL_IDENTIFIER_QUOTE_CHAR);
  // A driver that cannot quote identifiers answers with a blank; then, as with any answer that is
  // not one character, the default double quote stays.
  if (q.size() == 1 && q != " ") c->quote_ = q;
  std::string up = upper(c->dbms_);
  // The dialect comes from the DBMS name the driver reports, not from DRIVER in the string; a name
  // with neither word leaves Generic.
  if (up.find("SQLITE") != std::string::npos) {
    c->dialect_ = SqlDialect::SQLite;
  } else if (up.find("POSTGRES") != std::string::npos) {
    c->dialect_ = SqlDialect::PostgreSQL;
  }
  return c;
}

Result<std::shared_ptr<SqlConnection>> SqlConnection::Shared(std::string_view connection_string) {
  // Keying on the string with options added lets "DRIVER=SQLite3;Database=a" and the same string
  // already ending ";NoCreat=1;StepAPI=1" share one connection; any other difference, even letter
  // case or inner spacing, opens another.
  std::string key = reading_connection_string(connection_string);
  auto& m = shared_connections();
  auto it = m.find(key);
  if (it != m.end()) {
    if (auto live = it->second.lock()) return live;
  }
  // Connect takes its string as given, so the key is passed to open the connection with the
  // reading options.
  auto c = Connect(key);
  if (!c.ok()) return c.status();
  m[key] = *c;
  return c;
}

SqlConnection::~SqlConnection() {
  if (dbc_ != nullptr) {
    // Disconnect comes first because ODBC does not free a connection handle that is still
    // connected.
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }
}

Result<SqlRows> SqlConnection::Query(std::string_view statement, std::span<const Value> params) {
  // The statement is local, so its diagnostics are copied into diag_ before it is destroyed.
  SqlStatement stmt(this);
  Status s = stmt.Execute(statement, params);
  if (!s.ok()) {
    diag_ = stmt.diag();
    return s;
  }
  SqlRows rows;
  rows.columns = stmt.column_names();
  while (stmt.Fetch()) {
    std::vector<std::optional<std::string>> row;
    row.reserve(static_cast<size_t>(stmt.column_count()));
    for (int i = 0; i < stmt.column_count(); ++i) row.push_back(stmt.value(i));
    rows.rows.push_back(std::move(row));
  }
  // Fetch returns false both at the end and on a failure; only the status tells them apart.
  if (!stmt.status().ok()) {
    diag_ = stmt.diag();
    return stmt.status();
  }
  return rows;
}

Status SqlConnection::Execute(std::string_view statement, std::span<const Value> params) {
  SqlStatement stmt(this);
  Status s = stmt.Execute(statement, params);
  if (!s.ok()) diag_ = stmt.diag();
  return s;
}

Status SqlConnection::Begin() {
  // ODBC has no begin call: with auto-commit off, the next statement opens the transaction.
  SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(rc)) return odbc_failure(SQL_HANDLE_DBC, dbc_, "Begin", &diag_);
  return Status();
}

Status SqlConnection::EndTransaction(bool commit) {
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK);
  Status s;
  if (!SQL_SUCCEEDED(rc)) s = odbc_failure(SQL_HANDLE_DBC, dbc_, "SQLEndTran", &diag_);
  // Auto-commit is switched back on even when ending failed, so the connection leaves manual mode
  // either way; the Status still reports the failure.
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  return s;
}

Status SqlConnection::Commit() { return EndTransaction(true); }
Status SqlConnection::Rollback() { return EndTransaction(false); }

// E.g. with the double quote, a"b becomes "a""b"; each character is compared with the whole quote
// string, which holds one character.
std::string SqlConnection::QuoteIdentifier(std::string_view name) const {
  std::string out = quote_;
  for (char ch : name) {
    out += ch;
    if (std::string(1, ch) == quote_) out += ch;  // a quote inside is doubled
  }
  out += quote_;
  return out;
}

// E.g. name becomes "name COLLATE NOCASE" on SQLite and "UPPER(name)" elsewhere, where the
// compared values must be upper-cased too, as SqlTable::KeyValue does.
std::string SqlConnection::NoCase(std::string_view expr) const {
  if (dialect_ == SqlDialect::SQLite) return std::string(expr) + " COLLATE NOCASE";
  return "UPPER(" + std::string(expr) + ")";
}

std::string SqlConnection::Limit(int n) const { return " LIMIT " + std::to_string(n); }

}  // namespace tdx::sql
