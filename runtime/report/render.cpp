/*
 * Draws pages of the page model with cairo, as PNG images and PostScript documents, and hands PDF
 * documents to PdfOut. A DocumentWriter holds either a PdfOut or a cairo PostScript surface,
 * chosen by its kind at Create. add_page either forwards the page to PdfOut or sizes the surface
 * to the page, scales thousandths of an inch to points and draws it with draw(). close finishes
 * whichever output is open and marks the writer closed, so later pages are refused. render_png
 * draws one page onto a white image, and pages_to_pdf copies pages from a PageSource into a new
 * PDF, optionally in a given order.
 */
#include "runtime/report/render.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <map>
#include <mutex>
#include <tuple>

#include "runtime/report/bitmap.h"
#include "runtime/report/fonts.h"
#include "runtime/report/pdf_out.h"
#include "runtime/report/rowfile.h"
#include "runtime/text/cp1252.h"

namespace tdx::report {

namespace {

// The color holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, each scaled to 0..1;
// 0xFF8000 gives (1, 0.502, 0).
void set_rgb(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// Font faces by family and style, created once: selecting a toy face by name asks fontconfig
// every time, which costs more than drawing the text.
cairo_font_face_t* face_for(const FontSpec& f) {
  // The map and mutex are shared by all threads, and the lock covers both lookup and insertion;
  // faces are never destroyed.
  static std::mutex mu;
  static std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> lock(mu);
  // The key uses render_family of the face name, so names that map to the same family share one
  // cairo face.
  auto key = std::make_tuple(render_family(f.face.str()), f.bold, f.italic);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  cairo_font_face_t* face = cairo_toy_font_face_create(
      std::get<0>(key).c_str(), f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  faces.emplace(key, face);
  return face;
}

// Draws a text run. A clipped run puts in the text layer only the characters whose middle lies
// inside its clip (the ones a reader of the page sees); the others are drawn as outlines (the clip
// shows whatever part of them is inside), so what a reader extracts is what is printed. A label a
// hair too wide for its box keeps its last character.
void show_clipped_text(cairo_t* cr, const TextRun& t) {
  // Each piece starts at t.x plus the measured width of the characters before `from`, so a piece
  // lands where it would sit in the whole run. Outlines are a path filled with the current color.
  auto show = [cr, &t](size_t from, size_t to, bool as_text) {
    if (from >= to) return;
    const std::string utf8 = cp1252_to_utf8(t.text.substr(from, to - from));
    cairo_move_to(cr, t.x + text_width(t.font, std::string_view(t.text).substr(0, from)), t.y);
    if (as_text) {
      cairo_show_text(cr, utf8.c_str());
    } else {
      cairo_text_path(cr, utf8.c_str());
      cairo_fill(cr);
    }
  };
  const size_t n = t.text.size();
  if (!t.clipped) return show(0, n, true);
  const std::string_view text(t.text);
  const int left = t.clip.x, right = t.clip.x + t.clip.w;
  // The middle of character i, in page units.
  auto middle = [&](size_t i) {
    return t.x +
           (text_width(t.font, text.substr(0, i)) + text_width(t.font, text.substr(0, i + 1))) / 2;
  };
  size_t first = 0, last = 0;  // characters [first, last) have their middle inside the clip
  while (first < n && middle(first) < left) ++first;
  last = first;
  while (last < n && middle(last) <= right) ++last;
  show(0, first, false);
  show(first, last, true);
  show(last, n, false);
}

// Draws a page in page units (thousandths of an inch); the caller has scaled the context.
void draw(cairo_t* cr, const Page& page) {
  cairo_font_options_t* opt = cairo_font_options_create();
  // Metrics hinting is off so glyph advances are not rounded to device pixels.
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  FontSpec current;
  bool have_font = false;
  for (const PageItem& it : page.items) {
    if (auto* t = std::get_if<TextRun>(&it)) {
      if (t->text.empty()) continue;
      // A new face is set only when face, style or height change; color and underline need no new
      // face.
      if (!have_font || !(current.face == t->font.face && current.bold == t->font.bold &&
                          current.italic == t->font.italic && current.height == t->font.height)) {
        cairo_set_font_face(cr, face_for(t->font));
        cairo_set_font_size(cr, t->font.height);
        current = t->font;
        have_font = true;
      }
      if (t->clipped) {
        // save and restore keep the clip to this run and its underline only.
        cairo_save(cr);
        cairo_rectangle(cr, t->clip.x, t->clip.y, t->clip.w, t->clip.h);
        cairo_clip(cr);
      }
      set_rgb(cr, t->color);
      show_clipped_text(cr, *t);
      if (t->font.underline) {
        double w = text_width(t->font, t->text);
        // The underline is a filled bar of the whole run's width, placed a tenth of the height
        // below the baseline, at least one unit thick.
        double thick = std::max(1.0, t->font.height / 14.0);
        cairo_rectangle(cr, t->x, t->y + t->font.height / 10.0, w, thick);
        cairo_fill(cr);
      }
      if (t->clipped) cairo_restore(cr);
    } else if (auto* l = std::get_if<LineItem>(&it)) {
      set_rgb(cr, l->color);
      // A line is always at least one page unit wide; the square caps set above extend each end by
      // half the width.
      cairo_set_line_width(cr, std::max(l->width, 1));
      cairo_move_to(cr, l->x1, l->y1);
      cairo_line_to(cr, l->x2, l->y2);
      cairo_stroke(cr);
    } else if (auto* b = std::get_if<BoxItem>(&it)) {
      cairo_rectangle(cr, b->r.x, b->r.y, b->r.w, b->r.h);
      if (b->filled) {
        set_rgb(cr, b->fill);
        // fill_preserve keeps the path for the outline; without an outline, new_path drops it so
        // it does not join the next item's path.
        cairo_fill_preserve(cr);
      }
      if (b->width > 0) {
        set_rgb(cr, b->color);
        cairo_set_line_width(cr, b->width);
        cairo_stroke(cr);
      } else {
        cairo_new_path(cr);
      }
    } else if (auto* im = std::get_if<ImageItem>(&it)) {
      // Images without a DIB, with a failed conversion or an empty rectangle are skipped without
      // an error.
      if (!im->dib) continue;
      int w, h;
      auto px = dib_to_argb(*im->dib, &w, &h);
      if (!px.ok() || im->r.w <= 0 || im->r.h <= 0) continue;
      // The surface uses px's pixels in place, so it is destroyed below while px still lives; each
      // row is w * 4 bytes.
      cairo_surface_t* s = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(px->data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
      cairo_save(cr);
      cairo_translate(cr, im->r.x, im->r.y);
      // The scale makes the w by h pixels cover exactly the item's rectangle.
      cairo_scale(cr, static_cast<double>(im->r.w) / w, static_cast<double>(im->r.h) / h);
      cairo_set_source_surface(cr, s, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(s);
    }
  }
}

Status cairo_error(cairo_status_t st, std::string_view what) {
  return Status(kReportErrorCode, std::string(what) + ": " + cairo_status_to_string(st));
}

}  // namespace

struct DocumentWriter::Impl {
  // After Create exactly one of pdf and surface is set, matching kind; close clears it.
  std::unique_ptr<PdfOut> pdf;         // PDF: our own writer
  cairo_surface_t* surface = nullptr;  // PostScript: cairo's
  DocumentKind kind = DocumentKind::Pdf;
  bool closed = false;
  std::string file;
};

Result<std::unique_ptr<DocumentWriter>> DocumentWriter::Create(std::string_view file,
                                                               DocumentKind kind) {
  std::unique_ptr<DocumentWriter> w(new DocumentWriter());
  w->impl_ = std::make_unique<Impl>();
  w->impl_->kind = kind;
  w->impl_->file = std::string(file);
  if (kind == DocumentKind::Pdf) {
    auto pdf = PdfOut::Create(file);
    if (!pdf.ok()) return pdf.status();
    w->impl_->pdf = std::move(*pdf);
    return w;
  }
  const char* name = w->impl_->file.c_str();
  // The starting size is replaced by each page's own size in add_page before that page is drawn.
  w->impl_->surface = cairo_ps_surface_create(name, 612, 792);
  cairo_status_t st = cairo_surface_status(w->impl_->surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(w->impl_->surface);
    w->impl_->surface = nullptr;
    return cairo_error(st, "cannot create " + w->impl_->file);
  }
  return w;
}

DocumentWriter::~DocumentWriter() {
  // A writer still open is closed when destroyed, and its status is discarded.
  if (impl_ && (impl_->surface || impl_->pdf)) (void)close();
}

void DocumentWriter::set_info(PdfField field, std::string_view text) {
  // Information fields reach only PDF output; PostScript ignores them.
  if (impl_->pdf) impl_->pdf->set_info(field, text);
}

Status DocumentWriter::add_page(const Page& page) {
  if (impl_->closed) return Status(kReportErrorCode, "document is closed");
  if (impl_->pdf) {
    Status s = impl_->pdf->add_page(page);
    // pages_ counts only pages that were written successfully.
    if (s.ok()) ++pages_;
    return s;
  }
  if (!impl_->surface) return Status(kReportErrorCode, "document is closed");
  if (page.width <= 0 || page.height <= 0) return Status(kReportErrorCode, "page without size");
  // Thousandths of an inch become points: a width of 8500 gives 612.
  const double wpt = page.width * 72.0 / 1000.0, hpt = page.height * 72.0 / 1000.0;
  cairo_ps_surface_set_size(impl_->surface, wpt, hpt);
  cairo_t* cr = cairo_create(impl_->surface);
  cairo_scale(cr, 72.0 / 1000.0, 72.0 / 1000.0);
  draw(cr, page);
  cairo_show_page(cr);
  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  if (st != CAIRO_STATUS_SUCCESS) return cairo_error(st, "drawing a page");
  ++pages_;
  return Status();
}

Status DocumentWriter::close() {
  if (impl_->pdf) {
    Status s = impl_->pdf->close();
    // The writer is released and marked closed even when close fails; a second close then returns
    // success.
    impl_->pdf.reset();
    impl_->closed = true;
    return s;
  }
  if (!impl_->surface) return Status();
  cairo_surface_finish(impl_->surface);
  cairo_status_t st = cairo_surface_status(impl_->surface);
  cairo_surface_destroy(impl_->surface);
  impl_->surface = nullptr;
  impl_->closed = true;
  if (st != CAIRO_STATUS_SUCCESS) return cairo_error(st, "writing " + impl_->file);
  return Status();
}

Status render_png(const Page& page, double dpi, std::string_view file) {
  // The rounding below turns a page 8500 wide at 96 dpi into 816 pixels.
  if (dpi <= 0 || dpi > 1200) return Status(kReportErrorCode, "resolution out of range");
  int w = static_cast<int>(page.width * dpi / 1000.0 + 0.5);
  int h = static_cast<int>(page.height * dpi / 1000.0 + 0.5);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  // The image is painted white first, since a new image surface starts black.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, dpi / 1000.0, dpi / 1000.0);
  draw(cr, page);
  cairo_destroy(cr);
  std::string name(file);
  cairo_status_t st = cairo_surface_write_to_png(s, name.c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) return cairo_error(st, "writing " + name);
  return Status();
}

Status pages_to_pdf(const PageSource& pages, std::string_view pdf_file,
                    const std::vector<size_t>* order) {
  auto doc = DocumentWriter::Create(pdf_file, DocumentKind::Pdf);
  if (!doc.ok()) return doc.status();
  // With an order, pages are taken by the indices it lists, in its sequence; without one, every
  // page in source order.
  const size_t n = order ? order->size() : pages.size();
  for (size_t k = 0; k < n; ++k) {
    auto page = pages.page(order ? (*order)[k] : k);
    // On a failure the writer is destroyed on return, and its destructor closes the PDF with the
    // pages added so far.
    if (!page.ok()) return page.status();
    Status s = (*doc)->add_page(*page);
    if (!s.ok()) return s;
  }
  return (*doc)->close();
}

Status page_images_to_pdf(const std::vector<std::string>& images, std::string_view pdf_file) {
  // Each listed image file becomes one page through PageImageFiles, in the list's order.
  return pages_to_pdf(PageImageFiles(images), pdf_file);
}

}  // namespace tdx::report
