// SqlTable: one back-office table read through a SqlConnection into a record buffer, the way
// the runtime's SQL file driver maps a table onto a record.
//
// Open(connection string) connects (sharing one connection per string) and checks that the
// table exists and has every declared column; it does not open otherwise, which is how a
// program tells two layouts of one table apart. Columns are matched by name without regard to
// letter case, so a table created with unquoted names works on SQLite and on PostgreSQL alike.
//
// Reading:
//   - Set() then Next(): every row in the database's own order (no ORDER BY).
//   - SetKey(key) then Next() or Previous(): rows in the key's order starting at the key values
//     now in the record buffer: Next() from the first row >= them upwards, Previous() from the
//     last row <= them downwards. Values go to the database as bound parameters; rows come in
//     small batches, each one index seek (equal leading columns, a range on the next), so a
//     lookup that reads one or two rows never drags the rest of the table across.
//     SetKey(key, equal) keeps the reads among the rows whose first `equal` key columns equal
//     (as the key compares them) those in the record buffer: past them Next() and Previous()
//     end as at the end of the table, without asking the database for the rows beyond.
//     Key columns are expected to hold no NULLs (a NULL never compares equal or in range).
//   - SetKeys(key, equal, positions, slots, forward) then Next(): the rows of several positions
//     in one statement. A position gives the values of the key's first `equal` columns; for each
//     position in turn come the rows whose first `equal` key columns equal them (as the key
//     compares them), in the key's order forwards or backwards over the remaining columns, the
//     rows a SetKey(key, equal) read from that position to the end would give. group() is the
//     index of the position the row just read belongs to. The statement has room for `slots`
//     positions and is prepared once for that number (fewer positions are padded and their
//     rows skipped), so a caller reading many positions in blocks sends one prepared statement
//     per block instead of one per position.
//   - Execute(statement, params): the caller's own statement with `?` markers bound to params;
//     Next() reads its rows into the record. Result columns are matched to declared columns by
//     name; declared columns the result lacks are cleared.
// A read that finds a row fills every declared field; at the end it returns the store's
// "Record not available" (33) and leaves the record as it was.
//
// Field values: text arrives as UTF-8 and is stored as Windows-1252 (a character without a
// Windows-1252 form becomes '?'), truncated or padded to its field; NULL reads as blanks or
// zero; numbers that do not fit their field (or are no numbers) read as zero, and unfit() lists
// the columns of the row just read where that happened, so a caller can say so.
//
// Columns read: every declared column, or only those named by Select() (the others stay blank
// or zero); Open() checks every declared column either way. Each distinct statement text is
// prepared once and kept for the table's life, so repeated keyed reads only bind and execute.
//
// Errors: a connection that fails gives the driver's "[SQLSTATE] message" with the store's
// file-system error (90); a table that cannot be read is "File not found" (2); a declared
// column that the table lacks is "Invalid file" (36). The driver's part stays in diag().
//
// Each column lands in a VarRef: by default in the table's own record buffer (record()), or in
// a caller's variable after Bind(). Bound variables must outlive the table's reads.
// Not copyable. Tables of one connection string share a connection: they may be used from
// several threads only one thread at a time.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/base/value.h"
#include "runtime/sql/connection.h"
#include "runtime/sql/statement.h"
#include "runtime/sql/table_decl.h"

namespace tdx::sql {

class SqlTable {
 public:
  explicit SqlTable(std::shared_ptr<const SqlTableDecl> decl);
  ~SqlTable();
  SqlTable(const SqlTable&) = delete;
  SqlTable& operator=(const SqlTable&) = delete;

  const SqlTableDecl& decl() const { return *decl_; }
  std::shared_ptr<const SqlTableDecl> decl_ptr() const { return decl_; }

  Status Open(std::string_view connection_string);
  // Opens this table over `other`'s connection with the columns `other` found and selected (the
  // database is not asked again): a second reader of the same table with its own statements and
  // record buffer, for another thread. REQUIRES: other.is_open(), the same declaration.
  Status OpenLike(const SqlTable& other);
  void Close();
  bool is_open() const { return conn_ != nullptr; }
  SqlConnection* connection() const { return conn_.get(); }

