// Fuzz target for the page-image reader: any bytes are read as a page image (a damaged file is
// an error, never a crash), and a page that reads is written and read again. Seeded with page
// images made by the page writer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/page.h"
#include "runtime/report/wmf.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A 2x2 24-bit DIB: BITMAPINFOHEADER and two padded rows.
std::shared_ptr<const std::vector<uint8_t>> small_dib() {
  std::vector<uint8_t> d(40 + 16, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);
  d[12] = 1;
  d[14] = 24;
  for (size_t i = 40; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i * 37);
  return std::make_shared<const std::vector<uint8_t>>(std::move(d));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tdx::report;
  Page text;
  text.items.push_back(TextRun{100, 200, "Harbor Point Foods \xE9", FontSpec{}, 0, false, {}});
  TextRun bold{500,
               900,
               "Total",
               FontSpec{"Times New Roman", 139, true, true, true},
               0xFF0000,
               true,
               Rect{400, 700, 300, 300}};
  text.items.push_back(bold);
  Page shapes;
  shapes.width = 11000;
  shapes.height = 8500;
  shapes.items.push_back(LineItem{0, 0, 8500, 11000, 20, 0x00FF00});
  shapes.items.push_back(BoxItem{Rect{10, 10, 500, 300}, 10, 0, true, 0xEEEEEE});
  shapes.items.push_back(ImageItem{Rect{1000, 1000, 200, 200}, small_dib()});
  tdx::fuzz::write_seeds(
      *argc, *argv, {bytes(write_wmf(Page{})), bytes(write_wmf(text)), bytes(write_wmf(shapes))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)tdx::report::read_placeable_header(data, size);
  tdx::Result<tdx::report::Page> page = tdx::report::read_wmf(data, size);
  if (!page.ok()) {
    if (page.status().text().empty()) __builtin_trap();  // an error says what is wrong
    return 0;
  }
  std::vector<uint8_t> again = tdx::report::write_wmf(*page);
  if (!tdx::report::read_wmf(again.data(), again.size()).ok()) __builtin_trap();
  return 0;
}
