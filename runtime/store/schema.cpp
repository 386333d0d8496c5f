/*
 * Turns a file declaration into the SQLite statements that build and describe a store file.
 * Columns and indexes are named only from positions: memo m is column "m<m>", and component j of
 * key k is column "k<k>_<j>". create_file lists the statements in order: the meta table, the data
 * table, the key indexes, the meta rows, then the counter triggers. The counter row "records" is
 * inserted last and starts at 0. The triggers keep that row in step with the data table, and
 * read_counter yields a row only while both triggers still exist.
 */
#include "runtime/store/schema.h"

namespace tdx::store::schema {
namespace {

// String and CString components are stored as BLOB and Real as REAL; every other field type falls
// to INTEGER.
const char* column_type(FieldType t) {
  switch (t) {
    case FieldType::String:
    case FieldType::CString:
      return "BLOB";
    case FieldType::Real:
      return "REAL";
    default:
      return "INTEGER";
  }
}

// SQL string literal of a text that only this module generates (signatures): quotes doubled.
std::string literal(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    // Each quote is followed by a second one, so O'Neil becomes 'O''Neil'.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

}  // namespace

// Columns are numbered by the key's position and the component's position, so key 2 with two
// components gives "k2_0,k2_1"; a key with no components gives an empty string.
std::string key_columns(const FileDecl& d, int key) {
  std::string s;
  for (size_t j = 0; j < d.keys[key].components.size(); ++j) {
    if (j) s += ",";
    s += "k" + std::to_string(key) + "_" + std::to_string(j);
  }
  return s;
}

// Only the key's first column is tested, so an OPT key's index leaves out rows whose first
// component is NULL.
std::string opt_term(const FileDecl& d, int key) {
  if (!d.keys[key].opt()) return {};
  return "k" + std::to_string(key) + "_0 IS NOT NULL";
}

std::string create_table(const FileDecl& d, const std::string& table) {
  std::string s =
      "CREATE TABLE " + table + "(id INTEGER PRIMARY KEY, ver INTEGER NOT NULL, rec BLOB NOT NULL";
  for (size_t m = 0; m < d.memos.size(); ++m) s += ", m" + std::to_string(m) + " BLOB";
  // Each key column takes its SQL type from the declared field that the component refers to.
  for (size_t k = 0; k < d.keys.size(); ++k)
    for (size_t j = 0; j < d.keys[k].components.size(); ++j)
      s += ", k" + std::to_string(k) + "_" + std::to_string(j) + " " +
           column_type(d.fields[d.keys[k].components[j]].type);
  return s + ")";
}

std::vector<std::string> index_names(const FileDecl& d) {
  std::vector<std::string> v;
  for (size_t k = 0; k < d.keys.size(); ++k) v.push_back("ix" + std::to_string(k));
  return v;
}

std::vector<std::string> create_indexes(const FileDecl& d) {
  std::vector<std::string> v;
  for (size_t k = 0; k < d.keys.size(); ++k) {
    const KeyDecl& key = d.keys[k];
    int ki = static_cast<int>(k);
    // A DUP key carries the row id as its last column: equal values come back in the order
    // the records were added.
    std::string s = std::string("CREATE ") + (key.unique() ? "UNIQUE " : "") + "INDEX ix" +
                    std::to_string(k) + " ON data(" + key_columns(d, ki) +
                    (key.unique() ? "" : ",id") + ")";
    // A partial index, so rows without a value for an OPT key are not indexed.
    if (key.opt()) s += " WHERE " + opt_term(d, ki);
    v.push_back(std::move(s));
  }
  return v;
}

std::vector<std::string> create_file(const FileDecl& d) {
  std::vector<std::string> v;
  v.push_back("CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
  v.push_back(create_table(d, "data"));
  for (std::string& s : create_indexes(d)) v.push_back(std::move(s));
  // Every meta value goes through literal, including the declaration's label.
  v.push_back("INSERT INTO meta VALUES('format'," + literal(kFormat) + ")");
  v.push_back("INSERT INTO meta VALUES('label'," + literal(d.label) + ")");
  v.push_back("INSERT INTO meta VALUES('record'," + literal(d.record_signature()) + ")");
  v.push_back("INSERT INTO meta VALUES('keys'," + literal(d.key_signature()) + ")");
  for (std::string& s : create_counter_triggers()) v.push_back(std::move(s));
  // The counter row is inserted after the triggers exist; the data table is still empty at this
  // point, so 0 is exact.
  v.push_back("INSERT INTO meta VALUES('records','0')");
  return v;
}

std::vector<std::string> create_counter_triggers() {
  return {
      "CREATE TRIGGER IF NOT EXISTS records_add AFTER INSERT ON data BEGIN "
      "UPDATE meta SET value=CAST(value AS INTEGER)+1 WHERE name='records'; END",
      "CREATE TRIGGER IF NOT EXISTS records_del AFTER DELETE ON data BEGIN "
      "UPDATE meta SET value=CAST(value AS INTEGER)-1 WHERE name='records'; END",
  };
}

std::string read_counter(const std::string& schema) {
  const std::string q = "\"" + schema + "\".";
  // Quoting the schema lets the same query read "main" or an attached file such as "t1". The
  // counter is returned only when the trigger count is exactly 2; with either trigger gone, the
  // query returns no row.
  return "SELECT CAST(value AS INTEGER) FROM " + q +
         "meta WHERE name='records' AND (SELECT count(*) FROM " + q +
         "sqlite_schema WHERE type='trigger' AND tbl_name='data' AND name IN "
         "('records_add','records_del'))=2";
}

}  // namespace tdx::store::schema
