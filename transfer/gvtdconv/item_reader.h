// ItemReader: step 3's back-office reads, the items block by block and the prices of a block's
// items, on a thread of their own, so that the database's and the driver's work runs on the
// second core beside the catalog writes of the step's thread.
//
// The reader reads a block of up to `block` Items rows (the table's own order) and, when it reads
// with prices, the blank-list, blank-customer Prices rows of each item of the block that may
// become a product, in one statement, each item's rows backwards in key order (the latest start
// date first). At most kBlocksAhead blocks wait for the step. The step takes blocks in order
// with next_block(); a block read without its prices gets them with read_prices(), read on the
// reader's thread before it reads further. Whether the following blocks come with their prices
// follows the step: next_block(prices_wanted) says whether the block the step is done with needed
// any, so a second run, where every item is known, stops reading prices after a block or two,
// and a first run reads each block's prices while the step writes the block before.
//
// Errors: a failed Items read ends the blocks; the block that met it holds the items read before
// it and `end` holds the error (kRecordNotAvailable at the end of the table), and no block comes
// after it. A failed Prices read leaves the block without prices and `prices_status` holding the
// error, for the step to report when an item of the block needs a price.
//
// The reader owns the Items and Prices tables (and Items' bound row) from construction to
// destruction: nothing else may touch them meanwhile. The destructor stops the thread after the
// read in progress (ReadAhead). Memory is bounded by the blocks, not by the back office.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/sql/table.h"
#include "transfer/gvtdconv/files.h"
#include "transfer/gvtdconv/read_ahead.h"

namespace tdx::transfer {

// Items that become products: bid flag "Y" (not "y") and not discontinued.
bool is_product_item(const ItemRow& it);

struct ItemBlock {
  // An item read, with the columns that did not fit its fields.
  struct Item {
    ItemRow row;
    std::vector<int> unfit;
  };
  // A Prices record of an item of the block, as the table's record buffer held it.
  struct Price {
    std::vector<unsigned char> record;
    std::vector<int> unfit;
  };

  std::vector<Item> items;
  Status end;  // what the read after the last item returned (Ok: more may follow)
  bool priced = false;
  Status prices_status;  // of the price read, when it failed
  // Rows [price_from[i], price_from[i + 1]) of prices belong to items[i] (when priced).
  std::vector<Price> prices;
  std::vector<size_t> price_from;
};

class ItemReader {
 public:
  static constexpr size_t kBlocksAhead = ReadAhead<ItemBlock>::kBlocksAhead;

  // `items` and `prices` have had their Select(); `items` has had its Set(), and its bound
  // columns land in `bound`.
  ItemReader(sql::SqlTable& items, const ItemRow& bound, sql::SqlTable& prices, int block);

  // The next block, waiting for it; valid until the next call. Not to be called again after a
  // block whose `end` is not Ok.
  ItemBlock& next_block(bool prices_wanted);
  // Reads the prices of the block next_block() gave, when it came without them (and no read of
  // them failed before).
  void read_prices(ItemBlock& block);

 private:
  std::unique_ptr<ItemBlock> read_block();
  void read_prices_now(ItemBlock& block);

  sql::SqlTable& items_;
  const ItemRow& bound_;
  sql::SqlTable& prices_;
  const int block_;
  std::atomic<bool> want_prices_{true};
  ReadAhead<ItemBlock> ahead_;  // last: its thread starts when the rest is ready
};

}  // namespace tdx::transfer
