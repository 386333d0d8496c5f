/*
 * Collects a PDF in memory and renders it only in write(). set_info fills six text fields. The
 * add_image calls register images, either a parsed page-image display list or a page index into a
 * PageSource that is read again at write time. begin_page, place_image and end_page record pages
 * and placements, and begin_page must be paired with end_page. write() needs no page open: it
 * converts sizes from thousandths of a point to report units, scales each image into its
 * rectangle, writes a temporary file and renames it over the target.
 */
#include "platform/pdf/pdf_document.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/path/path.h"
#include "runtime/report/render.h"
#include "runtime/report/wmf.h"

namespace tdx::platform {

namespace {

// Thousandths of a point to the report engine's thousandths of an inch.
double to_units(int64_t mpt) { return static_cast<double>(mpt) / 72.0; }
// 72000 thousandths of a point are an inch, which is 1000 units, hence the division by 72 above:
// 612000 gives 8500. Halves round away from zero.
int round_units(double v) { return static_cast<int>(std::lround(v)); }

// The image's items moved to (x, y) and scaled by (sx, sy), in page units.
void place_items(const report::Page& img, double x, double y, double sx, double sy,
                 std::vector<report::PageItem>* out) {
  // X and Y move and scale a coordinate; W and H only scale a length. With x = 100 and sx = 0.5, a
  // point at 40 lands at 120 and a width of 40 becomes 20.
  auto X = [&](int v) { return round_units(x + v * sx); };
  auto Y = [&](int v) { return round_units(y + v * sy); };
  auto W = [&](int v) { return round_units(v * sx); };
  auto H = [&](int v) { return round_units(v * sy); };
  auto R = [&](const report::Rect& r) { return report::Rect{X(r.x), Y(r.y), W(r.w), H(r.h)}; };
  // An image placed at the origin at its own size has its items copied unchanged.
  const bool unit = sx == 1.0 && sy == 1.0 && x == 0 && y == 0;
  for (const report::PageItem& it : img.items) {
    if (unit) {
      out->push_back(it);
      continue;
    }
    if (auto* t = std::get_if<report::TextRun>(&it)) {
      report::TextRun r = *t;
      r.x = X(t->x), r.y = Y(t->y);
      // A scaled text never shrinks to height 0.
      r.font.height = std::max(1, H(t->font.height));
      r.clip = R(t->clip);
      out->push_back(std::move(r));
    } else if (auto* l = std::get_if<report::LineItem>(&it)) {
      report::LineItem r = *l;
      r.x1 = X(l->x1), r.y1 = Y(l->y1), r.x2 = X(l->x2), r.y2 = Y(l->y2);
      // A positive line width stays at least 1 after scaling (1 at sx 0.4 rounds to 0 and is
      // raised to 1); a width of 0 stays 0.
      r.width = std::max(l->width > 0 ? 1 : 0, W(l->width));
      out->push_back(r);
    } else if (auto* b = std::get_if<report::BoxItem>(&it)) {
      report::BoxItem r = *b;
      r.r = R(b->r);
      r.width = std::max(b->width > 0 ? 1 : 0, W(b->width));
      out->push_back(r);
    } else if (auto* im = std::get_if<report::ImageItem>(&it)) {
      report::ImageItem r = *im;
      r.r = R(im->r);
      out->push_back(std::move(r));
    }
  }
}

// Shared by all documents in the process; together with the process id it keeps temporary names
// distinct.
std::atomic<unsigned> temp_counter{0};

}  // namespace

void PdfDocument::set_info(PdfInfo field, std::string_view text) {
  // PdfInfo values 0 to 5 index info_ directly.
  info_[static_cast<int>(field)] = std::string(text);
}

Result<std::vector<uint32_t>> PdfDocument::add_images_from_file(std::string_view file) {
  // The Windows-style name is mapped to a local path before the metafile is parsed, and the parsed
  // display list is kept until write().
  auto path = map_path(file);
  if (!path.ok()) return Status(kPdfBadImage, std::string(file) + ": " + path.status().text());
  auto page = report::read_wmf_file(*path);
  if (!page.ok()) {
    return Status(kPdfBadImage, std::string(file) + ": " + page.status().text());
  }
  images_.push_back({std::move(*page), nullptr, 0});
  // Identifiers are 1-based, the new image's index plus one, so 0 is never a valid id.
  return std::vector<uint32_t>{static_cast<uint32_t>(images_.size())};
}

Result<uint32_t> PdfDocument::add_image_from_source(const report::PageSource& pages, size_t i,
                                                    report::Rect* size) {
  if (i >= pages.size()) return Status(kPdfBadImage, "no page " + std::to_string(i + 1));
  // The page is read only to check it and to report its size. Only the source pointer and index
  // are kept, so the source must still exist at write().
  auto page = pages.page(i);
  if (!page.ok()) return Status(kPdfBadImage, page.status().text());
  if (size) *size = {0, 0, page->width, page->height};
  images_.push_back({report::Page(), &pages, i});
  return static_cast<uint32_t>(images_.size());
}

Status PdfDocument::begin_page(int64_t width, int64_t height) {
  if (page_open_) return Status(kPdfBadPage, "a page is already open");
  if (width <= 0 || height <= 0) return Status(kPdfBadPage, "a page needs a size above 0");
  pages_.push_back({width, height, {}});
  page_open_ = true;
  return Status();
}

Status PdfDocument::place_image(uint32_t id, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!page_open_) return Status(kPdfBadPage, "no page is open");
  if (id == 0 || id > images_.size()) return Status(kPdfBadImage, "no such image");
  // Coordinates are stored as given; they are converted and scaled only in write().
  pages_.back().images.push_back({id, x, y, width, height});
  return Status();
}

