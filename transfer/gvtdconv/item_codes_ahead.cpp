/*
 * Makes step 5's ItmProd.tps lookups on the reading thread through a read-only handle of its own.
 * begin() opens the file on first use, records the open group and starts shared reads. note()
 * copies each row's PRN_CODE and ITM_CODE into the key and reads by BYPRNCODECODE. end() stops the
 * reads and returns the group only when it has not changed.
 */
#include "transfer/gvtdconv/item_codes_ahead.h"

#include <string_view>
#include <utility>

namespace tdx::transfer {

ItemCodesAhead::ItemCodesAhead(std::string path, const std::atomic<uint64_t>& group)
    : path_(std::move(path)), group_(group), file_(IPR::Decl()) {}

void ItemCodesAhead::begin() {
  // The open is tried once, so a failure leaves every later block unread.
  if (!opened_) {
    opened_ = true;
    file_.set_name(path_);
    usable_ = file_.open({store::Access::ReadOnly, store::Share::DenyNone}).ok();
  }
  began_ = group_.load();
  reading_ = usable_ && began_ != 0 && file_.begin_reads().ok();
}

void ItemCodesAhead::note(sql::SqlTable& row, std::string* out) {
  out->clear();
  if (!reading_) return;
  // Column references are fetched again only when a different table is passed.
  if (row_ != &row) {
    row_ = &row;
    prn_ = row.field("PRN_CODE");
    itm_ = row.field("ITM_CODE");
  }
  IPR::Record& ipr = file_.rec();
  ipr.PRNCODE = std::string_view(static_cast<const char*>(prn_.ptr), prn_.size);
  ipr.ITMCODE = std::string_view(static_cast<const char*>(itm_.ptr), itm_.size);
  Status s = file_.get(IPR::BYPRNCODECODE);
  if (s.ok()) {
    *out = "1";
    *out += ipr.PRDCODE.raw();
  } else if (s.code() == store::kRecordNotFound) {
    *out = "0";
  }
}

uint64_t ItemCodesAhead::end() {
  if (!reading_) return 0;
  reading_ = false;
  const bool ended = file_.end_reads().ok();
  // The reads above are over before the group is read again.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  return ended && group_.load() == began_ ? began_ : 0;
}

}  // namespace tdx::transfer
