/*
 * Reads a table's rows on a ReadAhead thread, in blocks of up to rows_ packed records with their
 * unfit values and notes. next() loads them one at a time into the table and then returns the
 * status that ended the last block.
 */
#include "transfer/gvtdconv/row_reader.h"

#include "runtime/store/errors.h"

namespace tdx::transfer {

RowReader::RowReader(sql::SqlTable& table, size_t rows, RowNotes* notes)
    : table_(table),
      rows_(rows < 1 ? 1 : rows),
      notes_(notes),
      reader_(table.decl_ptr()),
      opened_(reader_.OpenLike(table)),
      ahead_([this] { return read_block(); }, [](const Block& b) { return !b.end.ok(); }) {}

std::unique_ptr<RowReader::Block> RowReader::read_block() {
  auto b = std::make_unique<Block>();
  if (!started_) {
    started_ = true;
    // The first block carries the open's failure or Set()'s result. An error here gives a rowless
    // block, which ends the reading.
    b->end = opened_.ok() ? reader_.Set() : opened_;
    if (!b->end.ok()) return b;
  }
  const size_t size = reader_.decl().record_size;
  b->records.reserve(rows_ * size);
  if (notes_) notes_->begin();
  while (b->unfit.size() < rows_) {
    Status s = reader_.Next();
    if (!s.ok()) {
      b->end = s;
      break;
    }
    b->records.insert(b->records.end(), reader_.record(), reader_.record() + size);
    b->unfit.push_back(reader_.unfit());
    b->notes.emplace_back();
    if (notes_) notes_->note(reader_, &b->notes.back());
  }
  if (notes_) b->tag = notes_->end();
  return b;
}

Status RowReader::next() {
  if (block_ == nullptr || next_ == block_->unfit.size()) {
    // The read that ended the last block (the end, or a read error) comes in its place.
    if (block_ != nullptr && !block_->end.ok()) return block_->end;
    block_ = &ahead_.next();
    next_ = 0;
    if (block_->unfit.empty()) return block_->end;
  }
  table_.LoadRow(block_->records.data() + next_ * table_.decl().record_size, block_->unfit[next_]);
  ++next_;
  return Status::Ok();
}

}  // namespace tdx::transfer