  // The record buffer (decl().record_size bytes) and its fields.
  unsigned char* record() { return record_.data(); }
  // The variable column `i` lands in (the buffer's field unless bound elsewhere).
  VarRef field(int i) const { return targets_[static_cast<size_t>(i)]; }
  // By label ("ITM_CODE" or "PRC1:ITM_CODE"); an invalid VarRef when there is no such column.
  VarRef field(std::string_view label) const;
  // Lets column `i` land in the caller's variable instead of the buffer. The VarRef's type
  // should match the declared one (conversions follow VarRef::set otherwise).
  Status Bind(int i, VarRef target);
  Status Bind(std::string_view label, VarRef target);
  // Blanks and zeros into every field (the runtime's CLEAR of the record).
  void Clear();
  // Reads only these columns (labels) from now on, together with every key's columns. An
  // unknown label is an error and changes nothing. REQUIRES: is_open().
  Status Select(std::span<const std::string_view> labels);
  // Declared columns of the row just read whose value did not fit its field (read as zero).
  const std::vector<int>& unfit() const { return unfit_; }
  // Puts a row that a table opened with OpenLike read (its record buffer's bytes and its
  // unfit()) into this table, as if this table had read it. REQUIRES: no column bound
  // elsewhere.
  void LoadRow(const unsigned char* record, const std::vector<int>& unfit);

  Status Set();
  // `equal`: leading key columns held to the buffer's values; fewer than the key has.
  Status SetKey(std::string_view key, int equal = 0);
  // REQUIRES: 1 <= equal <= the key's columns, 1 <= positions.size() <= slots, each position
  // holding `equal` values.
  Status SetKeys(std::string_view key, int equal, std::span<const std::vector<Value>> positions,
                 int slots, bool forward);
  // The position (index into SetKeys' positions) of the row just read by a SetKeys read.
  int group() const { return group_; }
  Status Next();
  Status Previous();
  Status Execute(std::string_view statement, std::span<const Value> params = {});

  const SqlDiag& diag() const { return diag_; }

 private:
  enum class Mode { None, Table, Keyed, Statement, Groups };
  Status Read(bool forward);
  Status QueryBatch(bool forward, bool grow);
  void StoreRow(const std::vector<int>& map);
  // Key `k`'s order (its columns, then the primary key's as tie-breakers) into order_.
  void KeyOrder(int k);
  // Column `col` as key `k` compares it in SQL, and a value as bound against that expression.
  std::string KeyExpr(const SqlKeyDecl& kd, int col) const;
  Value KeyValue(const SqlKeyDecl& kd, int col, Value v) const;
  // The statement prepared for `text` (made on first use).
  SqlStatement& Prepared(const std::string& text);
  void BuildSelectList();
  void RememberPosition();
  void MapResult();
  Status NotOpen() const;

  std::shared_ptr<const SqlTableDecl> decl_;
  std::vector<unsigned char> record_;
  std::vector<VarRef> targets_;
  std::shared_ptr<SqlConnection> conn_;
  SqlStatement* stmt_ = nullptr;  // the statement of the current read, one of statements_
  std::map<std::string, std::unique_ptr<SqlStatement>> statements_;  // by text
  std::vector<std::string> actual_names_;  // each declared column as the database spells it
  std::vector<bool> selected_;             // declared columns read by Set() and keyed reads
  std::vector<int> select_map_;            // declared column -> its place in select_list_
  std::string select_list_;
  std::vector<int> unfit_;
  std::vector<int> result_map_;  // declared column -> result column, -1 when absent
  std::map<const SqlStatement*, std::vector<int>> result_maps_;  // Execute()'s, by statement
  Mode mode_ = Mode::None;

  // Keyed reading.
  int key_ = -1;
  std::vector<int> order_;          // key components, then primary key components as tie-breakers
  std::vector<Value> position_;     // values of order_ where the next batch starts
  bool position_inclusive_ = true;  // the next batch starts at (true) or after (false) position_
  bool batch_forward_ = true;
  bool batch_open_ = false;
  int batch_rows_ = 0;
  int batch_limit_ = 0;
  int level_ = 0;  // order columns the open batch's condition uses
  int equal_ = 0;  // leading order columns the reads keep equal to the start position

  // SetKeys reading.
  int groups_ = 0;  // positions given; rows of the padding beyond them are skipped
  int group_ = -1;
  SqlDiag diag_;
};

}  // namespace tdx::sql
