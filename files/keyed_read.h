// Keyed reads of a procedure's secondary files, with one error policy.
//
//   get_by_key(file, key)     the record whose key equals the key fields now in the buffer;
//                             when there is none the buffer is left as it was.
//   get_or_clear(file, key)   the record whose key equals the key fields now in the buffer;
//                             when there is none the buffer is cleared, so the record's fields
//                             read blank (never the previous record's values).
//   first_from(file, key)     the first record at or after the key fields in the buffer, in
//                             the key's order (a name looked up by its first characters).
//   KeyRange                  the records of a key whose first n components equal the buffer's
//                             (the lines of one bid, the quotes of one line), in key order.
//
// Error policy: "no such record" and the end of the data are not errors. Any other error of
// the store (a damaged or locked file) is shown through standard message 35 ("Record Retrieval
// Error") naming the file by its label, and the read ends as if the data had ended: the get
// finds nothing (get_or_clear clears the buffer), a range ends. The caller goes on with what it
// has, as a report does after a read error of its driving view.
//
// REQUIRES: the file is open (through a FileUse or its caller's use). Windows' thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/store/keyed_file.h"

namespace tdx::reports {

// True when the record was found (it is in the buffer).
bool get_by_key(store::KeyedFile& file, int key);
// True when the record was found; false when the buffer was cleared.
bool get_or_clear(store::KeyedFile& file, int key);
// True with the record in the buffer; false past the last record (or on an error).
bool first_from(store::KeyedFile& file, int key);

// Reads a key range:
//   PRODBID::file.clear();
//   PRODBID::rec().BID_ID = bid;
//   for (KeyRange r(PRODBID::file, PRO::BY_ID_LINE, 1); r.next();) { ... PRODBID::rec() ... }
// The range starts at the buffer's key fields (set_from), so components after the first n
// should be blank (clear() the buffer first) to read the range from its start. Reading other
// records of the same file inside the loop moves the file's sequence: do not.
class KeyRange {
 public:
  // `fields`: how many leading components of the key make the range (at least 1).
  KeyRange(store::KeyedFile& file, int key, size_t fields);
  KeyRange(const KeyRange&) = delete;
  KeyRange& operator=(const KeyRange&) = delete;

  // The next record of the range into the buffer; false at the end of the range (the data
  // ended or the leading components changed) or after an error (message 35 shown).
  bool next();
  // Ok at the end of the range; the store's error when the range ended on one.
  const Status& status() const { return status_; }

 private:
  store::KeyedFile& file_;
  int key_;
  size_t fields_;
  std::vector<std::string> prefix_;  // the leading components, as leading() reads them
  Status status_;
  bool ended_ = false;
};

}  // namespace tdx::reports
