/*
 * Reads Items rows in blocks on the ReadAhead thread and, when asked, reads the Prices rows of
 * each block's product items in one keyed statement. read_block() fills a block until it is full
 * or a read fails. read_prices_now() builds one key position per product item, reads all the rows,
 * and turns the per-item counts into price_from offsets.
 */
#include "transfer/gvtdconv/item_reader.h"

#include <string_view>
#include <utility>

#include "runtime/base/value.h"
#include "runtime/store/errors.h"

namespace tdx::transfer {

bool is_product_item(const ItemRow& it) {
  return it.BID_ITEM.raw() == "Y" && !(it.DISCONTINUED.raw() == "Y");
}

// A block size below 1 becomes 1. The second lambda marks a block whose end is not Ok as the last
// one.
ItemReader::ItemReader(sql::SqlTable& items, const ItemRow& bound, sql::SqlTable& prices, int block)
    : items_(items),
      bound_(bound),
      prices_(prices),
      block_(block < 1 ? 1 : block),
      ahead_([this] { return read_block(); }, [](const ItemBlock& b) { return !b.end.ok(); }) {}

ItemBlock& ItemReader::next_block(bool prices_wanted) {
  want_prices_ = prices_wanted;
  return ahead_.next();
}

void ItemReader::read_prices(ItemBlock& block) {
  if (block.priced || !block.prices_status.ok()) return;
  ahead_.on_thread([&] { read_prices_now(block); });
}

std::unique_ptr<ItemBlock> ItemReader::read_block() {
  auto b = std::make_unique<ItemBlock>();
  b->items.reserve(static_cast<size_t>(block_));
  while (b->items.size() < static_cast<size_t>(block_)) {
    Status s = items_.Next();
    if (!s.ok()) {
      b->end = s;
      break;
    }
    b->items.push_back({bound_, items_.unfit()});
  }
  // want_prices_ holds the choice next_block() stored last, so the reading thread follows the
  // step's latest answer.
  if (want_prices_ && !b->items.empty()) read_prices_now(*b);
  return b;
}

void ItemReader::read_prices_now(ItemBlock& b) {
  // The positions: each item of the block that may become a product (whether it does is known
  // only when the step comes to it).
  std::vector<std::vector<Value>> positions;
  std::vector<size_t> item_of;
  for (size_t i = 0; i < b.items.size(); ++i) {
    const ItemRow& r = b.items[i].row;
    if (!is_product_item(r)) continue;
    positions.push_back({Value(r.PRIN_CODE.raw()), Value(""), Value(r.IDCODE.raw()), Value("")});
    item_of.push_back(i);
  }
  b.prices.clear();
  b.priced = true;
  b.prices_status = Status::Ok();
  std::vector<size_t> rows(b.items.size(), 0);
  // With no product item there is no read, and kRecordNotAvailable counts as a normal end, so the
  // block is priced with no rows.
  Status s = positions.empty() ? Status(store::kRecordNotAvailable, "")
                               : prices_.SetKeys("BY_PRIN_LIST_ITEM", 4, positions, block_,
                                                 /*forward=*/false);
  while (s.ok()) {
    s = prices_.Next();
    if (!s.ok()) break;
    b.prices.push_back({std::vector<unsigned char>(prices_.record(),
                                                   prices_.record() + prices_.decl().record_size),
                        prices_.unfit()});
    // group() is the index of the key position the row matched, mapped back to its item. Example:
    // items 0 and 2 are product items, so a row of group 1 counts for item 2.
    ++rows[item_of[static_cast<size_t>(prices_.group())]];
  }
  // Any status other than the end of the rows drops the partial prices, so the block reads as
  // unpriced and carries the error.
  if (s.code() != store::kRecordNotAvailable) {
    b.prices.clear();
    b.priced = false;
    b.prices_status = s;
    return;
  }
  // Example: per-item counts {2,0,3} give price_from {0,2,2,5}.
  b.price_from.assign(b.items.size() + 1, 0);
  for (size_t i = 0; i < b.items.size(); ++i) b.price_from[i + 1] = b.price_from[i] + rows[i];
}

}  // namespace tdx::transfer
