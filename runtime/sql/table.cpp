#include "runtime/sql/table.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/decimal/decimal.h"
#include "runtime/store/errors.h"
#include "runtime/text/cp1252.h"
#include "runtime/text/str.h"

namespace tdx::sql {
namespace {

constexpr int kFirstBatch = 8;
constexpr int kMaxBatch = 512;
constexpr size_t kMaxStatements = 32;

bool is_text_type(FieldType t) { return t == FieldType::String || t == FieldType::CString; }

bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A number as the database wrote it ("12", "12.5", "1.25e-05", " 7 "); nullopt when it is none.
std::optional<Decimal> parse_number(const std::string& text, int places) {
  auto d = Decimal::Parse(text);
  if (d.ok()) return *d;
  const char* s = text.c_str();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != 0) return std::nullopt;
  return Decimal::FromDouble(v, places > 10 ? places : 10);
}

// The value a column's database text gives its field; nullopt for a number column whose text
// is no number.
std::optional<Value> column_value(const SqlColumnDecl& c, const std::string& text) {
  if (is_text_type(c.type)) return Value(utf8_to_cp1252(text));
  auto n = parse_number(text, c.places);
  if (!n) return std::nullopt;
  if (c.type == FieldType::Real) return Value(n->to_double());
  return Value(*n);
}

}  // namespace

SqlTable::SqlTable(std::shared_ptr<const SqlTableDecl> decl)
    : decl_(std::move(decl)), record_(decl_->record_size, 0) {
  for (const SqlColumnDecl& c : decl_->columns) {
    unsigned char* p = record_.data() + c.offset;
    VarRef v{c.type, p, c.size, c.digits, c.places};
    targets_.push_back(v);
  }
  Clear();
}

SqlTable::~SqlTable() { Close(); }

void SqlTable::Close() {
  stmt_ = nullptr;
  statements_.clear();
  result_maps_.clear();
  conn_.reset();
  mode_ = Mode::None;
  batch_open_ = false;
}

Status SqlTable::NotOpen() const {
  return Status(store::kFileNotOpen, std::string("File not open: ") + decl_->label);
}

VarRef SqlTable::field(std::string_view label) const {
  int i = decl_->find_column(label);
  return i < 0 ? VarRef() : targets_[static_cast<size_t>(i)];
}

Status SqlTable::Bind(int i, VarRef target) {
  if (i < 0 || static_cast<size_t>(i) >= targets_.size() || !target.valid()) {
    return Status(store::kInvalidDeclaration, "Invalid file declaration: bad binding");
  }
  targets_[static_cast<size_t>(i)] = target;
  return Status();
}

Status SqlTable::Bind(std::string_view label, VarRef target) {
  int i = decl_->find_column(label);
  if (i < 0) {
    return Status(store::kInvalidDeclaration,
                  "Invalid file declaration: no column " + std::string(label));
  }
  return Bind(i, target);
}

void SqlTable::Clear() {
  for (const VarRef& v : targets_) v.clear();
}

Status SqlTable::Open(std::string_view connection_string) {
  Close();
  auto conn = SqlConnection::Shared(connection_string);
  if (!conn.ok()) {
    diag_ = SqlDiag{"", 0, conn.status().text()};
    return conn.status();
  }
  auto stmt = std::make_unique<SqlStatement>(conn->get());
  Status probe = stmt->Execute("SELECT * FROM " + decl_->table + " WHERE 1=0");
  if (!probe.ok()) {
    diag_ = stmt->diag();
    return Status(store::kFileNotFound,
                  "File not found: table " + decl_->table + " " + probe.text());
  }
  const std::vector<std::string>& have = stmt->column_names();
  actual_names_.clear();
  std::string missing;
  for (const SqlColumnDecl& c : decl_->columns) {
    std::string found;
    for (const std::string& h : have) {
      if (compare_clipped_nocase(h, c.column) == 0) {
        found = h;
        break;
      }
    }
    if (found.empty()) missing += (missing.empty() ? "" : ", ") + c.column;
    actual_names_.push_back(found);
  }
  stmt->CloseCursor();
  stmt.reset();
  if (!missing.empty()) {
    return Status(store::kInvalidFile,
                  "Invalid file: table " + decl_->table + " has no column " + missing);
  }
  conn_ = std::move(*conn);
  selected_.assign(decl_->columns.size(), true);
  BuildSelectList();
  mode_ = Mode::None;
  return Status();
}

