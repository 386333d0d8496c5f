/*
 * Encodes report pages as spool records and reads them back, from a file or from memory. Each
 * record is a nine-byte head (little-endian body length, CRC-32 and kind byte) followed by its
 * body, and the checksum covers the kind byte and the body. SpoolEncoder builds records in a
 * buffer and puts any bitmap not yet stored before the page that first uses it. SpoolWriter
 * appends that buffer at the file offset it tracks, so the offsets the encoder hands out are file
 * positions. SpoolReader and decode_spool check each record's bounds and checksum before
 * decode_page parses it with a bounds-checked Decoder, and each supplies its own way to find a
 * referenced bitmap.
 */
#include "runtime/report/page_spool.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

namespace tdx::report {

namespace {

// Record kinds, item tags and text flag bits as stored in the file; the writer and both readers
// must agree on every value.
constexpr uint8_t kPageRecord = 1, kImageRecord = 2;
constexpr uint8_t kText = 1, kLine = 2, kBox = 3, kImage = 4;
// Bits of a text item's flag byte: the three font styles, whether a clip rectangle follows, and
// whether a measured width follows.
constexpr uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kClipped = 8, kMeasured = 16;
// A record's fixed head: four bytes of body length, four of checksum and the kind byte; the body
// starts right after it.
constexpr size_t kRecordHead = 9;  // length, checksum, kind
// Larger records are taken for damage (a page is a few KB; a bitmap a few MB at most).
constexpr uint32_t kMaxRecord = 256u << 20;

// Little-endian, low byte first: 0x1234 is stored as 0x34 0x12.
void put_u16(std::string* o, uint16_t v) {
  o->push_back(static_cast<char>(v & 0xFF));
  o->push_back(static_cast<char>(v >> 8));
}
// Two 16-bit halves, the low half first, so the whole value is little-endian.
void put_u32(std::string* o, uint32_t v) {
  put_u16(o, static_cast<uint16_t>(v & 0xFFFF));
  put_u16(o, static_cast<uint16_t>(v >> 16));
}
// Unsigned variable length: seven bits per byte, low groups first, with the high bit set on every
// byte but the last. 300 is stored as 0xAC 0x02, values below 128 take one byte, and a 64-bit
// value takes at most ten.
void put_var(std::string* o, uint64_t v) {
  while (v >= 0x80) {
    o->push_back(static_cast<char>(v | 0x80));
    v >>= 7;
  }
  o->push_back(static_cast<char>(v));
}
// Zigzag keeps small magnitudes short: 0→0, -1→1, 1→2, -2→3. The value is widened to 64 bits
// first, so the shift cannot overflow an int.
void put_int(std::string* o, int v) {
  const int64_t s = v;
  put_var(o, static_cast<uint64_t>((s << 1) ^ (s >> 63)));
}
// Reads four bytes little-endian, the inverse of put_u32.
uint32_t get_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// zlib's CRC-32 started from 0; used for record checksums and as half of a bitmap's content key.
uint32_t checksum(const uint8_t* p, size_t n) {
  return static_cast<uint32_t>(crc32(0L, p, static_cast<uInt>(n)));
}

// Starts a record in `o`; end_record() fills in its length and checksum.
size_t begin_record(std::string* o, uint8_t kind) {
  // Writes a zeroed length and checksum plus the kind byte, and returns where the record starts,
  // so end_record can patch the head once the body length is known.
  const size_t at = o->size();
  put_u32(o, 0);
  put_u32(o, 0);
  o->push_back(static_cast<char>(kind));
  return at;
}
// The body is everything appended after the nine-byte head. The checksum spans the kind byte at p
// + 8 and the body, hence body + 1 bytes. Both numbers then overwrite the placeholders
// little-endian. `at` must come from begin_record on this string, with only this record's body
// appended since.
void end_record(std::string* o, size_t at) {
  auto* p = reinterpret_cast<uint8_t*>(o->data()) + at;
  const uint32_t body = static_cast<uint32_t>(o->size() - at - kRecordHead);
  const uint32_t sum = checksum(p + 8, body + 1);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(body >> (8 * i));
  for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

// Each decoding error names, as text, the offset of the record that failed.
Status damaged(uint64_t offset, const std::string& what) {
  return Status(kReportErrorCode,
                "page spool damaged at offset " + std::to_string(offset) + ": " + what);
}

// Reads a page record's body.
class Decoder {
 public:
  // Reads over [p, p + n) and never moves past the end. A read that runs out or overflows sets a
  // sticky fail flag and yields 0 or an empty string, so a caller can read a whole item and test
  // fail() once.
  Decoder(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  bool fail() const { return fail_; }
  bool done() const { return p_ == end_; }
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  // Past the end it sets fail and gives 0 without reading.
  uint8_t byte() {
    if (p_ == end_) return fail_ = true, 0;
    return *p_++;
  }
  // Undoes put_var, reading at most ten bytes (shifts 0 to 63); a value that still continues after
  // that fails.
  uint64_t var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = byte();
      if (fail_) return 0;
      v |= uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    fail_ = true;
    return 0;
  }
  // Undoes put_int's zigzag: 3 → -2 and 4 → 2. Results outside int's range fail and give 0.
  int integer() {
    const uint64_t z = var();
    const int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail_ = true;
    return fail_ ? 0 : static_cast<int>(v);
  }
  // A colour must fit in 32 bits; anything larger fails.
  uint32_t color() {
    const uint64_t v = var();
    if (v > 0xFFFFFFFFu) fail_ = true;
    return static_cast<uint32_t>(v);
  }
  // A length-prefixed byte string. A length beyond the bytes left fails before any copy, so a
  // damaged length can neither allocate nor overread.
  std::string text() {
    const uint64_t n = var();
    if (fail_ || n > left()) return fail_ = true, std::string();
    std::string s(reinterpret_cast<const char*>(p_), static_cast<size_t>(n));
    p_ += n;
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool fail_ = false;
};

using ImageLookup =
    std::function<Result<std::shared_ptr<const std::vector<uint8_t>>>(uint64_t offset)>;

// Parses one page record's body, without its kind byte, into a Page. `offset` is the record's file
// offset; it goes into error text and bounds the bitmap references. Items are read field by field
// in SpoolEncoder::page's order, and bitmaps come through `image`, which each reader implements.
// The result is a page only if every item parsed and the body was used exactly.
Result<Page> decode_page(const uint8_t* body, size_t n, uint64_t offset, const ImageLookup& image) {
  Decoder d(body, n);
  Page page;
  page.width = d.integer();
  page.height = d.integer();
  const uint64_t count = d.var();
  // Every item takes at least two bytes: a count beyond that is damage, not a reason to reserve.
  if (d.fail() || count > d.left() / 2) return damaged(offset, "bad page head");
  // After the check, count ≤ left/2 (at most 5 items for 10 bytes left), so the reservation is
  // bounded by the record's size.
  page.items.reserve(static_cast<size_t>(count));
  // The loop stops at the first failed read; the checks after it report the failure.
  for (uint64_t i = 0; i < count && !d.fail(); ++i) {
    const uint8_t tag = d.byte();
    if (tag == kText) {
      TextRun t;
      const uint8_t flags = d.byte();
      const uint64_t face = d.var();
      // The face index must name an entry of the process's face table, and from_index refuses any
      // other.
      if (d.fail() || face > 0xFFFF ||
          !FaceName::from_index(static_cast<uint16_t>(face), &t.font.face))
        return damaged(offset, "unknown face");
      t.font.bold = flags & kBold;
      t.font.italic = flags & kItalic;
      t.font.underline = flags & kUnderline;
      t.font.height = d.integer();
      t.x = d.integer();
      t.y = d.integer();
      t.color = d.color();
      t.text = d.text();
      // The clip rectangle and the measured width are present only when their flag bits say so, as
      // SpoolEncoder::page writes them.
      if (flags & kClipped) {
        t.clipped = true;
        t.clip.x = d.integer(), t.clip.y = d.integer();
        t.clip.w = d.integer(), t.clip.h = d.integer();
      }
      if (flags & kMeasured) t.width = d.integer();
      page.items.push_back(std::move(t));
    } else if (tag == kLine) {
      LineItem l;
      l.x1 = d.integer(), l.y1 = d.integer(), l.x2 = d.integer(), l.y2 = d.integer();
      l.width = d.integer();
      l.color = d.color();
      page.items.push_back(l);
    } else if (tag == kBox) {
      BoxItem b;
      b.filled = d.byte() != 0;
      b.r.x = d.integer(), b.r.y = d.integer(), b.r.w = d.integer(), b.r.h = d.integer();
      b.width = d.integer();
      b.color = d.color();
      b.fill = d.color();
      page.items.push_back(b);
    } else if (tag == kImage) {
      ImageItem im;
      im.r.x = d.integer(), im.r.y = d.integer(), im.r.w = d.integer(), im.r.h = d.integer();
      const uint64_t ref = d.var();
      // A reference cut short ends the loop, and the fail check after it reports the damage.
      if (d.fail()) break;
      // References are stored as record offset + 1, so 0 is an image item without bitmap bytes. A
      // bitmap at 12 is stored as 13 and accepted for a page at 40. A reference at or past the
      // page's own offset is refused.
      if (ref != 0) {
        // A bitmap's record comes before the first page that shows it.
        if (ref - 1 >= offset) return damaged(offset, "bitmap reference ahead of its page");
        // The lookup decides whether a bitmap record really sits at that offset, and its error is
        // returned unchanged.
        auto dib = image(ref - 1);
        if (!dib.ok()) return dib.status();
        im.dib = std::move(*dib);
      }
      page.items.push_back(std::move(im));
    } else {
      return damaged(offset, "unknown item " + std::to_string(tag));
    }
  }
  if (d.fail()) return damaged(offset, "item cut short");
  // Leftover bytes also count as damage, so only a body exactly as the writer produced it passes.
  if (!d.done()) return damaged(offset, "bytes after the last item");
  return page;
}

// A record at `offset` of a spool in memory: its kind and body, checked.
Status record_at(const uint8_t* data, size_t size, uint64_t offset, uint8_t* kind,
                 const uint8_t** body, size_t* n) {
  // The checks run in an order that never reads out of bounds. The offset must be past the file
  // header and leave room for a whole head, and each subtraction is made only once its operands
  // are known to be ordered.
  if (offset < kSpoolHeaderSize || offset > size || size - offset < kRecordHead)
    return damaged(offset, "record cut short");
  const uint8_t* p = data + offset;
  const uint32_t len = get_u32(p);
  // The length is bounded by kMaxRecord and by the bytes after the head: with 100 bytes left after
  // the head, a length of 101 fails.
  if (len > kMaxRecord || len > size - offset - kRecordHead)
    return damaged(offset, "record runs past the end");
  // The same span as end_record's checksum: the kind byte plus the body.
  if (checksum(p + 8, len + 1) != get_u32(p + 4)) return damaged(offset, "checksum");
  *kind = p[8];
  *body = p + kRecordHead;
  *n = len;
  return Status();
}

// The header is eight magic bytes, then a little-endian version, then two bytes that the writer
// sets to zero and this check does not read.
Status check_header(const uint8_t* p, size_t n) {
  if (n < kSpoolHeaderSize || std::memcmp(p, kSpoolMagic, 8) != 0)
    return Status(kReportErrorCode, "not a page spool");
  const uint16_t version = static_cast<uint16_t>(p[8] | p[9] << 8);
  if (version != kSpoolVersion)
    return Status(kReportErrorCode, "page spool version " + std::to_string(version));
  return Status();
}

}  // namespace

// Writes 12 bytes, matching kSpoolHeaderSize: the magic, the version and a zero 16-bit field.
void SpoolEncoder::header(std::string* out) const {
  out->append(kSpoolMagic, sizeof kSpoolMagic);
  put_u16(out, kSpoolVersion);
  put_u16(out, 0);
}

// Looks for the bitmap first by the address of its shared bytes, then by checksum and size,
// comparing the bytes in full to settle collisions. Only a new bitmap gets a record, and both maps
// keep its file offset, base plus its position in `out`. by_content_ holds a reference to the
// bytes, which keeps their address taken while the encoder lives.
uint64_t SpoolEncoder::image(const Bytes& dib, uint64_t base, std::string* out) {
  auto known = by_address_.find(dib.get());
  if (known != by_address_.end()) return known->second;
  const auto key = std::make_pair(checksum(dib->data(), dib->size()), dib->size());
  for (auto [it, end] = by_content_.equal_range(key); it != end; ++it)
    if (*it->second.first == *dib) return it->second.second;
  const size_t at = begin_record(out, kImageRecord);
  out->append(reinterpret_cast<const char*>(dib->data()), dib->size());
  end_record(out, at);
  by_address_.emplace(dib.get(), base + at);
  by_content_.emplace(key, std::make_pair(dib, base + at));
  return base + at;
}

// The first loop writes bitmap records in item order and collects their offsets. The page record
// then takes those offsets in the same order through next_image, so both loops must visit the
// items alike. An image without a dib gets no bitmap record.
uint64_t SpoolEncoder::page(const Page& page, uint64_t base, std::string* out) {
  // Bitmaps first: a page refers only to records before it.
  std::vector<uint64_t> images;
  for (const PageItem& it : page.items) {
    auto* im = std::get_if<ImageItem>(&it);
    if (im && im->dib) images.push_back(image(im->dib, base, out));
  }
  size_t next_image = 0;
  const size_t at = begin_record(out, kPageRecord);
  put_int(out, page.width);
  put_int(out, page.height);
  put_var(out, page.items.size());
  for (const PageItem& it : page.items) {
    if (auto* t = std::get_if<TextRun>(&it)) {
      out->push_back(static_cast<char>(kText));
      // kMeasured is set for any width other than -1, and only then is the width written.
      const uint8_t flags = (t->font.bold ? kBold : 0) | (t->font.italic ? kItalic : 0) |
                            (t->font.underline ? kUnderline : 0) | (t->clipped ? kClipped : 0) |
                            (t->width != -1 ? kMeasured : 0);
      out->push_back(static_cast<char>(flags));
      put_var(out, t->font.face.index());
      put_int(out, t->font.height);
      put_int(out, t->x);
      put_int(out, t->y);
      put_var(out, t->color);
      put_var(out, t->text.size());
      out->append(t->text);
      if (t->clipped) {
        put_int(out, t->clip.x), put_int(out, t->clip.y);
        put_int(out, t->clip.w), put_int(out, t->clip.h);
      }
      if (t->width != -1) put_int(out, t->width);
    } else if (auto* l = std::get_if<LineItem>(&it)) {
      out->push_back(static_cast<char>(kLine));
      put_int(out, l->x1), put_int(out, l->y1), put_int(out, l->x2), put_int(out, l->y2);
      put_int(out, l->width);
      put_var(out, l->color);
    } else if (auto* b = std::get_if<BoxItem>(&it)) {
      out->push_back(static_cast<char>(kBox));
      out->push_back(b->filled ? 1 : 0);
      put_int(out, b->r.x), put_int(out, b->r.y), put_int(out, b->r.w), put_int(out, b->r.h);
      put_int(out, b->width);
      put_var(out, b->color);
      put_var(out, b->fill);
    } else if (auto* im = std::get_if<ImageItem>(&it)) {
      out->push_back(static_cast<char>(kImage));
      put_int(out, im->r.x), put_int(out, im->r.y), put_int(out, im->r.w), put_int(out, im->r.h);
      // The +1 keeps 0 free for an image without a bitmap: a record at offset 12 is written as 13.
      put_var(out, im->dib ? images[next_image++] + 1 : 0);
    }
  }
  end_record(out, at);
  return base + at;
}

// On any failure the half-built writer is dropped, and its destructor closes the descriptor. The
// file is opened for its owner only (0600) and truncated, so an existing file of that name is
// replaced.
Result<std::unique_ptr<SpoolWriter>> SpoolWriter::Create(std::string file) {
  std::unique_ptr<SpoolWriter> w(new SpoolWriter());
  w->file_ = std::move(file);
  w->fd_ = ::open(w->file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (w->fd_ < 0)
    return Status(kReportErrorCode,
                  "cannot create the page spool " + w->file_ + ": " + std::strerror(errno));
  std::string head;
  w->enc_.header(&head);
  // The header goes out in one write; a short write counts as failure and is not retried.
  if (::write(w->fd_, head.data(), head.size()) != static_cast<ssize_t>(head.size()))
    return Status(kReportErrorCode, "cannot write the page spool " + w->file_);
  // size_ is the file offset the next record will get; it starts just after the header.
  w->size_ = head.size();
  return w;
}

SpoolWriter::~SpoolWriter() {
  if (fd_ >= 0) ::close(fd_);
}

// Encodes the page with the current end of file as base, so the encoder's offsets match where the
// bytes land. It then writes the whole buffer, continuing after partial writes and retrying on
// EINTR. size_ advances only after every byte is written.
Result<uint64_t> SpoolWriter::append(const Page& page) {
  buf_.clear();
  const uint64_t offset = enc_.page(page, size_, &buf_);
  const char* p = buf_.data();
  size_t left = buf_.size();
  while (left > 0) {
    const ssize_t put = ::write(fd_, p, left);
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes makes no progress and is reported as a full disk (ENOSPC).
    if (put <= 0) {
      // Later pages would refer to bitmaps that never reached the file.
      return Status(kReportErrorCode, "cannot write the page spool " + file_ + ": " +
                                          std::strerror(put < 0 ? errno : ENOSPC));
    }
    p += put;
    left -= static_cast<size_t>(put);
  }
  size_ += buf_.size();
  // A big bitmap's buffer is not kept for the pages after it.
  if (buf_.capacity() > (1u << 20)) std::string().swap(buf_);
  return offset;
}

// The header is read and checked at open, so page() can assume the format. A file shorter than the
// header fails in read_at as cut short, and the file name is appended to any error.
Result<std::unique_ptr<SpoolReader>> SpoolReader::Open(std::string file) {
  std::unique_ptr<SpoolReader> r(new SpoolReader());
  r->file_ = std::move(file);
  r->fd_ = ::open(r->file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (r->fd_ < 0)
    return Status(kReportErrorCode,
                  "cannot open the page spool " + r->file_ + ": " + std::strerror(errno));
  std::string head;
  Status s = r->read_at(0, kSpoolHeaderSize, &head);
  if (s.ok()) s = check_header(reinterpret_cast<const uint8_t*>(head.data()), head.size());
  if (!s.ok()) return Status(s.code(), s.text() + ": " + r->file_);
  return r;
}

SpoolReader::~SpoolReader() {
  if (fd_ >= 0) ::close(fd_);
}

// pread keeps no shared file position. Partial reads are continued and EINTR is retried, while end
// of file (a read of 0) is reported as a record cut short at `offset`.
Status SpoolReader::read_at(uint64_t offset, size_t n, std::string* out) {
  out->resize(n);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, out->data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return damaged(offset, "record cut short");
    got += static_cast<size_t>(r);
  }
  return Status();
}

// Reads the page record at `offset`, then resolves its bitmap references by reading each bitmap
// record on demand. Each bitmap is cached in images_ by offset, so later pages share the same
// bytes.
Result<Page> SpoolReader::page(uint64_t offset) {
  // One record read from the file: its head, then its body.
  auto record = [this](uint64_t at, uint8_t want, std::string* body) -> Status {
    std::string head;
    if (at < kSpoolHeaderSize) return damaged(at, "record cut short");
    Status s = read_at(at, kRecordHead, &head);
    if (!s.ok()) return s;
    const auto* h = reinterpret_cast<const uint8_t*>(head.data());
    const uint32_t len = get_u32(h);
    // The kMaxRecord bound keeps a damaged length from making read_at allocate up to 4 GiB; a
    // length past the end of the file is caught by the short read instead.
    if (len > kMaxRecord) return damaged(at, "record runs past the end");
    // Reading from one byte before the body brings the kind byte along, so `body` holds exactly
    // the bytes the checksum covers, with the kind at body[0].
    s = read_at(at + kRecordHead - 1, size_t(len) + 1, body);
    if (!s.ok()) return s;
    if (checksum(reinterpret_cast<const uint8_t*>(body->data()), body->size()) != get_u32(h + 4))
      return damaged(at, "checksum");
    // A bitmap reference that points at a page record, or a page offset that points at a bitmap
    // record, is refused here.
    if (static_cast<uint8_t>((*body)[0]) != want) return damaged(at, "not the record expected");
    return Status();
  };
  std::string body;
  Status s = record(offset, kPageRecord, &body);
  if (!s.ok()) return s;
  ImageLookup image = [&](uint64_t at) -> Result<std::shared_ptr<const std::vector<uint8_t>>> {
    auto it = images_.find(at);
    if (it != images_.end()) return it->second;
    std::string bytes;
    Status st = record(at, kImageRecord, &bytes);
    if (!st.ok()) return st;
    // Drops the kind byte; the cache key is the record's offset.
    auto dib = std::make_shared<const std::vector<uint8_t>>(bytes.begin() + 1, bytes.end());
    images_.emplace(at, dib);
    return dib;
  };
  // Skips the kind byte at body[0].
  return decode_page(reinterpret_cast<const uint8_t*>(body.data()) + 1, body.size() - 1, offset,
                     image);
}

// Walks the records one after another, from the end of the header to the end of the data. A bitmap
// record becomes known only once passed, so a page can use only bitmaps that come before it. The
// first damaged record ends the walk with its error, and no partial list is returned.
Result<std::vector<Page>> decode_spool(const uint8_t* data, size_t size) {
  Status s = check_header(data, size);
  if (!s.ok()) return s;
  std::map<uint64_t, std::shared_ptr<const std::vector<uint8_t>>> images;
  ImageLookup image = [&](uint64_t at) -> Result<std::shared_ptr<const std::vector<uint8_t>>> {
    auto it = images.find(at);
    if (it == images.end()) return damaged(at, "no bitmap there");
    return it->second;
  };
  std::vector<Page> pages;
  uint64_t at = kSpoolHeaderSize;
  while (at < size) {
    uint8_t kind = 0;
    const uint8_t* body = nullptr;
    size_t n = 0;
    s = record_at(data, size, at, &kind, &body, &n);
    if (!s.ok()) return s;
    if (kind == kImageRecord) {
      images.emplace(at, std::make_shared<const std::vector<uint8_t>>(body, body + n));
    } else if (kind == kPageRecord) {
      auto page = decode_page(body, n, at, image);
      if (!page.ok()) return page.status();
      pages.push_back(std::move(*page));
    } else {
      return damaged(at, "unknown record " + std::to_string(kind));
    }
    // The next record starts after this one's head and body: a record at 12 with a 30-byte body is
    // followed by one at 51.
    at += kRecordHead + n;
  }
  return pages;
}

}  // namespace tdx::report
