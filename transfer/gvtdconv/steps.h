// TransferSteps: the five steps of a transfer run, record by record, over open TransferFiles.
//
//   1 principals to brands (PrinMfr.tps, MANUF)     2 customers to distributors (CusDist.tps,
//   DISTRI) 3 items to products (ItmProd.tps, PRODUCT)      4 principal-customer relations to
//   MFRDIST 5 customer items to distributor product codes (MDPRODS)
// Each step reads its back-office table from start to end. Steps 1-3 skip what the
// cross-reference files say was transferred before and add the cross reference together with
// the catalog record; steps 4 and 5 add what is missing and count every row they can translate.
// The counter starts at 0 in step 1 and goes on through step 5; every count calls on_count.
// Between rows the steps call the between-rows hook (set_between_rows).
//
// Steps 2 to 5 read the back office on a second thread while they write the catalog (RowReader;
// step 3's ItemReader reads Items and Prices);
// steps 3 to 5 remember the principals and customers they looked up (LookupMemo): steps 1 and 2
// are the only ones that write those cross references.
//
// Brand and distributor names: a principal or customer found in its cross reference keeps the
// brand (distributor) name it was transferred under; only its back-office name (PMF:PRINAME,
// CDS:CSTNAME) follows the back office. Its catalog record is never renamed, so rewriting the
// catalog name would part the principal from its brand record and free that name for another
// principal, which would then share the record. Keeping it, every name in the cross reference
// stays the name of its own brand (the key on it is unique) and nothing lands under another's.
//
// Crash safety: each step's writes and its cross-reference lookups run inside transactions over
// the step's files, rows committed in groups (at most `rows_per_commit` rows, at most
// kCommitInterval long). A run killed anywhere leaves
// whole rows only, so running it again ends exactly as an uninterrupted run would.
//
// Failures end the run; nothing is skipped and nothing reported as converted that was not
// written. The group in progress is rolled back (the counter goes back to the rows written) and
// the step shows, then returns the error:
//   - a lock on one of the step's files that cannot be taken within `lock_wait` (checked before
//     the step reads its first row, and again for every group): message 30 with the file's
//     full name;
//   - an add of a principal's or customer's cross reference that fails for another reason than
//     a duplicate name: "Error Adding Relationship to CODE" ("ERROR");
//   - any other failed write or commit: message 14 with the error;
//   - a read error of a back-office table (a lost connection, for one): message 35 with the
//     table's name and the driver's words.
// Adds refused as duplicates stay silent as the rules say (a brand or relation already there).
//
// Values that did not fit their field (a back-office number too large for its column, a weight
// too large for the product) are stored as zero and tallied by field for rows that were written;
// unfit_values() lists them after the run.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/base/value.h"
#include "runtime/store/keyed_file.h"
#include "runtime/text/str.h"
#include "transfer/gvtdconv/files.h"
#include "transfer/gvtdconv/item_codes_ahead.h"
#include "transfer/gvtdconv/item_reader.h"
#include "transfer/gvtdconv/lookup_memo.h"
#include "transfer/gvtdconv/row_reader.h"

namespace tdx::transfer {

// A group of rows is committed when it holds kRowsPerCommit rows or has been open for
// kCommitInterval, whichever comes first: large enough that the commits' disk syncs and the
// journal's copies of the index pages cost little, short enough that another station never
// waits long for the files.
inline constexpr int kRowsPerCommit = 20000;
inline constexpr std::chrono::milliseconds kCommitInterval{1000};
// How long a group waits for another station's lock on the step's files: the file-open
// check's "Recover=10".
inline constexpr std::chrono::milliseconds kLockWait{10000};
// Step 3 reads items in blocks of this many (on a thread of its own, see ItemReader), and the
// prices of those it may transfer in one statement: one database round trip per block instead
// of one per item, memory bounded by the blocks.
inline constexpr int kItemsAhead = 256;

class TransferSteps {
 public:
  TransferSteps(TransferFiles& files, std::function<void(long)> on_count,
                int rows_per_commit = kRowsPerCommit,
                std::chrono::milliseconds lock_wait = kLockWait);

  // Steps 1 to 5 in order, up to the first that fails (whose error is returned).
  Status run();
  Status principals_to_brands();
  Status customers_to_distributors();
  Status items_to_products();
  Status relations_to_mfrdist();
  Status customer_items_to_mdprods();

  long counter() const { return counter_; }
  // Called between rows of every step, outside nothing but the group's transaction (the
  // status window serves its events there, so it repaints during a long step).
  void set_between_rows(std::function<void()> f) { between_rows_ = std::move(f); }
  // Today's day number for the price lookup (default: the clock's today).
  void set_today(int32_t day) { today_ = day; }
  // Items read ahead in step 3 (kItemsAhead; at least 1).
  void set_items_ahead(int n) { items_ahead_ = n < 1 ? 1 : n; }

  // Values stored as zero because they did not fit, by field ("PRC1:PRICE1"), with counts.
  const std::map<std::string, long>& unfit_values() const { return unfit_; }
  long unfit_total() const;

 private:
  // Groups the rows of one step into transactions over the step's files.
  class Batch {
   public:
    Batch(TransferSteps& steps, std::initializer_list<store::KeyedFile*> files);
    ~Batch();  // rolls back what is still open
    // Makes sure a transaction is open before a row reads or writes the files.
    Status begin_row();
    // Ends a row; commits when the group is full.
    Status end_row();
    // Commits what is open.
    Status finish();
    // Rolls back what is open; the counter goes back to the rows written.
    void abandon();

