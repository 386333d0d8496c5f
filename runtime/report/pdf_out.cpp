/*
 * Writes report pages as a PDF file. Create() writes the header. add_page() turns each page's
 * items into a deflated content stream plus a page object, and on the way gathers the fonts (one
 * slot per rendered family and style, with the character codes shown) and the images (one object
 * per distinct bitmap). close() writes the subset fonts with their widths and ToUnicode maps, one
 * resource dictionary shared by every page, the page tree, catalog, info, cross-reference table
 * and trailer. Objects 1 to 4 are reserved for catalog, page tree, resources and info; every other
 * object takes the next number when made, and offsets keeps each one's byte position for the
 * cross-reference table.
 */
#include "runtime/report/pdf_out.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/report/bitmap.h"
#include "runtime/report/fonts.h"
#include "runtime/report/rowfile.h"
#include "runtime/text/cp1252.h"

namespace tdx::report {

namespace {

// ---- Windows-1252 bytes as Unicode code points ----

const std::array<uint32_t, 256>& unicode_of_bytes() {
  // Built once per process. Each byte is converted to UTF-8 and the sequence is decoded back to
  // one code point. The lead byte's high bits give the number of continuation bytes: a lead of
  // 0xE2 has two and keeps its low four bits (2), and each continuation adds six bits. A byte with
  // no conversion maps to 0.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const std::string u8 = cp1252_to_utf8(std::string(1, static_cast<char>(b)));
      uint32_t cp = 0;
      const unsigned char c = u8.empty() ? 0 : static_cast<unsigned char>(u8[0]);
      const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      cp = extra ? c & (0x3F >> extra) : c;
      for (int k = 1; k <= extra && k < static_cast<int>(u8.size()); ++k)
        cp = cp << 6 | (static_cast<unsigned char>(u8[k]) & 0x3F);
      t[b] = cp;
    }
    return t;
  }();
  return table;
}

// ---- Font files, found once per family and style for the whole process ----

struct FaceFile {
  // Owns one harfbuzz face and font and destroys both; copying is deleted so they are destroyed
  // once. Metrics are in thousandths of an em and keep these defaults when the font does not give
  // them.
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;  // at the face's own units per em, for outlines
  unsigned upem = 1000;
  std::string ps_name;
  int bbox[4] = {0, 0, 1000, 1000};  // per 1000 em
  int ascent = 800, descent = -200, cap_height = 700;
  double italic_angle = 0;
  bool serif = false;
  FaceFile() = default;
  FaceFile(const FaceFile&) = delete;
  FaceFile& operator=(const FaceFile&) = delete;
  ~FaceFile() {
    hb_font_destroy(font);
    hb_face_destroy(face);
  }
};

// A signed 16-bit big-endian number, as TrueType tables store them.
int16_t be16(const char* p) {
  return static_cast<int16_t>(static_cast<unsigned char>(p[0]) << 8 |
                              static_cast<unsigned char>(p[1]));
}

// Asks fontconfig for the best file for the family at bold or medium weight and italic or roman
// slant, after its usual substitutions, then loads that file and face index with harfbuzz. Null
// when nothing matches or the file cannot be read. Metrics become thousandths of an em with k =
// 1000 / upem: for a 2048-unit em, 2048 becomes 1000.
std::unique_ptr<FaceFile> open_face(const std::string& family, bool bold, bool italic) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!match) return nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  std::string path;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternDestroy(match);
  if (path.empty()) return nullptr;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) return nullptr;
  auto f = std::make_unique<FaceFile>();
  f->face = hb_face_create(blob, static_cast<unsigned>(index));
  // The face holds its own reference to the blob, so the local one is released.
  hb_blob_destroy(blob);
  hb_face_make_immutable(f->face);
  f->upem = hb_face_get_upem(f->face);
  f->font = hb_font_create(f->face);
  hb_font_make_immutable(f->font);
  const double k = 1000.0 / f->upem;
  char name[128];
  unsigned len = sizeof name;
  // len is the buffer size going in and the name's length coming out.
  if (hb_ot_name_get_utf8(f->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &len, name) >
      0) {
    for (unsigned i = 0; i < len && name[i]; ++i) {
      const char c = name[i];
      // A PDF name: keep letters, digits and a few marks.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_')
        f->ps_name += c;
    }
  }
  if (f->ps_name.empty()) f->ps_name = "Font";
  hb_blob_t* head = hb_face_reference_table(f->face, HB_TAG('h', 'e', 'a', 'd'));
  unsigned hlen = 0;
  const char* h = hb_blob_get_data(head, &hlen);
  // The 'head' table keeps xMin, yMin, xMax and yMax at bytes 36 to 43; a table shorter than 44
  // bytes leaves the default box.
  if (hlen >= 44) {
    for (int i = 0; i < 4; ++i)
      f->bbox[i] = static_cast<int>(std::lround(be16(h + 36 + 2 * i) * k));
  }
  hb_blob_destroy(head);
  hb_font_extents_t ext;
  if (hb_font_get_h_extents(f->font, &ext)) {
    f->ascent = static_cast<int>(std::lround(ext.ascender * k));
    f->descent = static_cast<int>(std::lround(ext.descender * k));
  }
  hb_position_t cap = 0;
  if (hb_ot_metrics_get_position(f->font, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) && cap > 0)
    f->cap_height = static_cast<int>(std::lround(cap * k));
  f->italic_angle = hb_style_get_value(f->font, HB_STYLE_TAG_SLANT_ANGLE);
  // Serif is a guess from the family name alone; it only sets one descriptor flag.
  f->serif = family.find("Serif") != std::string::npos || family.find("Times") != std::string::npos;
  return f;
}

