#include "transfer/gvtdconv/item_reader.h"

#include <string_view>
#include <utility>

#include "runtime/base/value.h"
#include "runtime/store/errors.h"

namespace tdx::transfer {

bool is_product_item(const ItemRow& it) {
  return it.BID_ITEM.raw() == "Y" && !(it.DISCONTINUED.raw() == "Y");
}

ItemReader::ItemReader(sql::SqlTable& items, const ItemRow& bound, sql::SqlTable& prices,
                       int block)
    : items_(items), bound_(bound), prices_(prices), block_(block < 1 ? 1 : block) {
  thread_ = std::thread([this] { run(); });
}

ItemReader::~ItemReader() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

ItemBlock& ItemReader::next_block(bool prices_wanted) {
  std::unique_lock<std::mutex> lock(m_);
  want_prices_ = prices_wanted;
  cv_.wait(lock, [this] { return !ready_.empty(); });
  current_ = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  cv_.notify_all();
  return *current_;
}

void ItemReader::read_prices(ItemBlock& block) {
  if (block.priced || !block.prices_status.ok()) return;
  std::unique_lock<std::mutex> lock(m_);
  price_request_ = &block;
  cv_.notify_all();
  cv_.wait(lock, [this] { return price_request_ == nullptr; });
}

void ItemReader::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    cv_.wait(lock, [this] {
      return stop_ || price_request_ != nullptr || (!ended_ && ready_.size() < kBlocksAhead);
    });
    if (stop_) return;
    if (price_request_ != nullptr) {
      lock.unlock();
      read_prices_now(*price_request_);
      lock.lock();
      price_request_ = nullptr;
      cv_.notify_all();
      continue;
    }
    const bool with_prices = want_prices_;
    lock.unlock();
    std::unique_ptr<ItemBlock> b = read_block(with_prices);
    lock.lock();
    ended_ = !b->end.ok();
    ready_.push_back(std::move(b));
    cv_.notify_all();
  }
}

std::unique_ptr<ItemBlock> ItemReader::read_block(bool with_prices) {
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
  if (with_prices && !b->items.empty()) read_prices_now(*b);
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
  Status s = positions.empty() ? Status(store::kRecordNotAvailable, "")
                               : prices_.SetKeys("BY_PRIN_LIST_ITEM", 4, positions, block_,
                                                 /*forward=*/false);
  while (s.ok()) {
    s = prices_.Next();
    if (!s.ok()) break;
    b.prices.push_back({std::vector<unsigned char>(
                            prices_.record(), prices_.record() + prices_.decl().record_size),
                        prices_.unfit()});
    ++rows[item_of[static_cast<size_t>(prices_.group())]];
  }
  if (s.code() != store::kRecordNotAvailable) {
    b.prices.clear();
    b.priced = false;
    b.prices_status = s;
    return;
  }
  b.price_from.assign(b.items.size() + 1, 0);
  for (size_t i = 0; i < b.items.size(); ++i) b.price_from[i + 1] = b.price_from[i] + rows[i];
}

}  // namespace tdx::transfer
