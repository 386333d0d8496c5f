// ItemCodesAhead: step 5's lookups of ItmProd.tps made on the reading thread (RowNotes), through
// a read-only connection of its own, so that the step's thread only adds.
//
// A lookup made ahead may stand for the step's own only when nobody could have changed
// ItmProd.tps in between. The step's group holds the file (no other station commits to it while
// the group is open) and step 5 does not write it, so a block's lookups stand while the group
// that was open all through them is still the one open: the block's tag is that group (the
// step's `group` counter, read before and after the block's reads, which hold the file's shared
// lock throughout), 0 when none was open or it changed. The step compares the tag with its
// current group and looks up itself when they differ.
//
// Each row's note: "1" and the record's PRDCODE bytes when found, "0" when not, empty when not
// looked up (no group open, the file could not be opened read-only, or a read failed: the step's
// own lookup then meets the error and reports it).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "data/record_file.h"
#include "data/xref.h"
#include "transfer/gvtdconv/row_reader.h"

namespace tdx::transfer {

class ItemCodesAhead : public RowNotes {
 public:
  // `path`: the ItmProd.tps the step has open; `group`: the step's open group (0: none).
  ItemCodesAhead(std::string path, const std::atomic<uint64_t>& group);

  void begin() override;
  void note(sql::SqlTable& row, std::string* out) override;
  uint64_t end() override;

 private:
  std::string path_;
  const std::atomic<uint64_t>& group_;
  data::RecordFile<IPR::Record> file_;
  sql::SqlTable* row_ = nullptr;  // the reading table whose columns prn_ and itm_ are
  VarRef prn_, itm_;
  bool opened_ = false, usable_ = false;
  uint64_t began_ = 0;  // the group open when the block's reads began
  bool reading_ = false;
};

}  // namespace tdx::transfer