Status PdfDocument::end_page() {
  if (!page_open_) return Status(kPdfBadPage, "no page is open");
  // A page without placements is still written, blank, at its size.
  page_open_ = false;
  return Status();
}

Status PdfDocument::write(std::string_view file) {
  if (page_open_) return Status(kPdfBadPage, "a page is still open");
  auto mapped = map_path(file);
  if (!mapped.ok()) {
    return Status(kPdfWriteFailed, "The PDF file " + std::string(file) +
                                       " cannot be written: " + mapped.status().text());
  }
  namespace fs = std::filesystem;
  // Target Q.pdf in process 1234 is first written to Q.pdf.part1234-0.
  const fs::path target(*mapped);
  // A name of our own beside the target: renamed over it only once complete.
  const fs::path temp =
      target.string() + ".part" + std::to_string(::getpid()) + "-" + std::to_string(temp_counter++);
  // Every failure from here on goes through fail, which deletes the temporary file so nothing is
  // left beside the target.
  auto fail = [&](const std::string& why) {
    std::error_code ec;
    fs::remove(temp, ec);
    return Status(kPdfWriteFailed,
                  "The PDF file " + std::string(file) + " could not be written: " + why);
  };
  auto doc = report::DocumentWriter::Create(temp.string(), report::DocumentKind::Pdf);
  if (!doc.ok()) return fail(doc.status().text());
  // Field i of info_ goes to the writer's field i by number, so every field, empty ones included,
  // replaces the writer's own.
  for (int i = 0; i < 6; ++i) (*doc)->set_info(static_cast<report::PdfField>(i), info_[i]);
  for (const PageSpec& ps : pages_) {
    report::Page out;
    out.width = round_units(to_units(ps.width));
    out.height = round_units(to_units(ps.height));
    for (const Placed& p : ps.images) {
      const Image& image = images_[p.id - 1];
      Result<report::Page> read = report::Page();
      // A source page is read again here and dropped once its placement is built, so at most one
      // such page is held at a time.
      if (image.source) {
        read = image.source->page(image.index);
        if (!read.ok()) {
          (void)(*doc)->close();
          return fail(read.status().text());
        }
      }
      const report::Page& img = image.source ? *read : image.page;
      // The scale is the target size in units over the image's own size. An image 8500 units wide
      // placed 306000 wide (4250 units) gets sx = 0.5; an image of width 0 is left unscaled.
      const double sx = img.width > 0 ? to_units(p.w) / img.width : 1.0;
      const double sy = img.height > 0 ? to_units(p.h) / img.height : 1.0;
      place_items(img, to_units(p.x), to_units(p.y), sx, sy, &out.items);
    }
    Status s = (*doc)->add_page(out);
    if (!s.ok()) {
      (void)(*doc)->close();
      return fail(s.text());
    }
  }
  // close() completes the file, so its result is checked before the rename.
  Status s = (*doc)->close();
  if (!s.ok()) return fail(s.text());
  std::error_code ec;
  // The rename replaces an existing target in one step. If it fails, the temporary file is removed
  // and the target stays as it was.
  fs::rename(temp, target, ec);
  if (ec) return fail(ec.message());
  return Status();
}

}  // namespace tdx::platform