// The face file that draws a family and style; null when none can be found.
const FaceFile* face_file(const std::string& family, bool bold, bool italic) {
  // Process-wide cache under a mutex. A failed lookup is stored as null too, so a missing family
  // is searched only once. Entries are never removed, so the pointers handed out stay valid.
  static std::mutex mu;
  static std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<FaceFile>> faces;
  std::lock_guard<std::mutex> lock(mu);
  auto key = std::make_tuple(family, bold, italic);
  auto it = faces.find(key);
  if (it == faces.end()) it = faces.emplace(key, open_face(family, bold, italic)).first;
  return it->second.get();
}

// ---- Content stream text ----

void put_int(std::string& out, long long v) {
  // Twenty-four characters hold any long long.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// A number with at most three decimals, trailing zeros dropped.
void put_num(std::string& out, double v) {
  // 2.0004 is written as 2, 0.5 as 0.5 (trimmed from 0.500) and 1.25 as 1.25; a value within
  // 0.0005 of a whole number is written as that number.
  const double r = std::round(v);
  if (std::fabs(v - r) < 0.0005) return put_int(out, static_cast<long long>(r));
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  char* end = res.ptr;
  while (end > buf && end[-1] == '0') --end;
  if (end > buf && end[-1] == '.') --end;
  out.append(buf, end);
}

// Takes 0xRRGGBB, red in bits 16 to 23, and writes each component as a fraction of 255: 0xFF8000
// with "rg" gives "1 0.502 0 rg".
void put_color(std::string& out, uint32_t c, const char* op) {
  for (int shift : {16, 8, 0}) {
    put_num(out, ((c >> shift) & 0xFF) / 255.0);
    out += ' ';
  }
  out += op;
  out += '\n';
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string pdf_text_string(std::string_view cp1252) {
  // Each byte becomes four hex digits of its code point: "A" gives <FEFF0041>.
  const auto& uni = unicode_of_bytes();
  std::string out = "<FEFF";
  char buf[8];
  for (unsigned char c : cp1252) {
    std::snprintf(buf, sizeof buf, "%04X", uni[c] & 0xFFFFu);
    out += buf;
  }
  return out + ">";
}

// Glyph outlines into a content stream, in page units: the glyph's origin at (x0, y0), `scale`
// page units per font unit, font y up turned to page y down.
struct OutlineSink {
  std::string* out;
  double x0, y0, scale;
  // Writes one coordinate pair, with x scaled from the origin and y scaled and subtracted, since
  // font y grows upward and page y downward.
  void point(float x, float y) {
    put_num(*out, x0 + x * scale);
    *out += ' ';
    put_num(*out, y0 - y * scale);
    *out += ' ';
  }
};

hb_draw_funcs_t* outline_funcs() {
  // Built once, made immutable and shared by every glyph drawn. Each callback appends one path
  // operator (m, l, c or h) to the sink's stream.
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(
        f,
        [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
          auto* s = static_cast<OutlineSink*>(d);
          s->point(x, y);
          *s->out += "m\n";
        },
        nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(
        f,
        [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
          auto* s = static_cast<OutlineSink*>(d);
          s->point(x, y);
          *s->out += "l\n";
        },
        nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(
        f,
        [](hb_draw_funcs_t*, void* d, hb_draw_state_t* st, float cx, float cy, float x, float y,
           void*) {
          auto* s = static_cast<OutlineSink*>(d);
          // The quadratic's control point as the cubic's two.
          s->point(st->current_x + 2.0f / 3 * (cx - st->current_x),
                   st->current_y + 2.0f / 3 * (cy - st->current_y));
          // The cubic's control points lie two thirds of the way from each end toward the
          // quadratic's control point. With start (0,0), control (3,0) and end (3,3) they are
          // (2,0) and (3,1).
          s->point(x + 2.0f / 3 * (cx - x), y + 2.0f / 3 * (cy - y));
          s->point(x, y);
          *s->out += "c\n";
        },
        nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(
        f,
        [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y,
           float x, float y, void*) {
          auto* s = static_cast<OutlineSink*>(d);
          s->point(c1x, c1y);
          s->point(c2x, c2y);
          s->point(x, y);
          *s->out += "c\n";
        },
        nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(
        f,
        [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, void*) {
          *static_cast<OutlineSink*>(d)->out += "h\n";
        },
        nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// One deflate stream, reset for every use.
class Deflater {
 public:
  // One zlib stream, initialised once and reset before each use; if initialisation failed, every
  // run() fails.
  Deflater() { ok_ = deflateInit(&z_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~Deflater() {
    if (ok_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // Compresses all of `data` in one call. The output is sized to deflateBound, large enough for a
  // single Z_FINISH to end the stream, then shrunk to total_out, which counts from the last reset.
  // Gives false when the stream could not be used or did not finish.
  bool run(const void* data, size_t size, std::string* out) {
    if (!ok_ || deflateReset(&z_) != Z_OK) return false;
    out->resize(deflateBound(&z_, static_cast<uLong>(size)));
    z_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z_.avail_in = static_cast<uInt>(size);
    z_.next_out = reinterpret_cast<Bytef*>(out->data());
    z_.avail_out = static_cast<uInt>(out->size());
    const int r = deflate(&z_, Z_FINISH);
    if (r != Z_STREAM_END) return false;
    out->resize(z_.total_out);
    return true;
  }

 private:
  z_stream z_{};
  bool ok_ = false;
};

}  // namespace

// State of one document being written: output position, object offsets, the fonts and images
// gathered so far, and buffers reused from page to page.
struct PdfOut::Impl {
  struct FontSlot {
    std::string family;
    bool bold = false, italic = false;
    const FaceFile* file = nullptr;
    const FontMetrics* metrics = nullptr;
    int object = 0;
    std::bitset<256> used;
  };
  struct ImageSlot {
    std::shared_ptr<const Dib> bytes;
    int object = 0;
  };

  FILE* f = nullptr;
  std::string file;
  bool closed = false;
  bool write_failed = false;
  long long offset = 0;
  // offsets[n] is object n's byte position for the xref, and entry 0 is the table's free head.
  // Entries 1 to 4 are the catalog, page tree, resources and info, written in close().
  std::vector<long long> offsets{0, 0, 0, 0, 0};  // by object number; 0 = not yet written
  std::vector<int> page_objects;
  // fonts[i] is named /F(i+1) in content streams and in the resources.
  std::vector<FontSlot> fonts;
  // Keyed by a hash of the bytes; entries with equal hashes are told apart by comparing contents.
  std::unordered_multimap<size_t, ImageSlot> images;  // by a hash of the bytes
  std::vector<int> image_order;                       // object numbers, in /Im1, /Im2 ... order
  // Indexed by PdfField; only fields marked in info_set are written.
  std::string info[6];
  bool info_set[6] = {};
  Deflater deflater;
  std::string content, packed;  // reused for every page
  // The slot of the last font looked up, and the face and style it was asked for.
  FontSpec last_spec;
  // -1: no lookup yet, so the first font_slot call always searches.
  int last_slot = -1;

  // The new object's number is its index in offsets, so the first object made gets 5. Its offset
  // stays 0 until begin_object writes it.
  int new_object() {
    offsets.push_back(0);
    return static_cast<int>(offsets.size()) - 1;
  }
  // offset counts bytes as written even when fwrite fails, and write_failed stays set; add_page
  // and close report it.
  void emit(const void* data, size_t n) {
    if (n && std::fwrite(data, 1, n, f) != n) write_failed = true;
    offset += static_cast<long long>(n);
  }
  void emit(std::string_view s) { emit(s.data(), s.size()); }
  // Records the object's start before its header, so the xref points at "n 0 obj".
  void begin_object(int n) {
    offsets[n] = offset;
    emit(std::to_string(n) + " 0 obj\n");
  }
  // A stream object: `dict` (without << >>), then the bytes.
  void stream_object(int n, const std::string& dict, const std::string& bytes) {
    begin_object(n);
    emit("<< " + dict + " /Length " + std::to_string(bytes.size()) + " >>\nstream\n");
    emit(bytes);
    emit("\nendstream\nendobj\n");
  }
  // The result lands in packed and replaces the previous one, so callers write it out before
  // deflating again.
  bool deflate(const void* data, size_t n) { return deflater.run(data, n, &packed); }

  int font_slot(const FontSpec& spec);
  int image_object(const std::shared_ptr<const Dib>& dib, int* name);
  void draw_text(const TextRun& t, int* current_font, int* current_size, uint32_t* fill);
  void show(const TextRun& t, int slot, size_t from, size_t to, bool as_text);
  Status write_fonts();
};

// Repeated lookups of the same spec reuse the last slot without calling render_family. Otherwise
// slots are matched by rendered family and style, so two faces that render to the same family
// share a slot. A new slot reserves its font object number now, and write_fonts() writes the font
// later.
int PdfOut::Impl::font_slot(const FontSpec& spec) {
  if (last_slot >= 0 && spec.bold == last_spec.bold && spec.italic == last_spec.italic &&
      spec.face == last_spec.face)
    return last_slot;
  std::string family = render_family(spec.face.str());
  int found = -1;
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (fonts[i].family == family && fonts[i].bold == spec.bold && fonts[i].italic == spec.italic)
      found = static_cast<int>(i);
  }
  if (found < 0) {
    FontSlot s;
    s.family = family;
    s.bold = spec.bold;
    s.italic = spec.italic;
    s.file = face_file(family, spec.bold, spec.italic);
    s.metrics = &font_metrics(spec);
    s.object = new_object();
    fonts.push_back(std::move(s));
    found = static_cast<int>(fonts.size()) - 1;
  }
  last_spec = spec;
  last_slot = found;
  return found;
}

// Gives the image's object number and sets *name to its /Im number. A dib already seen, by the
// same shared bytes or equal contents, reuses its object, and its name is its position in
// image_order. A new one is decoded to pixels, written as 8-bit RGB without the top byte of each
// pixel, deflated and emitted at once. Gives 0 when decoding or compression fails, and the caller
// then leaves the image out.
int PdfOut::Impl::image_object(const std::shared_ptr<const Dib>& dib, int* name) {
  const size_t h = std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(dib->data()), dib->size()));
  auto range = images.equal_range(h);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.bytes == dib || *it->second.bytes == *dib) {
      for (size_t i = 0; i < image_order.size(); ++i)
        if (image_order[i] == it->second.object) *name = static_cast<int>(i) + 1;
      return it->second.object;
    }
  }
  int w = 0, hgt = 0;
  auto px = dib_to_argb(*dib, &w, &hgt);
  if (!px.ok()) return 0;
  std::string rgb;
  rgb.reserve(px->size() * 3);
  for (uint32_t p : *px) {
    rgb += static_cast<char>(p >> 16 & 0xFF);
    rgb += static_cast<char>(p >> 8 & 0xFF);
    rgb += static_cast<char>(p & 0xFF);
  }
  if (!deflate(rgb.data(), rgb.size())) return 0;
  const int obj = new_object();
  stream_object(obj,
                "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                    std::to_string(hgt) +
                    " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                packed);
  images.emplace(h, ImageSlot{dib, obj});
  image_order.push_back(obj);
  *name = static_cast<int>(image_order.size());
  return obj;
}

// Shows characters [from, to) of a run, starting where filling put the first of them: as text,
// or as filled outlines.
void PdfOut::Impl::show(const TextRun& t, int slot, size_t from, size_t to, bool as_text) {
  if (from >= to) return;
  FontSlot& fs = fonts[slot];
  const std::string_view text(t.text);
  // The start is the run's x plus the width of the characters before `from`, so the pieces of a
  // split run line up as one run would.
  const int x = t.x + (from ? text_width(t.font, text.substr(0, from)) : 0);
  if (as_text) {
    // The text matrix 1 0 0 -1 flips y back, so glyphs stand upright inside the page's y-down
    // space.
    content += "BT 1 0 0 -1 ";
    put_int(content, x);
    content += ' ';
    put_int(content, t.y);
    content += " Tm (";
    for (size_t i = from; i < to; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\t') c = ' ';
      if (c < 32) continue;
      fs.used.set(c);
      if (c == '(' || c == ')' || c == '\\') content += '\\';
      content += static_cast<char>(c);
    }
    content += ") Tj ET\n";
    return;
  }
  // Without a font file there are no outlines, so these characters are not drawn.
  if (!fs.file) return;
  const auto& uni = unicode_of_bytes();
  // Page units per font unit: a font 140 units high with 2048 units per em gives about 0.068.
  const double scale = static_cast<double>(t.font.height) / fs.file->upem;
  double pen = x;
  for (size_t i = from; i < to; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t ink{};
    // Only glyphs with ink inside the clip: the rest would draw nothing.
    if (c >= 32 && hb_font_get_nominal_glyph(fs.file->font, uni[c], &glyph) &&
        hb_font_get_glyph_extents(fs.file->font, glyph, &ink) &&
        pen + (ink.x_bearing + ink.width) * scale > t.clip.x &&
        pen + ink.x_bearing * scale < t.clip.x + t.clip.w) {
      OutlineSink sink{&content, pen, static_cast<double>(t.y), scale};
      const size_t before = content.size();
      hb_font_get_glyph_shape(fs.file->font, glyph, outline_funcs(), &sink);
      // A glyph with no outline, such as a space, adds nothing, so no empty fill is written.
      if (content.size() != before) content += "f\n";
    }
    // The pen moves by the report's metric advance, a fraction of an em times the height, not by
    // harfbuzz's advance.
    pen += fs.metrics->advance[c] * t.font.height;
  }
}

// Draws one run, keeping the tracked state in *current_font, *current_size and *fill and writing
// rg and Tf only when they change. A clipped run is split in three: the characters whose middle
// lies inside the clip are shown as text, and those before and after are filled outlines that the
// caller's clip path cuts.
void PdfOut::Impl::draw_text(const TextRun& t, int* current_font, int* current_size,
                             uint32_t* fill) {
  const int slot = font_slot(t.font);
  if (*fill != t.color) {
    put_color(content, t.color, "rg");
    *fill = t.color;
  }
  if (*current_font != slot || *current_size != t.font.height) {
    content += "/F";
    put_int(content, slot + 1);
    content += ' ';
    put_int(content, t.font.height);
    content += " Tf\n";
    *current_font = slot;
    *current_size = t.font.height;
  }
  const size_t n = t.text.size();
  if (!t.clipped) {
    show(t, slot, 0, n, true);
  } else {
    // Characters [first, last) have their middle inside the clip.
    const std::string_view text(t.text);
    const int left = t.clip.x, right = t.clip.x + t.clip.w;
    // With x = 100 and prefix widths 0, 10 and 20, character 0's middle is 105 and character 1's
    // is 115, so a clip starting at 110 makes first 1.
    auto middle = [&](size_t i) {
      return t.x +
             (text_width(t.font, text.substr(0, i)) + text_width(t.font, text.substr(0, i + 1))) /
                 2;
    };
    size_t first = 0;
    while (first < n && middle(first) < left) ++first;
    size_t last = first;
    while (last < n && middle(last) <= right) ++last;
    show(t, slot, 0, first, false);
    show(t, slot, first, last, true);
    show(t, slot, last, n, false);
  }
  // The underline is a filled rectangle below the baseline in the text's fill colour, as wide as
  // the whole run even when clipped. For height 140 it sits 14 units lower and is 10 thick, and
  // never thinner than 1.
  if (t.font.underline) {
    const double w = text_width(t.font, t.text);
    const double thick = std::max(1.0, t.font.height / 14.0);
    put_int(content, t.x);
    content += ' ';
    put_num(content, t.y + t.font.height / 10.0);
    content += ' ';
    put_num(content, w);
    content += ' ';
    put_num(content, thick);
    content += " re f\n";
  }
}

// For each slot, writes the subset font file and its descriptor (when a face file was found), a
// ToUnicode map, and the font dictionary under the object number reserved in font_slot(). It must
// run after the last page, because each slot's used set decides the subset and the map. The first
// error returns at once.
Status PdfOut::Impl::write_fonts() {
  const auto& uni = unicode_of_bytes();
  for (FontSlot& fs : fonts) {
    // A tag of six capitals from the characters used, as subset font names carry.
    std::string tag;
    size_t h = std::hash<std::string>()(fs.used.to_string() + fs.family);
    // Six base-26 digits of the hash, each a capital letter, so the same family with different
    // characters used gets a different name.
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    const FaceFile* ff = fs.file;
    const std::string base = tag + "+" + (ff ? ff->ps_name : "Font");
    std::string widths;
    // 224 widths for codes 32 to 255, sixteen to a line.
    for (int c = 32; c < 256; ++c) {
      // Whole thousandths of an em, rounded down, as the pages' earlier writer gave them:
      // readers that cut text into words by the gaps between characters cut it as before.
      put_int(widths, static_cast<long long>(std::floor(fs.metrics->advance[c] * 1000.0 + 1e-6)));
      widths += c % 16 == 15 ? '\n' : ' ';
    }
    std::string descriptor;
    if (ff) {
      hb_subset_input_t* input = hb_subset_input_create_or_fail();
      if (!input) return Status(kReportErrorCode, "cannot subset a font: out of memory");
      hb_set_t* set = hb_subset_input_unicode_set(input);
      // The subset keeps the glyphs of the used characters, looked up by their Unicode code
      // points.
      for (int c = 32; c < 256; ++c)
        if (fs.used.test(c)) hb_set_add(set, uni[c]);
      hb_face_t* sub = hb_subset_or_fail(ff->face, input);
      hb_subset_input_destroy(input);
      if (!sub) return Status(kReportErrorCode, "cannot subset the font " + ff->ps_name);
      hb_blob_t* blob = hb_face_reference_blob(sub);
      unsigned len = 0;
      const char* data = hb_blob_get_data(blob, &len);
      const bool packed_ok = len > 0 && deflate(data, len);
      hb_blob_destroy(blob);
      hb_face_destroy(sub);
      if (!packed_ok) return Status(kReportErrorCode, "cannot pack the font " + ff->ps_name);
      const int file_obj = new_object();
      // /Length1 is the font's size before compression.
      stream_object(file_obj, "/Length1 " + std::to_string(len) + " /Filter /FlateDecode", packed);
      // Equal advances for 'i' and 'W' are taken as fixed pitch.
      const bool fixed = fs.metrics->advance['i'] == fs.metrics->advance['W'];
      // Font descriptor flag bits: 1 fixed pitch, 2 serif, 32 nonsymbolic, 64 italic.
      const int flags = 32 | (fixed ? 1 : 0) | (ff->serif ? 2 : 0) | (fs.italic ? 64 : 0);
      const int desc_obj = new_object();
      begin_object(desc_obj);
      std::string d = "<< /Type /FontDescriptor /FontName /" + base + " /Flags " +
                      std::to_string(flags) + " /FontBBox [" + std::to_string(ff->bbox[0]) + " " +
                      std::to_string(ff->bbox[1]) + " " + std::to_string(ff->bbox[2]) + " " +
                      std::to_string(ff->bbox[3]) + "] /ItalicAngle ";
      put_num(d, ff->italic_angle);
      d += " /Ascent " + std::to_string(ff->ascent) + " /Descent " + std::to_string(ff->descent) +
           " /CapHeight " + std::to_string(ff->cap_height) + " /StemV " + (fs.bold ? "120" : "80") +
           " /FontFile2 " + std::to_string(file_obj) + " 0 R >>\nendobj\n";
      emit(d);
      descriptor = " /FontDescriptor " + std::to_string(desc_obj) + " 0 R";
    }
    // What each code means as text, for readers that extract it.
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    std::vector<int> codes;
    for (int c = 32; c < 256; ++c)
      if (fs.used.test(c)) codes.push_back(c);
    char pair[32];
    // A CMap block holds at most 100 pairs, so 250 used codes make blocks of 100, 100 and 50.
    for (size_t i = 0; i < codes.size(); i += 100) {
      const size_t n = std::min<size_t>(100, codes.size() - i);
      cmap += std::to_string(n) + " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        // Each used code maps to its Unicode code point as four hex digits.
        std::snprintf(pair, sizeof pair, "<%02X> <%04X>\n", codes[k], uni[codes[k]] & 0xFFFFu);
        cmap += pair;
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    if (!deflate(cmap.data(), cmap.size()))
      return Status(kReportErrorCode, "cannot pack a character map");
    const int cmap_obj = new_object();
    stream_object(cmap_obj, "/Filter /FlateDecode", packed);
    begin_object(fs.object);
    // With WinAnsiEncoding each byte of a content string selects a glyph, and /Widths follows the
    // same codes from /FirstChar.
    emit("<< /Type /Font /Subtype /TrueType /BaseFont /" + base +
         " /FirstChar 32 /LastChar 255 /Encoding /WinAnsiEncoding /Widths [\n" + widths + "]" +
         descriptor + " /ToUnicode " + std::to_string(cmap_obj) + " 0 R >>\nendobj\n");
  }
  return Status();
}

PdfOut::PdfOut() : impl_(std::make_unique<Impl>()) {}

// A document still open is closed here and its status is lost, so a caller that needs the status
// calls close() itself.
PdfOut::~PdfOut() {
  if (impl_ && impl_->f) (void)close();
}

// Opens the file and writes the header, with 64 KiB of stdio buffering to batch the many small
// emits. If the file cannot be opened, the object is dropped and its destructor finds no file to
// close.
Result<std::unique_ptr<PdfOut>> PdfOut::Create(std::string_view file) {
  std::unique_ptr<PdfOut> out(new PdfOut());
  Impl& d = *out->impl_;
  d.file = std::string(file);
  d.f = std::fopen(d.file.c_str(), "wb");
  if (!d.f) return Status(kReportErrorCode, "cannot create " + d.file);
  std::setvbuf(d.f, nullptr, _IOFBF, 1 << 16);
  d.emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  return out;
}

// Only fields set here go into the info dictionary, each as a UTF-16 text string.
void PdfOut::set_info(PdfField field, std::string_view text) {
  impl_->info[static_cast<int>(field)] = std::string(text);
  impl_->info_set[static_cast<int>(field)] = true;
}

int PdfOut::pages() const { return static_cast<int>(impl_->page_objects.size()); }

Status PdfOut::add_page(const Page& page) {
  Impl& d = *impl_;
  if (!d.f || d.closed) return Status(kReportErrorCode, "document is closed");
  // A page without a positive width and height is refused before any output.
  if (page.width <= 0 || page.height <= 0) return Status(kReportErrorCode, "page without size");
  // Page units are thousandths of an inch: an 8500 by 11000 page is 612 by 792 points.
  const double wpt = page.width * 72.0 / 1000.0, hpt = page.height * 72.0 / 1000.0;
  std::string& c = d.content;
  c.clear();
  // Page units (thousandths of an inch, y down) onto points (y up); square line caps.
  c += "0.072 0 0 -0.072 0 ";
  // The matrix 0.072 0 0 -0.072 0 hpt turns units into points and flips y, so page y 0 lands at
  // the top, hpt.
  put_num(c, hpt);
  c += " cm 2 J\n";
  // Graphics state as the content stands (PDF's defaults: black, no font).
  int font = -1, size = -1, width = -1;
  uint32_t fill = 0, stroke = 0;
  auto set_stroke = [&](uint32_t color, int w) {
    if (stroke != color) put_color(c, color, "RG"), stroke = color;
    if (width != w) put_int(c, w), c += " w\n", width = w;
  };
  auto set_fill = [&](uint32_t color) {
    if (fill != color) put_color(c, color, "rg"), fill = color;
  };
  auto rect = [&](const Rect& r) {
    put_int(c, r.x), c += ' ', put_int(c, r.y), c += ' ', put_int(c, r.w), c += ' ';
    put_int(c, r.h);
    c += " re ";
  };
  for (const PageItem& it : page.items) {
    if (auto* t = std::get_if<TextRun>(&it)) {
      // An empty run draws nothing and changes no state.
      if (t->text.empty()) continue;
      if (!t->clipped) {
        d.draw_text(*t, &font, &size, &fill);
        continue;
      }
      // Q gives back the state q saved: so does our record of it.
      const int saved_font = font, saved_size = size;
      const uint32_t saved_fill = fill;
      // "re W n" makes the run's rectangle the clip without painting it.
      c += "q ";
      rect(t->clip);
      c += "W n\n";
      d.draw_text(*t, &font, &size, &fill);
      c += "Q\n";
      font = saved_font, size = saved_size, fill = saved_fill;
    } else if (auto* l = std::get_if<LineItem>(&it)) {
      // A line is never thinner than 1 unit.
      set_stroke(l->color, std::max(l->width, 1));
      put_int(c, l->x1), c += ' ', put_int(c, l->y1), c += " m ";
      put_int(c, l->x2), c += ' ', put_int(c, l->y2), c += " l S\n";
    } else if (auto* b = std::get_if<BoxItem>(&it)) {
      // Colour and width are set only for the parts drawn, and a box neither filled nor outlined
      // writes nothing. B fills and strokes, f only fills, S only strokes.
      if (b->filled) set_fill(b->fill);
      if (b->width > 0) set_stroke(b->color, b->width);
      if (!b->filled && b->width <= 0) continue;
      rect(b->r);
      c += b->filled ? (b->width > 0 ? "B\n" : "f\n") : "S\n";
    } else if (auto* im = std::get_if<ImageItem>(&it)) {
      if (!im->dib || im->r.w <= 0 || im->r.h <= 0) continue;
      int name = 0;
      if (d.image_object(im->dib, &name) == 0) continue;
      c += "q ";
      // Maps the image's unit square onto its rectangle with y negated, so the first row lands at
      // r.y, the top of the box in y-down page space.
      put_int(c, im->r.w), c += " 0 0 ", put_int(c, -im->r.h), c += ' ';
      put_int(c, im->r.x), c += ' ', put_int(c, im->r.y + im->r.h);
      c += " cm /Im";
      put_int(c, name);
      c += " Do Q\n";
    }
  }
  if (!d.deflate(c.data(), c.size())) return Status(kReportErrorCode, "cannot pack a page");
  // The content object comes first, then the page object. Every page shares resource dictionary 3
  // and has page tree 2 as its parent.
  const int content_obj = d.new_object();
  d.stream_object(content_obj, "/Filter /FlateDecode", d.packed);
  const int page_obj = d.new_object();
  d.begin_object(page_obj);
  std::string p = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  put_num(p, wpt);
  p += ' ';
  put_num(p, hpt);
  p += "] /Resources 3 0 R /Contents " + std::to_string(content_obj) + " 0 R >>\nendobj\n";
  d.emit(p);
  d.page_objects.push_back(page_obj);
  // write_failed covers every emit since the file was opened, so an earlier failure also fails
  // this page.
  if (d.write_failed) return Status(kReportErrorCode, "writing " + d.file + " failed");
  return Status();
}

// Writes the fonts, then the resources listing every font and image, the page tree, catalog and
// info, then the xref and trailer. After the first call the file is null and it returns at once. A
// font error is returned ahead of a write error, and the file is finished and closed either way.
Status PdfOut::close() {
  Impl& d = *impl_;
  if (!d.f) return Status();
  Status result = d.write_fonts();
  std::string res = "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
  for (size_t i = 0; i < d.fonts.size(); ++i)
    res += " /F" + std::to_string(i + 1) + " " + std::to_string(d.fonts[i].object) + " 0 R";
  res += " >> /XObject <<";
  for (size_t i = 0; i < d.image_order.size(); ++i)
    res += " /Im" + std::to_string(i + 1) + " " + std::to_string(d.image_order[i]) + " 0 R";
  d.begin_object(3);
  d.emit(res + " >> >>\nendobj\n");
  d.begin_object(2);
  d.emit("<< /Type /Pages /Count " + std::to_string(d.page_objects.size()) + " /Kids [");
  // In pieces: a long document's list is not held whole.
  std::string kids;
  for (size_t i = 0; i < d.page_objects.size(); ++i) {
    kids += i % 10 == 0 ? '\n' : ' ';
    put_int(kids, d.page_objects[i]);
    kids += " 0 R";
    if (kids.size() > 4096) d.emit(kids), kids.clear();
  }
  d.emit(kids + "] >>\nendobj\n");
  d.begin_object(1);
  d.emit("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  static const char* const kKeys[6] = {"/Title",    "/Subject", "/Author",
                                       "/Keywords", "/Creator", "/Producer"};
  std::string info = "<<";
  for (int i = 0; i < 6; ++i) {
    if (!d.info_set[i]) continue;
    info += ' ';
    info += kKeys[i];
    info += ' ' + pdf_text_string(d.info[i]);
  }
  d.begin_object(4);
  d.emit(info + " >>\nendobj\n");
  // startxref needs the byte position where the xref begins.
  const long long xref = d.offset;
  std::string x = "xref\n0 " + std::to_string(d.offsets.size()) + "\n0000000000 65535 f \n";
  char entry[32];
  for (size_t i = 1; i < d.offsets.size(); ++i) {
    // Each xref entry is exactly 20 bytes (a ten-digit offset, generation 0 and "n"), so an entry
    // can be found from its object number.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", d.offsets[i]);
    x += entry;
    if (x.size() > 4096) d.emit(x), x.clear();  // in pieces, as the page list
  }
  x += "trailer\n<< /Size " + std::to_string(d.offsets.size()) +
       " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  d.emit(x);
  // Flushing and closing can each fail after every write seemed to succeed; either failure fails
  // the document.
  const bool flushed = std::fflush(d.f) == 0;
  const bool closed_ok = std::fclose(d.f) == 0;
  d.f = nullptr;
  // Once closed, add_page refuses further pages.
  d.closed = true;
  if (result.ok() && (d.write_failed || !flushed || !closed_ok))
    result = Status(kReportErrorCode, "writing " + d.file + " failed");
  return result;
}

}  // namespace tdx::report
