/*
 * Maps layout face names to installed families and measures each family and style once through
 * cairo, caching the results for the whole process. font_metrics first reads a lock-free slot
 * indexed by face and style; on a miss it resolves the family, takes the mutex, then finds or
 * measures the entry in the map keyed by family and style, and publishes its pointer into the
 * slot. Entries are never erased from the map, so every reference handed out stays valid for the
 * life of the process.
 */
#include "runtime/report/fonts.h"

#include <cairo.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "runtime/text/cp1252.h"

namespace tdx::report {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::mutex g_mu;
// Keyed by the rendered family rather than the layout face, so "Arial" and "Helvetica" share one
// measurement.
std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<FontMetrics>> g_metrics;

// Metrics by face index and style (bold 2, italic 1), set once each.
std::atomic<const FontMetrics*> g_resolved[FaceName::kMaxFaceNames][4] = {};

std::unique_ptr<FontMetrics> measure(const std::string& family, bool bold, bool italic) {
  auto m = std::make_unique<FontMetrics>();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, opt);
  cairo_select_font_face(cr, family.c_str(),
                         italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // Measuring at 1000 units and dividing by that size gives per-em ratios with fine precision;
  // with hint metrics off, advances are not rounded to whole device units.
  const double kSize = 1000.0;
  cairo_set_font_size(cr, kSize);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  m->ascent = fe.ascent / kSize;
  m->descent = fe.descent / kSize;
  for (int b = 0; b < 256; ++b) {
    // Bytes below 32 keep an advance of 0, except tab, which takes the width of a space after the
    // loop.
    if (b < 32) continue;
    std::string ch(1, static_cast<char>(b));
    // cairo takes UTF-8, so each Windows-1252 byte is converted first and the glyph that byte
    // stands for is measured.
    std::string utf8 = cp1252_to_utf8(ch);
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8.c_str(), &te);
    m->advance[b] = te.x_advance / kSize;
  }
  m->advance[static_cast<unsigned char>('\t')] = m->advance[static_cast<unsigned char>(' ')];
  cairo_font_options_destroy(opt);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return m;
}

}  // namespace

std::string render_family(std::string_view face) {
  std::string f = lower(face);
  if (f == "arial" || f == "ms sans serif" || f == "microsoft sans serif" || f == "helvetica" ||
      f.empty())
    return "Liberation Sans";
  if (f == "times new roman" || f == "times") return "Liberation Serif";
  if (f == "courier new" || f == "courier") return "Liberation Mono";
  if (f == "tahoma" || f == "verdana") return "DejaVu Sans";
  return std::string(face);
}

const FontMetrics& font_metrics(const FontSpec& font) {
  // Style index: bold adds 2 and italic adds 1, so bold italic uses slot 3.
  auto& slot = g_resolved[font.face.index()][(font.bold ? 2 : 0) | (font.italic ? 1 : 0)];
  // The acquire load pairs with the release store below, so a non-null pointer always sees fully
  // measured metrics.
  if (const FontMetrics* m = slot.load(std::memory_order_acquire)) return *m;
  std::string family = render_family(font.face.str());
  // Two threads can both miss the slot; the map lookup under the lock makes the second one reuse
  // the first one's measurement instead of measuring again.
  std::lock_guard<std::mutex> lock(g_mu);
  auto key = std::make_tuple(family, font.bold, font.italic);
  auto it = g_metrics.find(key);
  if (it == g_metrics.end()) {
    it = g_metrics.emplace(key, measure(family, font.bold, font.italic)).first;
  }
  slot.store(it->second.get(), std::memory_order_release);
  return *it->second;
}

int text_width(const FontSpec& font, std::string_view text) {
  return text_width(font_metrics(font), font.height, text);
}

int line_height(const FontSpec& font) { return line_height(font_metrics(font), font.height); }

int font_ascent(const FontSpec& font) { return font_ascent(font_metrics(font), font.height); }

}  // namespace tdx::report