Status SqlTable::OpenLike(const SqlTable& other) {
  Close();
  if (!other.is_open()) return other.NotOpen();
  conn_ = other.conn_;
  actual_names_ = other.actual_names_;
  selected_ = other.selected_;
  BuildSelectList();
  mode_ = Mode::None;
  return Status();
}

void SqlTable::LoadRow(const unsigned char* record, const std::vector<int>& unfit) {
  std::copy(record, record + record_.size(), record_.begin());
  unfit_ = unfit;
}

void SqlTable::BuildSelectList() {
  select_list_.clear();
  select_map_.assign(decl_->columns.size(), -1);
  int n = 0;
  for (size_t i = 0; i < decl_->columns.size(); ++i) {
    if (!selected_[i]) continue;
    if (!select_list_.empty()) select_list_ += ", ";
    select_list_ += conn_->QuoteIdentifier(actual_names_[i]);
    select_map_[i] = n++;
  }
}

Status SqlTable::Select(std::span<const std::string_view> labels) {
  if (!is_open()) return NotOpen();
  std::vector<bool> want(decl_->columns.size(), false);
  for (std::string_view l : labels) {
    int i = decl_->find_column(l);
    if (i < 0) {
      return Status(store::kInvalidDeclaration,
                    "Invalid file declaration: no column " + std::string(l));
    }
    want[static_cast<size_t>(i)] = true;
  }
  for (const SqlKeyDecl& k : decl_->keys)
    for (int c : k.components) want[static_cast<size_t>(c)] = true;
  if (stmt_ != nullptr) stmt_->CloseCursor();
  stmt_ = nullptr;
  batch_open_ = false;
  mode_ = Mode::None;
  selected_ = std::move(want);
  BuildSelectList();
  return Status();
}

SqlStatement& SqlTable::Prepared(const std::string& text) {
  // A caller that writes values into its statement texts would make a new text each time:
  // start over rather than keep them all.
  if (statements_.size() >= kMaxStatements && statements_.count(text) == 0) {
    if (stmt_ != nullptr) stmt_->CloseCursor();
    stmt_ = nullptr;
    statements_.clear();
  }
  std::unique_ptr<SqlStatement>& st = statements_[text];
  if (!st) st = std::make_unique<SqlStatement>(conn_.get());
  if (stmt_ != nullptr && stmt_ != st.get()) stmt_->CloseCursor();
  stmt_ = st.get();
  return *st;
}

void SqlTable::StoreRow(const std::vector<int>& map) {
  unfit_.clear();
  for (size_t i = 0; i < decl_->columns.size(); ++i) {
    const VarRef& target = targets_[i];
    int r = map[i];
    if (r < 0 || stmt_->is_null(r)) {
      target.clear();
      continue;
    }
    const std::string& text = stmt_->text(r);
    const SqlColumnDecl& c = decl_->columns[i];
    // Text into a text field goes straight in (as VarRef::set would put it): plain ASCII, the
    // common case, needs no conversion and no copy.
    if (is_text_type(c.type) &&
        (target.type == FieldType::String || target.type == FieldType::CString)) {
      std::string cp;
      std::string_view stored = text;
      if (!is_ascii(text)) stored = cp = utf8_to_cp1252(text);
      char* dst = static_cast<char*>(target.ptr);
      if (target.type == FieldType::String)
        assign_padded(dst, target.size, stored);
      else
        assign_cstring(dst, target.size, stored);
      continue;
    }
    std::optional<Value> value = column_value(c, text);
    if (!value || !target.set(*value).ok()) {
      target.clear();
      if (value || !clip(text).empty()) unfit_.push_back(static_cast<int>(i));
    }
  }
}

