// The page spool: pages come back exactly as they went in (every item kind and the values at
// the edges of the encoding), a bitmap shown on many pages is stored once, and a spool that is
// cut short or damaged anywhere gives an error, never a crash or a wrong page.
#include "runtime/report/page_spool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tdx::report {
namespace {

std::shared_ptr<const std::vector<uint8_t>> dib(uint8_t seed, size_t size) {
  std::vector<uint8_t> d(size);
  for (size_t i = 0; i < size; ++i) d[i] = static_cast<uint8_t>(seed + i * 7);
  return std::make_shared<const std::vector<uint8_t>>(std::move(d));
}

// Every field of every item, so that a field the spool forgets shows.
std::string describe(const Page& p) {
  std::string s = std::to_string(p.width) + "x" + std::to_string(p.height) + "\n";
  auto n = [&](long long v) { s += std::to_string(v) + ' '; };
  for (const PageItem& it : p.items) {
    if (auto* t = std::get_if<TextRun>(&it)) {
      s += "T " + t->font.face.str() + ' ';
      n(t->font.height), n(t->font.bold), n(t->font.italic), n(t->font.underline);
      n(t->x), n(t->y), n(t->color), n(t->clipped), n(t->width);
      if (t->clipped) n(t->clip.x), n(t->clip.y), n(t->clip.w), n(t->clip.h);
      s += "[" + t->text + "]";
    } else if (auto* l = std::get_if<LineItem>(&it)) {
      s += "L ", n(l->x1), n(l->y1), n(l->x2), n(l->y2), n(l->width), n(l->color);
    } else if (auto* b = std::get_if<BoxItem>(&it)) {
      s += "B ", n(b->r.x), n(b->r.y), n(b->r.w), n(b->r.h), n(b->width), n(b->color);
      n(b->filled), n(b->fill);
    } else if (auto* im = std::get_if<ImageItem>(&it)) {
      s += "I ", n(im->r.x), n(im->r.y), n(im->r.w), n(im->r.h);
      s += im->dib ? std::string(im->dib->begin(), im->dib->end()) : "none";
    }
    s += '\n';
  }
  return s;
}

// Two pages sharing a bitmap, and a third with every value at an edge.
std::vector<Page> sample_pages(std::shared_ptr<const std::vector<uint8_t>> logo) {
  Page a;
  a.items.push_back(TextRun{100, 200, "Harbor Point Foods \xE9", FontSpec{}, 0, false, {}, 1234});
  a.items.push_back(TextRun{500, 900, "Total", FontSpec{"Times New Roman", 139, true, true, true},
                            0xFF0000, true, Rect{400, 700, 300, 300}});
  a.items.push_back(TextRun{0, 0, "", FontSpec{"Tahoma", 111}, 0, false, {}});  // a page count
  a.items.push_back(LineItem{0, 0, 8500, 11000, 20, 0x00FF00});
  a.items.push_back(BoxItem{Rect{10, 10, 500, 300}, 0, 0x123456, true, 0xEEEEEE});
  a.items.push_back(ImageItem{Rect{1000, 1000, 200, 200}, logo});
  Page b;
  b.width = 11000, b.height = 8500;
  b.items.push_back(ImageItem{Rect{1000, 1000, 200, 200}, logo});
  b.items.push_back(ImageItem{Rect{-5, -5, 0, 0}, nullptr});
  // The same picture loaded again: other bytes in memory, the same contents.
  b.items.push_back(
      ImageItem{Rect{0, 0, 10, 10}, std::make_shared<const std::vector<uint8_t>>(*logo)});
  Page edge;
  edge.width = INT_MAX, edge.height = INT_MIN;
  edge.items.push_back(LineItem{INT_MIN, INT_MAX, -1, 0, -10, 0xFFFFFFFF});
  edge.items.push_back(BoxItem{Rect{-40000, 40000, INT_MAX, INT_MIN}, 10, 0, false, 0});
  edge.items.push_back(TextRun{-32768, 32768, std::string("a\0b\r\n", 5),
                               FontSpec{"Courier New", -7, false, false, true}, 1, true,
                               Rect{INT_MIN, 0, 0, INT_MAX}, INT_MIN});
  edge.items.push_back(TextRun{1, 1, std::string(70000, 'x'), FontSpec{}, 0, false, {}});
  return {a, b, edge, Page{}};
}

class PageSpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("spool-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "pages.spool").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string slurp() {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(PageSpoolTest, PagesComeBackExactlyAndABitmapIsStoredOnce) {
  auto logo = dib(3, 50000);
  const std::vector<Page> pages = sample_pages(logo);
  auto w = SpoolWriter::Create(file_);
  ASSERT_TRUE(w.ok()) << w.status().ToString();
  std::vector<uint64_t> at;
  for (const Page& p : pages) {
    auto offset = (*w)->append(p);
    ASSERT_TRUE(offset.ok()) << offset.status().ToString();
    at.push_back(*offset);
  }
  // The bitmap once (shown three times, loaded twice), the long text once: nothing else of that
  // size.
  const std::string bytes = slurp();
  EXPECT_LT(bytes.size(), 50000u + 70000u + 1000u);

  auto r = SpoolReader::Open(file_);
  ASSERT_TRUE(r.ok()) << r.status().ToString();
  std::vector<Page> back;
  for (size_t i : {2, 0, 1, 3}) {  // any order
    auto p = (*r)->page(at[i]);
    ASSERT_TRUE(p.ok()) << i << ": " << p.status().ToString();
    EXPECT_EQ(describe(*p), describe(pages[i])) << i;
  }
  auto first = (*r)->page(at[0]), second = (*r)->page(at[1]);
  ASSERT_TRUE(first.ok() && second.ok());
  // The pages read share the bitmap again.
  EXPECT_EQ(std::get<ImageItem>(first->items[5]).dib, std::get<ImageItem>(second->items[0]).dib);

  auto all = decode_spool(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(all.ok()) << all.status().ToString();
  ASSERT_EQ(all->size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(describe((*all)[i]), describe(pages[i]));

  // An offset that is not a page's record is refused.
  for (uint64_t wrong : std::vector<uint64_t>{0, at[0] - 1, at[0] + 1, bytes.size(), ~0ull})
    EXPECT_FALSE((*r)->page(wrong).ok()) << wrong;
}

// Cut anywhere, or with any byte changed, the spool reads as an error (or, cut between records,
// as the pages before the cut): never a crash, never a page that differs from what was written.
TEST_F(PageSpoolTest, DamageAnywhereIsAnError) {
  const std::vector<Page> pages = sample_pages(dib(9, 300));
  std::string good;
  SpoolEncoder enc;
  enc.header(&good);
  for (const Page& p : pages) {
    std::string rec;
    (void)enc.page(p, good.size(), &rec);
    good += rec;
  }
  // Where each record ends: its length is its first four bytes after a 9-byte head.
  std::vector<size_t> ends;
  for (size_t at = kSpoolHeaderSize; at < good.size();) {
    uint32_t len;
    std::memcpy(&len, good.data() + at, 4);
    at += 9 + len;
    ends.push_back(at);
  }
  ASSERT_EQ(ends.back(), good.size());
  auto read = [](const std::string& s) {
    return decode_spool(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  for (size_t n = 0; n < good.size(); n += (n < 2000 ? 1 : 97)) {
    auto r = read(good.substr(0, n));
    const bool boundary = n == kSpoolHeaderSize || std::count(ends.begin(), ends.end(), n);
    ASSERT_EQ(r.ok(), boundary) << "cut at " << n;
    if (!r.ok()) EXPECT_FALSE(r.status().text().empty());
  }
  for (size_t i = 0; i < good.size(); i += (i < 2000 ? 1 : 53)) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x20);
    auto r = read(bad);
    if (!r.ok()) continue;
    // Only the header's reserved word may change unseen.
    EXPECT_TRUE(i == 10 || i == 11) << "byte " << i;
  }
  // A file that is not a spool, or of another version.
  std::string other = good;
  other[8] = 2;
  EXPECT_FALSE(read(other).ok());
  std::ofstream(file_, std::ios::binary) << "TDXSPOOX";
  EXPECT_FALSE(SpoolReader::Open(file_).ok());
  EXPECT_FALSE(SpoolReader::Open(file_ + ".none").ok());
}

}  // namespace
}  // namespace tdx::report
