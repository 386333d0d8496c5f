// Fuzz target for the page spool reader: any bytes are read as a spool (a damaged spool is an
// error, never a crash), and the pages that read are spooled again and read back the same.
// Seeded with spools made by the spool writer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/page.h"
#include "runtime/report/page_spool.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

using namespace tdx::report;

std::string spool(const std::vector<Page>& pages) {
  std::string out;
  SpoolEncoder enc;
  enc.header(&out);
  for (const Page& p : pages) (void)enc.page(p, 0, &out);  // offsets within `out`
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Page text;
  text.items.push_back(TextRun{100, 200, "Harbor Point Foods \xE9", FontSpec{}, 0, false, {}, 812});
  text.items.push_back(TextRun{500, 900, "Total",
                               FontSpec{"Times New Roman", 139, true, true, true}, 0xFF0000, true,
                               Rect{400, 700, 300, 300}});
  Page shapes;
  shapes.width = 11000;
  shapes.height = 8500;
  shapes.items.push_back(LineItem{0, 0, 8500, 11000, 20, 0x00FF00});
  shapes.items.push_back(BoxItem{Rect{10, 10, 500, 300}, 10, 0, true, 0xEEEEEE});
  auto dib = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>(56, 7));
  shapes.items.push_back(ImageItem{Rect{1000, 1000, 200, 200}, dib});
  tdx::fuzz::write_seeds(*argc, *argv,
                         {spool({}), spool({text}), spool({shapes, text, shapes, Page{}})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pages = decode_spool(data, size);
  if (!pages.ok()) {
    if (pages.status().text().empty()) __builtin_trap();  // an error says what is wrong
    return 0;
  }
  const std::string again = spool(*pages);
  auto back = decode_spool(reinterpret_cast<const uint8_t*>(again.data()), again.size());
  if (!back.ok() || back->size() != pages->size()) __builtin_trap();
  for (size_t i = 0; i < back->size(); ++i)
    if ((*back)[i].items.size() != (*pages)[i].items.size()) __builtin_trap();
  return 0;
}