Status SqlTable::Set() {
  if (!is_open()) return NotOpen();
  batch_open_ = false;
  const std::string text = "SELECT " + select_list_ + " FROM " + decl_->table;
  Status s = Prepared(text).Execute(text);
  if (!s.ok()) {
    diag_ = stmt_->diag();
    mode_ = Mode::None;
    return s;
  }
  result_map_ = select_map_;
  mode_ = Mode::Table;
  return Status();
}

void SqlTable::KeyOrder(int k) {
  key_ = k;
  const SqlKeyDecl& kd = decl_->keys[static_cast<size_t>(k)];
  order_ = kd.components;
  int pk = decl_->primary_key();
  if (!kd.unique() && pk >= 0) {
    for (int c : decl_->keys[static_cast<size_t>(pk)].components) {
      bool have = false;
      for (int o : order_) have = have || o == c;
      if (!have) order_.push_back(c);
    }
  }
}

std::string SqlTable::KeyExpr(const SqlKeyDecl& kd, int col) const {
  const SqlColumnDecl& cd = decl_->columns[static_cast<size_t>(col)];
  std::string e = conn_->QuoteIdentifier(actual_names_[static_cast<size_t>(col)]);
  return kd.nocase() && is_text_type(cd.type) ? conn_->NoCase(e) : e;
}

Value SqlTable::KeyValue(const SqlKeyDecl& kd, int col, Value v) const {
  // SQLite compares with the NOCASE collation; elsewhere both sides are upper-cased.
  const SqlColumnDecl& cd = decl_->columns[static_cast<size_t>(col)];
  if (kd.nocase() && is_text_type(cd.type) && conn_->dialect() != SqlDialect::SQLite) {
    return Value(upper(v.text()));
  }
  return v;
}

Status SqlTable::SetKey(std::string_view key, int equal) {
  if (!is_open()) return NotOpen();
  int k = decl_->find_key(key);
  if (k < 0) {
    return Status(store::kInvalidDeclaration,
                  "Invalid file declaration: " + decl_->label + " has no key " + std::string(key));
  }
  if (stmt_ != nullptr) stmt_->CloseCursor();
  KeyOrder(k);
  const SqlKeyDecl& kd = decl_->keys[static_cast<size_t>(k)];
  position_.clear();
  for (int c : kd.components) position_.push_back(targets_[static_cast<size_t>(c)].get());
  position_inclusive_ = true;
  equal_ = std::clamp(equal, 0, static_cast<int>(kd.components.size()) - 1);
  batch_open_ = false;
  result_map_ = select_map_;
  mode_ = Mode::Keyed;
  return Status();
}

