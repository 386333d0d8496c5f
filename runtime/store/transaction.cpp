#include "runtime/store/transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/store/errors.h"

namespace tdx::store {

// The first file's connection carries the others as attached databases. Attachments outlive
// the transaction: the next transaction over the same files finds them attached, with their page
// caches still warm (SQLite keeps a cache across transactions while no other connection changes
// the file, and drops it when one does). Between transactions an attachment holds no lock; each
// file's own operations go through its own connection. A file leaves its host when it closes,
// when it joins another file's transaction, or when its host needs the place for another file.
class TransactionImpl {
 public:
  static Status begin(std::chrono::milliseconds wait, std::span<KeyedFile* const> files);
  static Status end(bool commit);
  static bool active() { return !files_.empty(); }

 private:
  static Status attach(KeyedFile* host, KeyedFile* guest);
  static void restore();
  static thread_local std::vector<KeyedFile*> files_;
};

thread_local std::vector<KeyedFile*> TransactionImpl::files_;

void TransactionImpl::restore() {
  if (files_.empty()) return;
  KeyedFile* owner = files_[0];
  for (size_t i = 1; i < files_.size(); ++i) files_[i]->set_route(files_[i]->db_, "main");
  for (KeyedFile* f : files_) f->in_transaction_ = false;
  sqlite3_busy_timeout(owner->db_, owner->lock_wait_ms_);
  files_.clear();
}

Status TransactionImpl::attach(KeyedFile* host, KeyedFile* guest) {
  if (guest->host_ == host) return Status::Ok();
  guest->detach_from_host();
  std::string schema;
  for (int n = 1; schema.empty(); ++n) {
    std::string name = "t" + std::to_string(n);
    bool taken = std::find(host->stuck_schemas_.begin(), host->stuck_schemas_.end(), name) !=
                 host->stuck_schemas_.end();
    for (KeyedFile* g : host->guests_) taken = taken || g->host_schema_ == name;
    if (!taken) schema = name;
  }
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(host->db_, ("ATTACH ? AS " + schema).c_str(), -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, guest->name().c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return guest->sql_error(rc, "attach");
  guest->apply_settings(host->db_, schema);
  guest->host_ = host;
  guest->host_schema_ = schema;
  host->guests_.push_back(guest);
  return Status::Ok();
}

Status TransactionImpl::begin(std::chrono::milliseconds wait, std::span<KeyedFile* const> list) {
  if (active()) return fail(make_error(kTransactionActive, "a transaction is active"));
  std::vector<KeyedFile*> files;
  for (KeyedFile* f : list) {
    if (!f || !f->is_open()) return fail(make_error(kFileNotOpen, f ? f->name() : "null"));
    bool seen = false;
    for (KeyedFile* g : files) seen = seen || g == f;
    if (!seen) files.push_back(f);
  }
  if (files.empty()) return fail(make_error(kTransactionActive, "no files"));
  if (files.size() > kMaxTransactionFiles)
    return fail(make_error(kTransactionFailed, "more than 10 files in one transaction"));
  KeyedFile* owner = files[0];
  // The owner's connection carries this transaction's files only: older guests make room.
  std::vector<KeyedFile*> others(owner->guests_);
  for (KeyedFile* g : others)
    if (std::find(files.begin() + 1, files.end(), g) == files.end()) g->detach_from_host();
  for (size_t i = 1; i < files.size(); ++i) {
    Status s = attach(owner, files[i]);
    if (!s.ok()) return s;
  }
  files_ = files;
  for (size_t i = 1; i < files.size(); ++i) files[i]->set_route(owner->db_, files[i]->host_schema_);
  for (KeyedFile* f : files) {
    f->in_transaction_ = true;
    f->ahead_.clear();
  }
  sqlite3_busy_timeout(owner->db_, static_cast<int>(wait.count()));
  // IMMEDIATE takes the write lock of every attached file now, so a transaction that begins
  // holds its files until it ends.
  int rc = sqlite3_exec(owner->db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(owner->db_, owner->lock_wait_ms_);
  if (rc != SQLITE_OK) {
    Status s = owner->sql_error(rc, "begin transaction");
    restore();
    return s;
  }
  return Status::Ok();
}

Status TransactionImpl::end(bool commit) {
  if (!active()) {
    if (!commit) return Status::Ok();
    return fail(make_error(kTransactionActive, "commit without a transaction"));
  }
  KeyedFile* owner = files_[0];
  // Statements must be finished before the transaction can end; the guests' statements belong
  // to the owner's connection and go with their route.
  for (KeyedFile* f : files_) f->drop_statements();
  Status s;
  if (commit) {
    int rc = sqlite3_exec(owner->db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      s = owner->sql_error(rc, "commit");
      s = fail(make_error(kTransactionFailed, s.text()));
      sqlite3_exec(owner->db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } else if (!sqlite3_get_autocommit(owner->db_)) {
    int rc = sqlite3_exec(owner->db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
      s = fail(make_error(kTransactionFailed, owner->sql_error(rc, "rollback").text()));
  }
  restore();
  return s;
}

Status logout(std::chrono::milliseconds wait, std::span<KeyedFile* const> files) {
  return TransactionImpl::begin(wait, files);
}
Status commit() { return TransactionImpl::end(true); }
Status rollback() { return TransactionImpl::end(false); }
bool transaction_active() { return TransactionImpl::active(); }

}  // namespace tdx::store