   private:
    TransferSteps& steps_;
    std::vector<store::KeyedFile*> files_;
    int rows_ = 0;
    bool open_ = false;
    std::chrono::steady_clock::time_point began_;
  };

  // The fields shared by PrinMfr and CusDist: code, back-office name and catalog name.
  struct Xref {
    store::KeyedFile& file;
    int by_code;
    Str<10>& code;
    Str<35>& name;
    Str<36>& catalog_name;
  };

  // Reads every row of `t` inside the groups of `batch`, calling row() for each: start() begins
  // the reading and next() reads the following row into `t` (step 3: its own read-ahead).
  template <typename Start, typename Next, typename Row>
  Status each_row(sql::SqlTable& t, Batch& batch, Start start, Next next, Row row);
  // Step 1: `t` read on the step's own thread (its rows ask the back office for more).
  template <typename Row>
  Status each_row(sql::SqlTable& t, Batch& batch, Row row) {
    return each_row(
        t, batch, [&t] { return t.Set(); }, [&t] { return t.Next(); }, row);
  }
  // Steps 2, 4 and 5: `t` read on a thread of its own (RowReader), with `notes` made there when
  // given; row() may take the reader, to read a row's note.
  template <typename Row>
  Status each_row_ahead(sql::SqlTable& t, Batch& batch, Row row, RowNotes* notes = nullptr) {
    std::optional<RowReader> reader;
    return each_row(
        t, batch,
        [&] {
          reader.emplace(t, RowReader::kRowsPerBlock, notes);
          return Status::Ok();
        },
        [&] { return reader->next(); },
        [&] {
          if constexpr (std::is_invocable_v<Row, RowReader&>)
            return row(*reader);
          else
            return row();
        });
  }
  // Steps 1 and 2: one principal or customer row to its cross reference and catalog record.
  template <typename Fill>
  Status party_row(Batch& batch, sql::SqlTable& t, Xref x, store::KeyedFile& catalog, Fill fill);
  // Gets a cross reference by key (or through the step's memo of it): *found tells; an error
  // other than "not found" ends the run.
  Status lookup(Batch& batch, store::KeyedFile& file, int key, bool* found);
  Status lookup(Batch& batch, LookupMemo& memo, bool* found);
  Status looked_up(Batch& batch, const store::KeyedFile& file, const Status& s, bool* found);
  // Steps 4 and 5: a row's principal (code in `prn`) and customer (`cst`) into PrinMfr's and
  // CusDist's buffers, through the step's memos; *found false when either is not transferred.
  Status lookup_parties(Batch& batch, LookupMemo& principals, LookupMemo& customers,
                        const VarRef& prn, const VarRef& cst, bool* found);

  void count();
  void show_count();
  void end_run(Batch& batch, int message, std::string_view name, const std::string& error);
  Status write_failed(Batch& batch, const Status& s);
  Status read_failed(Batch& batch, const sql::SqlTable& t, const Status& s);
  Status lock_failed(const std::vector<store::KeyedFile*>& files, const Status& s);
  void tally_unfit(const sql::SqlTable& t) { tally_unfit(t, t.unfit()); }
  void tally_unfit(const sql::SqlTable& t, const std::vector<int>& columns);
  void tally(const std::string& field);

  Status fill_manuf(Batch& batch);
  void fill_distri();
  void fill_product();
  // The latest price of the current item from its block's prices (read now when the block came
  // without them); *found false (and the price columns blank) when it has none.
  Status find_price(ItemReader& reader, bool* found);
  // The next item of step 3's blocks into item_.
  Status next_item(ItemReader& reader);

  // The Prices columns the price lookup reads (in price_), found once per run of step 3.
  struct PriceColumns {
    VarRef prn, itm, start;
    VarRef bracket_id[8];
    VarRef price[8];
  };

  TransferFiles& f_;
  PriceColumns price_cols_;
  int items_ahead_ = kItemsAhead;
  // Step 3: the block of items being written, the next of its items, whether any of them
  // needed a price; the item being written and its unfit columns; the price record found.
  ItemBlock* block_ = nullptr;
  size_t next_ = 0;
  bool block_priced_ = false;
  ItemRow item_;
  std::vector<int> item_unfit_;
  std::vector<unsigned char> price_, blank_price_;
  std::vector<int> price_unfit_;  // of the price record found
  // Step 1: the terms descriptions found, by terms code (none found is a blank description).
  static constexpr size_t kMaxTermsCodes = 4096;
  std::map<long long, Str<15>> terms_;
  std::function<void(long)> on_count_;
  std::function<void()> between_rows_;
  int rows_per_commit_;
  std::chrono::milliseconds lock_wait_;
  long counter_ = 0;
  long written_ = 0;  // the counter when the last group was committed
  // The group open now, numbered from 1 in the order groups begin; 0 between groups. Read by
  // step 5's reading thread (ItemCodesAhead).
  std::atomic<uint64_t> group_{0};
  uint64_t groups_begun_ = 0;
  int32_t today_ = 0;
  std::map<std::string, long> unfit_;
  std::map<std::string, long> unfit_pending_;  // of the group not yet committed
};

}  // namespace tdx::transfer