// The positions as a table of values joined to the table on the held columns: for each
// position one index seek. The order keeps the slots apart and each slot's rows in the key's
// order. Slots beyond the positions given repeat the last position and their rows are skipped
// when read. (A UNION ALL of one select per position does the same, but SQLite merges its
// parts one into the next, which cost more than the seeks.)
Status SqlTable::SetKeys(std::string_view key, int equal,
                         std::span<const std::vector<Value>> positions, int slots, bool forward) {
  if (!is_open()) return NotOpen();
  int k = decl_->find_key(key);
  if (k < 0) {
    return Status(store::kInvalidDeclaration,
                  "Invalid file declaration: " + decl_->label + " has no key " + std::string(key));
  }
  const SqlKeyDecl& kd = decl_->keys[static_cast<size_t>(k)];
  const int columns = static_cast<int>(kd.components.size());
  if (equal < 1 || equal > columns || positions.empty() ||
      positions.size() > static_cast<size_t>(slots)) {
    return Status(store::kInvalidDeclaration, "Invalid file declaration: bad key positions");
  }
  for (const std::vector<Value>& p : positions) {
    if (p.size() != static_cast<size_t>(equal)) {
      return Status(store::kInvalidDeclaration, "Invalid file declaration: bad key positions");
    }
  }
  if (stmt_ != nullptr) stmt_->CloseCursor();
  batch_open_ = false;
  KeyOrder(k);
  SqlConnection& c = *conn_;
  std::string text = "WITH tdx_positions(tdx_slot";
  for (int i = 0; i < equal; ++i) text += ", tdx_k" + std::to_string(i);
  text += ") AS (VALUES ";
  for (int g = 0; g < slots; ++g) {
    text += (g ? ", (" : "(") + std::to_string(g);
    for (int i = 0; i < equal; ++i) text += ", ?";
    text += ")";
  }
  text += ") SELECT tdx_slot, " + select_list_ + " FROM tdx_positions JOIN " + decl_->table;
  for (int i = 0; i < equal; ++i) {
    text += (i ? " AND " : " ON ") + KeyExpr(kd, order_[static_cast<size_t>(i)]) + " = tdx_k" +
            std::to_string(i);
  }
  // Like a keyed read's range, the order's other columns never match a NULL.
  for (size_t i = static_cast<size_t>(equal); i < order_.size(); ++i) {
    text +=
        " AND " + c.QuoteIdentifier(actual_names_[static_cast<size_t>(order_[i])]) + " IS NOT NULL";
  }
  text += " ORDER BY tdx_slot";
  for (size_t i = static_cast<size_t>(equal); i < order_.size(); ++i) {
    text += ", " + KeyExpr(kd, order_[i]) + (forward ? " ASC" : " DESC");
  }
  std::vector<Value> bound;
  bound.reserve(static_cast<size_t>(slots * equal));
  for (int g = 0; g < slots; ++g) {
    const std::vector<Value>& p = positions[std::min(static_cast<size_t>(g), positions.size() - 1)];
    for (int i = 0; i < equal; ++i) {
      bound.push_back(KeyValue(kd, order_[static_cast<size_t>(i)], p[static_cast<size_t>(i)]));
    }
  }
  Status s = Prepared(text).Execute(text, bound);
  if (!s.ok()) {
    diag_ = stmt_->diag();
    mode_ = Mode::None;
    return s;
  }
  result_map_ = select_map_;
  for (int& r : result_map_)
    if (r >= 0) ++r;  // after the slot column
  groups_ = static_cast<int>(positions.size());
  group_ = -1;
  mode_ = Mode::Groups;
  return Status();
}

// One batch of the key order from position_, at the current level. Level L asks for the rows
// whose first L-1 order columns equal the position's and whose L-th lies beyond it (or at it,
// for the deepest level of an inclusive position). Walking the levels from the deepest up gives
// the whole order from the position onwards, and each level is one index seek on any database.
Status SqlTable::QueryBatch(bool forward, bool grow) {
  const SqlKeyDecl& kd = decl_->keys[static_cast<size_t>(key_)];
  SqlConnection& c = *conn_;
  std::vector<std::string> exprs;
  for (int col : order_) exprs.push_back(KeyExpr(kd, col));
  std::string where;
  std::vector<Value> bound;
  for (size_t i = 0; i < static_cast<size_t>(level_); ++i) {
    Value v = KeyValue(kd, order_[i], position_[i]);
    bool last = i + 1 == static_cast<size_t>(level_);
    bool inclusive = last && position_inclusive_ && level_ == static_cast<int>(position_.size());
    std::string op = !last ? "=" : forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
    where += (i ? " AND " : " WHERE ") + exprs[i] + " " + op + " ?";
    bound.push_back(std::move(v));
  }
  std::string order;
  for (size_t i = level_ > 0 ? static_cast<size_t>(level_ - 1) : 0; i < exprs.size(); ++i) {
    order += (order.empty() ? "" : ", ") + exprs[i] + (forward ? " ASC" : " DESC");
  }
  batch_limit_ = grow ? std::min(batch_limit_ * 2, kMaxBatch) : kFirstBatch;
  std::string text = "SELECT " + select_list_ + " FROM " + decl_->table + where + " ORDER BY " +
                     order + c.Limit(batch_limit_);
  Status s = Prepared(text).Execute(text, bound);
  if (!s.ok()) {
    diag_ = stmt_->diag();
    batch_open_ = false;
    return s;
  }
  batch_open_ = true;
  batch_forward_ = forward;
  batch_rows_ = 0;
  return Status();
}

