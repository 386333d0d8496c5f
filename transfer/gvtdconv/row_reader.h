// RowReader: the rows of a back-office table read in blocks on a thread of their own
// (ReadAhead), for a step whose thread writes the catalog meanwhile and uses no back-office
// table itself.
//
// The thread reads through a second table opened over the step table's connection
// (SqlTable::OpenLike: the same columns selected) and starts that reading itself (Set()), so
// the step's table keeps its record buffer, and the step's field references, for the step:
// next() puts each row there (SqlTable::LoadRow) as if the table had read it, and returns what
// the table's Next() would: Ok, kRecordNotAvailable at the end, or the read's error (after the
// rows read before it). The destructor stops the thread; the step's table may be used again
// after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/sql/table.h"
#include "transfer/gvtdconv/read_ahead.h"

namespace tdx::transfer {

// What the reading thread adds to the rows it reads, called on that thread: begin() before each
// block, note() for each row (the reading table holds the row), end() after the block; end()'s
// result is the block's tag.
class RowNotes {
 public:
  virtual ~RowNotes() = default;
  virtual void begin() {}
  virtual void note(sql::SqlTable& row, std::string* out) = 0;
  virtual uint64_t end() { return 0; }
};

class RowReader {
 public:
  static constexpr size_t kRowsPerBlock = 256;

  // Blocks of `rows` rows (at least 1); `notes`, when given, outlives the reader.
  // REQUIRES: table.is_open(), no column of it bound elsewhere.
  explicit RowReader(sql::SqlTable& table, size_t rows = kRowsPerBlock, RowNotes* notes = nullptr);

  Status next();
  // The note made for the row next() gave last, and its block's tag.
  const std::string& note() const { return block_->notes[next_ - 1]; }
  uint64_t tag() const { return block_->tag; }

 private:
  struct Block {
    std::vector<unsigned char> records;  // the rows' record buffers, one after another
    std::vector<std::vector<int>> unfit;
    std::vector<std::string> notes;
    uint64_t tag = 0;
    Status end;  // what the read after the last row returned (Ok: more may follow)
  };
  std::unique_ptr<Block> read_block();

  sql::SqlTable& table_;
  const size_t rows_;
  RowNotes* notes_;
  sql::SqlTable reader_;
  Status opened_;
  bool started_ = false;
  Block* block_ = nullptr;
  size_t next_ = 0;
  ReadAhead<Block> ahead_;  // last: its thread starts when the rest is ready
};

}  // namespace tdx::transfer
