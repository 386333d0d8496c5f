// Page spool: the pages of one report run in one file of our own compact form, appended as
// they are made and read back by their offset. SPOOL.md describes the bytes.
//
// SpoolWriter appends: the header when the file is created, then per page one record, and a
// bitmap's bytes once, in a record of its own, the first time a page shows that bitmap (later
// pages refer to that record). A bitmap is known by its shared bytes, as the engine shares a
// picture printed on every page, and else by its contents, so a picture loaded again is not
// stored again. append() gives the page record's offset.
//
// SpoolReader reads a page at an offset. It trusts nothing in the file: a record that is cut
// short, runs past the end, fails its checksum, names a face or a bitmap that is not there, or
// holds anything but what the writer writes is an error naming the offset, never a crash.
// Bitmaps read once are shared by every page read after.
//
// A face is stored as its index in the process's table of names (page.h): a spool is read back
// by the process that wrote it, and the file is deleted when the run ends.
//
// decode_spool() walks a whole spool held in memory, page by page (the fuzz target and tests).
//
// Each object is used from one thread at a time; a writer and a reader of one file may live on
// different threads as long as a page is read only after its append() returned.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/report/page.h"
#include "runtime/report/rowfile.h"

namespace tdx::report {

inline constexpr char kSpoolMagic[8] = {'T', 'D', 'X', 'S', 'P', 'O', 'O', 'L'};
inline constexpr uint16_t kSpoolVersion = 1;
inline constexpr size_t kSpoolHeaderSize = 12;

// One page as the body of a page record; `image_ref` gives the offset of a bitmap's record.
// Exposed for the tests and the fuzz target.
class SpoolEncoder {
 public:
  // Appends the header and then records to `out`; `base` is the file offset of out[0].
  void header(std::string* out) const;
  // Appends the page's records (bitmaps not yet in the spool, then the page) to `out` and gives
  // the page record's file offset.
  uint64_t page(const Page& page, uint64_t base, std::string* out);

 private:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
  // The offset of the bitmap's record; the record is added to `out` when it is new.
  uint64_t image(const Bytes& dib, uint64_t base, std::string* out);
  // The bitmaps stored, by the address of their bytes (kept, so no address is reused) and by
  // their checksum and size.
  std::map<const std::vector<uint8_t>*, uint64_t> by_address_;
  std::multimap<std::pair<uint32_t, size_t>, std::pair<Bytes, uint64_t>> by_content_;
};

class SpoolWriter {
 public:
  // Creates (or truncates) the file and writes its header.
  static Result<std::unique_ptr<SpoolWriter>> Create(std::string file);
  ~SpoolWriter();
  SpoolWriter(const SpoolWriter&) = delete;
  SpoolWriter& operator=(const SpoolWriter&) = delete;

  // The page record's offset.
  Result<uint64_t> append(const Page& page);
  const std::string& file() const { return file_; }

 private:
  SpoolWriter() = default;
  std::string file_;
  int fd_ = -1;
  uint64_t size_ = 0;
  SpoolEncoder enc_;
  std::string buf_;
};

class SpoolReader {
 public:
  // Opens the file and checks its header.
  static Result<std::unique_ptr<SpoolReader>> Open(std::string file);
  ~SpoolReader();
  SpoolReader(const SpoolReader&) = delete;
  SpoolReader& operator=(const SpoolReader&) = delete;

  Result<Page> page(uint64_t offset);

 private:
  SpoolReader() = default;
  Status read_at(uint64_t offset, size_t n, std::string* out);
  std::string file_;
  int fd_ = -1;
  std::map<uint64_t, std::shared_ptr<const std::vector<uint8_t>>> images_;
};

// The pages of a spool held in memory, in file order.
Result<std::vector<Page>> decode_spool(const uint8_t* data, size_t size);

}  // namespace tdx::report