Status SqlTable::Read(bool forward) {
  if (!is_open()) return NotOpen();
  switch (mode_) {
    case Mode::None:
      return Status(store::kRecordNotAvailable, "Record not available: no read started");
    case Mode::Table:
    case Mode::Statement:
    case Mode::Groups:
      if (!forward) {
        return Status(store::kRecordNotAvailable,
                      "Record not available: previous needs a key order");
      }
      while (stmt_->Fetch()) {
        if (mode_ == Mode::Groups) {
          int group = stmt_->is_null(0) ? -1 : std::atoi(stmt_->text(0).c_str());
          if (group < 0 || group >= groups_) continue;  // the padding
          group_ = group;
        }
        StoreRow(result_map_);
        return Status();
      }
      if (!stmt_->status().ok()) {
        diag_ = stmt_->diag();
        return stmt_->status();
      }
      return Status(store::kRecordNotAvailable, "Record not available");
    case Mode::Keyed:
      break;
  }
  if (!batch_open_ || batch_forward_ != forward) {
    level_ = static_cast<int>(position_.size());
    Status s = QueryBatch(forward, false);
    if (!s.ok()) return s;
  }
  for (;;) {
    if (stmt_->Fetch()) {
      ++batch_rows_;
      StoreRow(result_map_);
      RememberPosition();
      return Status();
    }
    if (!stmt_->status().ok()) {
      diag_ = stmt_->diag();
      batch_open_ = false;
      return stmt_->status();
    }
    if (batch_rows_ == batch_limit_) {
      // A full batch ran out: the next, larger one continues after the last row read.
      level_ = static_cast<int>(position_.size());
      Status s = QueryBatch(forward, true);
      if (!s.ok()) return s;
      continue;
    }
    // Every level is done, or the next would leave the rows held equal: the end of the order.
    if (level_ <= std::max(1, equal_ + 1)) break;
    --level_;
    Status s = QueryBatch(forward, false);
    if (!s.ok()) return s;
  }
  return Status(store::kRecordNotAvailable, "Record not available");
}

// The order values of the row just read, as the database gave them, so that the next batch
// continues exactly after it.
void SqlTable::RememberPosition() {
  position_.clear();
  for (int col : order_) {
    const SqlColumnDecl& cd = decl_->columns[static_cast<size_t>(col)];
    int r = result_map_[static_cast<size_t>(col)];
    std::optional<Value> value =
        stmt_->is_null(r) ? std::nullopt : column_value(cd, stmt_->text(r));
    if (value) {
      position_.push_back(std::move(*value));
    } else {
      position_.push_back(is_text_type(cd.type) ? Value("") : Value(0));
    }
  }
  position_inclusive_ = false;
}

Status SqlTable::Next() { return Read(true); }
Status SqlTable::Previous() { return Read(false); }

void SqlTable::MapResult() {
  // A statement's result columns stay the same from one execution to the next: matched once.
  auto [known, added] = result_maps_.try_emplace(stmt_);
  if (!added) {
    result_map_ = known->second;
    return;
  }
  result_map_.assign(decl_->columns.size(), -1);
  const std::vector<std::string>& names = stmt_->column_names();
  for (size_t i = 0; i < decl_->columns.size(); ++i) {
    for (size_t r = 0; r < names.size(); ++r) {
      if (compare_clipped_nocase(names[r], decl_->columns[i].column) == 0) {
        result_map_[i] = static_cast<int>(r);
        break;
      }
    }
  }
  known->second = result_map_;
}

Status SqlTable::Execute(std::string_view statement, std::span<const Value> params) {
  if (!is_open()) return NotOpen();
  batch_open_ = false;
  const std::string text(statement);
  Status s = Prepared(text).Execute(text, params);
  if (!s.ok()) {
    diag_ = stmt_->diag();
    mode_ = Mode::None;
    return s;
  }
  MapResult();
  mode_ = Mode::Statement;
  return Status();
}

}  // namespace tdx::sql
