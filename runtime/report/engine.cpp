#include "runtime/report/engine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

#include "runtime/expr/bound_names.h"
#include "runtime/expr/expression.h"
#include "runtime/picture/picture.h"
#include "runtime/report/bitmap.h"
#include "runtime/report/fonts.h"
#include "runtime/report/rowfile.h"

namespace tdx::report {

namespace {

// Labels and names fold case in ASCII only (what the C library does in the "C" locale, without
// a call per character).
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

Status no_such(std::string_view label) {
  return Status(kReportErrorCode, "no control or band labelled " + std::string(label));
}

std::string_view clip_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Single-line texts are justified without the blanks that fixed-width strings and pictures
// put around them.
std::string_view strip(std::string_view s) {
  s = clip_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Fills the parts of `out` that `d` gives.
void apply(const FontDecl& d, FontSpec* out, uint32_t* color) {
  if (d.face) out->face = *d.face;
  if (d.size) out->height = points_to_units(*d.size);
  if (d.color) *color = *d.color;
  if (d.bold) out->bold = *d.bold;
  if (d.italic) out->italic = *d.italic;
  if (d.underline) out->underline = *d.underline;
}

// Width of a field whose size is "-": its picture's characters in digit widths.
int picture_width(const FontMetrics& m, int height, const Picture* p) {
  if (p == nullptr) return 0;
  return p->width() * text_width(m, height, "0");
}

// Vertical extent of an item, for splitting tall bands.
void extent(const PageItem& it, int* top, int* bottom) {
  if (auto* t = std::get_if<TextRun>(&it)) {
    *top = t->y - font_ascent(t->font);
    *bottom = *top + line_height(t->font);
  } else if (auto* l = std::get_if<LineItem>(&it)) {
    *top = std::min(l->y1, l->y2);
    *bottom = std::max(l->y1, l->y2);
  } else if (auto* b = std::get_if<BoxItem>(&it)) {
    *top = b->r.y;
    *bottom = b->r.y + b->r.h;
  } else {
    const auto& im = std::get<ImageItem>(it);
    *top = im.r.y;
    *bottom = im.r.y + im.r.h;
  }
}

void translate(PageItem* it, int dx, int dy) {
  if (auto* t = std::get_if<TextRun>(it)) {
    t->x += dx, t->y += dy, t->clip.x += dx, t->clip.y += dy;
  } else if (auto* l = std::get_if<LineItem>(it)) {
    l->x1 += dx, l->x2 += dx, l->y1 += dy, l->y2 += dy;
  } else if (auto* b = std::get_if<BoxItem>(it)) {
    b->r.x += dx, b->r.y += dy;
  } else {
    auto& im = std::get<ImageItem>(*it);
    im.r.x += dx, im.r.y += dy;
  }
}

bool intersect(const Rect& a, const Rect& b, Rect* out) {
  int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  if (x2 <= x1 || y2 <= y1) return false;
  *out = {x1, y1, x2 - x1, y2 - y1};
  return true;
}

// Clips a line to a rectangle (Liang-Barsky); false when nothing is left.
bool clip_line(LineItem* l, const Rect& r) {
  double x0 = l->x1, y0 = l->y1, dx = l->x2 - l->x1, dy = l->y2 - l->y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - r.x, r.x + r.w - x0, y0 - r.y, r.y + r.h - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  l->x1 = static_cast<int>(x0 + t0 * dx), l->y1 = static_cast<int>(y0 + t0 * dy);
  l->x2 = static_cast<int>(x0 + t1 * dx), l->y2 = static_cast<int>(y0 + t1 * dy);
  return true;
}

// Clips an item to a rectangle (the paper, or the slice of a split band). False: drop it.
bool clip_item(PageItem* it, const Rect& r) {
  if (auto* t = std::get_if<TextRun>(it)) {
    const FontMetrics& m = font_metrics(t->font);
    int top = t->y - font_ascent(m, t->font.height);
    Rect ext{t->x, top, t->width >= 0 ? t->width : text_width(m, t->font.height, t->text),
             line_height(m, t->font.height)};
    if (t->clipped) {
      Rect c;
      if (!intersect(ext, t->clip, &c)) return false;
      ext = c;
    }
    Rect c;
    if (!intersect(ext, r, &c)) return false;
    if (!(c == ext) || t->clipped) {
      t->clipped = true;
      t->clip = c;
    }
    return true;
  }
  if (auto* l = std::get_if<LineItem>(it)) return clip_line(l, r);
  if (auto* b = std::get_if<BoxItem>(it)) {
    Rect c;
    // A box with no height or width is still drawn as its outline.
    Rect ext = b->r;
    if (ext.w == 0) ext.w = 1;
    if (ext.h == 0) ext.h = 1;
    if (!intersect(ext, r, &c)) return false;
    if (!(c == ext)) b->r = c;
    return true;
  }
  auto& im = std::get<ImageItem>(*it);
  Rect c;
  return intersect(im.r, r, &c);
}

// Wraps a text into lines no wider than `width`: at blanks where possible, inside a word when a
// word alone is too wide. CR LF, LF and CR end a line.
std::vector<std::string> wrap(std::string_view text, int width, const FontSpec& font) {
  std::vector<std::string> lines;
  const FontMetrics& m = font_metrics(font);
  const double limit = width / static_cast<double>(font.height);
  size_t i = 0;
  while (i <= text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string_view::npos) e = text.size();
    std::string_view para = clip_right(text.substr(i, e - i));
    if (para.empty()) {
      lines.emplace_back();
    }
    size_t p = 0;
    while (p < para.size()) {
      double w = 0;
      size_t q = p, last_break = std::string_view::npos;
      while (q < para.size()) {
        double a = m.advance[static_cast<unsigned char>(para[q])];
        if (w + a > limit && q > p) break;
        if (para[q] == ' ') last_break = q;
        w += a;
        ++q;
      }
      size_t end = q;
      if (q < para.size() && last_break != std::string_view::npos && last_break > p)
        end = last_break;
      lines.emplace_back(clip_right(para.substr(p, end - p)));
      p = end;
      while (p < para.size() && para[p] == ' ') ++p;
    }
    if (e == text.size()) break;
    i = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    if (i == text.size()) break;
  }
  // Blank lines at the end print nothing and take no room.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool has_line_end(std::string_view text) {
  for (char c : text)
    if (c == '\r' || c == '\n') return true;
  return false;
}

// A one-line text of a text that holds line ends: each CR LF, LF or CR shows as a blank.
std::string one_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

}  // namespace

std::string default_field_formatter(const Value& value, std::string_view picture) {
  return format_picture(value, picture);
}

namespace {

// place_text with the font's metrics already found; `natural`, when not negative, is the width
// of the text without its surrounding blanks, measured already.
TextRun place_text_with(const FontMetrics& m, std::string text, const FontSpec& font,
                        uint32_t color, const Rect& box, bool auto_width, Justify justify,
                        int decimal_offset, int natural = -1) {
  TextRun t;
  t.font = font;
  t.color = color;
  std::string_view shown = strip(text);
  const int nat = natural >= 0 ? natural : text_width(m, font.height, shown);
  int x = box.x;
  switch (justify) {
    case Justify::Left:
      break;
    case Justify::Right:
      x = box.x + box.w - nat;
      break;
    case Justify::Centre:
      x = box.x + (box.w - nat) / 2;
      break;
    case Justify::Decimal: {
      size_t dot = shown.find('.');
      std::string_view whole = shown.substr(0, dot);
      int off = decimal_offset != kAuto ? decimal_offset : text_width(m, font.height, ".00");
      x = box.x + box.w - off - text_width(m, font.height, whole);
      break;
    }
  }
  t.x = x;
  t.y = box.y + font_ascent(m, font.height);
  if (shown.size() == text.size()) {
    t.text = std::move(text);
  } else if (shown.size() <= std::string().capacity()) {
    t.text.assign(shown);  // short enough to be held in the string itself
  } else {
    // Cut to the shown part where it is: no second copy of a long text.
    const size_t lead = static_cast<size_t>(shown.data() - text.data());
    text.resize(lead + shown.size());
    text.erase(0, lead);
    t.text = std::move(text);
  }
  t.width = nat;
  if (!auto_width && (x < box.x || x + nat > box.x + box.w)) {
    t.clipped = true;
    t.clip = {box.x, box.y, box.w, std::max(box.h, line_height(m, font.height))};
  }
  return t;
}

}  // namespace

TextRun place_text(std::string text, const FontSpec& font, uint32_t color, const Rect& box,
                   bool auto_width, Justify justify, int decimal_offset) {
  return place_text_with(font_metrics(font), std::move(text), font, color, box, auto_width, justify,
                         decimal_offset);
}

struct ControlState {
  Control decl;
  VarRef ref;
  std::optional<Expression> hidden_when;
  std::vector<std::pair<Expression, std::string>> texts_when;  // (condition, text)
  bool builtin_page = false, builtin_pages = false;
  std::optional<FontStyle> style;
  std::shared_ptr<const Dib> image;
  // The font and colour the layout gives (report, band, control), resolved when it opens.
  FontSpec font;
  uint32_t color = 0;
  // A field's picture (null: none or not valid) and how its text is placed, found when the
  // layout opens.
  const Picture* picture = nullptr;
  Justify justify = Justify::Left;
  // A text control without conditions: the items its last print placed (relative to its band)
  // and the bottom it reached, valid until the control is changed.
  std::vector<PageItem> placed;
  int placed_bottom = 0;
  bool placed_valid = false;
  void changed() { placed_valid = false; }
};

struct SectionState {
  Section decl;
  std::vector<ControlState> controls;
};

// A band turned into items, relative to its own top-left corner.
struct Rendered {
  std::vector<PageItem> items;
  std::vector<CountSlot> slots;  // item indexes relative to `items`
  int x = 0, y = 0, w = 0, h = 0;
  bool narrow = false;
};

// A variable the layout declares, with its storage.
struct VarState {
  VariableDecl decl;
  std::vector<unsigned char> bytes;  // String, CString, Decimal
  int32_t long_value = 0;
  double real_value = 0;
  VarRef ref;
  std::optional<Expression> expr;  // Count: condition; Sum: the addend

  void reset() {
    ref.clear();
    if (decl.initial) (void)ref.set(Value(*decl.initial));  // a bad text leaves the cleared value
  }
  Status step() {
    if (decl.calc == VariableDecl::Calc::Count) {
      if (expr && !expr->test()) return Status();
      return ref.set(Value(ref.get().number() + Decimal(1)));
    }
    Value add = expr->value();
    if (ref.type == FieldType::Real) return ref.set(Value(ref.get().real() + add.real()));
    return ref.set(Value(ref.get().number() + add.number()));
  }
};

// The contents of a variable, as bytes (a memo as its text), to put back later exactly. Kept
// in *out, whose room is used again.
void save_bytes(const VarRef& r, std::string* out) {
  if (r.type == FieldType::Memo) {
    out->assign(*static_cast<const std::string*>(r.ptr));
  } else {
    out->assign(static_cast<const char*>(r.ptr), r.size);
  }
}
void restore_bytes(const VarRef& r, const std::string& b) {
  if (r.type == FieldType::Memo) {
    *static_cast<std::string*>(r.ptr) = b;
  } else {
    std::memcpy(r.ptr, b.data(), std::min<size_t>(b.size(), r.size));
  }
}

// A group break's state. A footer prints with the values of the group that ends: every variable
// the footer reads (its fields, its conditions, the break variable) is saved after each band of
// the group prints, put back while the footer prints, and restored after it.
struct BreakState {
  std::vector<VarRef> by;
  std::optional<std::string> last;  // the break value of the group in progress
  bool started = false;
  std::vector<VarRef> footer_reads;
  std::vector<std::string> saved;  // footer_reads' contents after the group's last band
};

struct Report::Impl {
  Report* owner;
  std::deque<VarState> vars;                   // stable addresses for the VarRefs
  std::map<std::string, VarState*> var_names;  // lower(name) -> variable
  BoundNames expr_names;  // the names the layout's expressions read, bound when it opens
  std::vector<BreakState> breaks;
  bool detail_printed = false;  // a detail band printed (the summary prints only then)
  bool data_ended = false;
  std::vector<SectionState> bands;
  std::optional<SectionState> header, footer, form;
  std::map<std::string, std::pair<SectionState*, int>> controls;  // lower(label) -> place
  std::map<std::string, int> band_labels;
  FieldFormatter formatter = default_field_formatter;
  bool default_format = true;  // `formatter` is default_field_formatter (called directly)
  PageSink* sink = nullptr;

  // Page in progress.
  bool page_open = false;
  bool body_used = false;
  Page page;
  std::vector<CountSlot> page_slots;
  size_t items_last_page = 0;
  int page_number = 0;
  int pos = 0;  // absolute y where the next row starts
  bool row_open = false;
  int row_top = 0, row_right = 0;
  std::vector<Rendered> pending;       // keep-with-next bands waiting for the next band
  std::vector<uint8_t> shown_scratch;  // render(): which controls of the section show
  std::string break_scratch;           // print_index(): the break variables' values now
  std::vector<PageItem> spare_items;   // a placed band's item vector, for the next render()

  const Layout& L() const { return owner->layout_; }

  static FontSpec font_of(const ControlState& c, uint32_t* color) {
    FontSpec f = c.font;
    *color = c.color;
    if (c.style) {
      f.bold = c.style->bold, f.italic = c.style->italic, f.underline = c.style->underline;
    }
    return f;
  }

  static bool hidden_now(const ControlState& c) {
    return c.decl.hidden || (c.hidden_when && c.hidden_when->test());
  }

  // Whether control `i` of `s` shows: neither it nor a group around it is hidden. `shown` holds
  // what this print of the section has found so far (0 not yet, 1 shown, 2 hidden), so that a
  // group's condition is tested once per print, not once for each of its members.
  static bool visible(const SectionState& s, size_t i, std::vector<uint8_t>& shown) {
    if (shown[i] == 0) {
      const ControlState& c = s.controls[i];
      const int g = c.decl.group;
      const bool hidden = hidden_now(c) || (g >= 0 && !visible(s, static_cast<size_t>(g), shown));
      shown[i] = hidden ? 2 : 1;
    }
    return shown[i] == 1;
  }

  // A text control's text now: the first text whose condition holds, else its own.
  static const std::string& text_now(const ControlState& c) {
    for (const auto& [when, text] : c.texts_when)
      if (when.test()) return text;
    return c.decl.text;
  }

  Value value_of(const ControlState& c) const {
    if (c.builtin_page) return Value(page_number);
    if (c.ref.valid()) return c.ref.get();
    return Value(std::string());
  }

  std::string field_text(const ControlState& c) const {
    if (c.builtin_pages) return std::string();  // filled in once the count is known
    if (default_format) {
      if (c.picture && c.ref.valid() && !c.builtin_page) return c.picture->format(c.ref);
      return c.picture ? c.picture->format(value_of(c)) : value_of(c).text();
    }
    return formatter(value_of(c), c.decl.picture);
  }

  static Justify justify_of(const ControlState& c) { return c.justify; }

  // A text control whose text has no conditions places the same items on every print until
  // the caller changes it: they are kept from its first print.
  static void keep_placed(ControlState& c, const std::vector<PageItem>& items, size_t first,
                          int bottom) {
    if (c.decl.kind != ControlKind::Text || !c.texts_when.empty()) return;
    c.placed.assign(items.begin() + static_cast<std::ptrdiff_t>(first), items.end());
    c.placed_bottom = bottom;
    c.placed_valid = true;
  }

  Rendered render(SectionState& s, bool band) {
    Rendered r;
    const Section& d = s.decl;
    int content_bottom = 0;
    int grow_bottom = 0;
    const int cap = band ? d.max_height : kAuto;
    r.items = std::move(spare_items);  // the room of the band placed last
    r.items.clear();
    r.items.reserve(s.controls.size());
    shown_scratch.assign(s.controls.size(), 0);
    for (size_t i = 0; i < s.controls.size(); ++i) {
      if (!visible(s, i, shown_scratch)) continue;
      ControlState& c = s.controls[i];
      const Control& k = c.decl;
      uint32_t color;
      FontSpec font = font_of(c, &color);
      const FontMetrics& fm = font_metrics(font);
      switch (k.kind) {
        case ControlKind::Text:
          if (c.placed_valid) {  // a fixed text: the items it gave last time
            r.items.insert(r.items.end(), c.placed.begin(), c.placed.end());
            content_bottom = std::max(content_bottom, c.placed_bottom);
            break;
          }
          [[fallthrough]];
        case ControlKind::Field: {
          const size_t first = r.items.size();
          std::string text = k.kind == ControlKind::Text ? text_now(c) : field_text(c);
          const bool auto_w = k.w == kAuto;
          int w = k.w;
          int natural = -1;  // the shown text's width, when measured here
          if (auto_w) {
            natural = text_width(fm, font.height, strip(text));
            w = std::max(natural, k.kind == ControlKind::Field
                                      ? picture_width(fm, font.height, c.picture)
                                      : 0);
          }
          const int lh = line_height(fm, font.height);
          int h = k.h == kAuto ? lh : k.h;
          if (has_line_end(text)) {
            if (h >= 2 * lh && !c.builtin_pages) {
              // A field as tall as two lines or more breaks its lines at CR LF, LF and CR;
              // the lines below its height are not printed.
              std::vector<std::string> lines = wrap(text, 1 << 30, font);
              for (size_t i = 0; i < lines.size() && (static_cast<int>(i) + 1) * lh <= h; ++i) {
                if (strip(lines[i]).empty()) continue;
                r.items.push_back(place_text_with(fm, lines[i], font, color,
                                                  {k.x, k.y + static_cast<int>(i) * lh, w, lh},
                                                  auto_w, justify_of(c), k.decimal_offset));
              }
              content_bottom = std::max(content_bottom, k.y + h);
              keep_placed(c, r.items, first, k.y + h);
              break;
            }
            text = one_line(text);
            natural = -1;
          }
          Rect box{k.x, k.y, w, h};
          TextRun t = place_text_with(fm, std::move(text), font, color, box, auto_w, justify_of(c),
                                      k.decimal_offset, natural);
          if (c.builtin_pages) {
            CountSlot slot;
            slot.item = r.items.size();
            slot.box = box;
            slot.justify = justify_of(c);
            slot.decimal_offset = k.decimal_offset;
            slot.picture = k.picture;
            r.slots.push_back(slot);
            r.items.push_back(t);
          } else if (!t.text.empty()) {
            r.items.push_back(std::move(t));
          }
          content_bottom = std::max(content_bottom, k.y + h);
          keep_placed(c, r.items, first, k.y + h);
          break;
        }
        case ControlKind::TextBox: {
          std::string text = c.ref.valid() ? c.ref.get().text() : k.text;
          int w = k.w == kAuto ? std::max(0, (d.w == kAuto ? L().body_w : d.w) - k.x) : k.w;
          std::vector<std::string> lines = wrap(text, w, font);
          const int lh = line_height(fm, font.height);
          int h = static_cast<int>(lines.size()) * lh;
          if (k.h != kAuto) h = std::max(h, k.h);
          for (size_t i = 0; i < lines.size(); ++i) {
            int top = k.y + static_cast<int>(i) * lh;
            if (cap != kAuto && top + lh > cap) break;  // the band may not grow further
            if (lines[i].empty()) continue;
            TextRun t =
                place_text_with(fm, lines[i], font, color, {k.x, top, w, lh}, false,
                                k.justify == Justify::Decimal ? Justify::Left : k.justify, kAuto);
            r.items.push_back(std::move(t));
          }
          content_bottom = std::max(content_bottom, k.y + h);
          grow_bottom = std::max(grow_bottom, k.y + h);
          break;
        }
        case ControlKind::Line: {
          LineItem l{k.x, k.y, k.x + k.w, k.y + k.h, k.pen, color};
          r.items.push_back(l);
          content_bottom = std::max(content_bottom, std::max(k.y, k.y + k.h));
          break;
        }
        case ControlKind::Box:
        case ControlKind::Group: {
          if (k.kind == ControlKind::Box || k.boxed) {
            BoxItem b;
            b.r = {k.x, k.y, k.w, k.h};
            b.width = k.pen;
            b.color = color;
            if (k.fill) b.filled = true, b.fill = *k.fill;
            r.items.push_back(b);
          }
          if (k.kind == ControlKind::Box) content_bottom = std::max(content_bottom, k.y + k.h);
          break;
        }
        case ControlKind::Image: {
          if (c.image) r.items.push_back(ImageItem{{k.x, k.y, k.w, k.h}, c.image});
          content_bottom = std::max(content_bottom, k.y + k.h);
          break;
        }
      }
    }
    r.x = band ? d.x : 0;
    r.y = band ? d.y : 0;
    r.w = d.w == kAuto ? L().body_w : d.w;
    r.h = d.h == kAuto ? content_bottom : std::max(d.h, grow_bottom);
    if (cap != kAuto && r.h > cap) r.h = cap;
    if (r.h < 0) r.h = 0;
    r.narrow = band && d.w != kAuto && d.x + d.w < L().body_w;
    return r;
  }

  Rect paper() const { return {0, 0, owner->paper_width(), owner->paper_height()}; }

  void add(Rendered&& r, int ax, int ay) {
    // Where each item went on the page (kNone: clipped away); kept only for page-count fields.
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> new_index;
    if (!r.slots.empty()) new_index.assign(r.items.size(), kNone);
    const Rect p = paper();
    for (size_t i = 0; i < r.items.size(); ++i) {
      PageItem& it = r.items[i];
      translate(&it, ax, ay);
      auto* t = std::get_if<TextRun>(&it);
      const bool placeholder = t && t->text.empty();  // a page-count field, filled in later
      if (!placeholder && !clip_item(&it, p)) continue;
      if (!new_index.empty()) new_index[i] = page.items.size();
      page.items.push_back(std::move(it));
    }
    for (CountSlot s : r.slots) {
      if (new_index[s.item] == kNone) continue;
      s.item = new_index[s.item];
      s.box.x += ax, s.box.y += ay;
      page_slots.push_back(s);
    }
    spare_items = std::move(r.items);
    spare_items.clear();
  }

  Status start_page() {
    page = Page();
    page.width = owner->paper_width();
    page.height = owner->paper_height();
    page.items.reserve(items_last_page);  // pages of one report hold about as many items
    page_slots.clear();
    page_open = true;
    body_used = false;
    ++page_number;
    pos = L().body_y;
    row_open = false;
    if (form) {
      Rendered r = render(*form, false);
      add(std::move(r), form->decl.x, form->decl.y);
    }
    if (header) {
      Rendered r = render(*header, false);
      add(std::move(r), header->decl.x, header->decl.y);
    }
    return Status();
  }

  Status finish_page() {
    if (!page_open) return Status();
    if (footer) {
      Rendered r = render(*footer, false);
      add(std::move(r), footer->decl.x, footer->decl.y);
    }
    page_open = false;
    Status s;
    items_last_page = page.items.size();
    if (sink) {
      s = sink->page_done(page_number, std::move(page), page_slots);
    } else {
      owner->memory_pages_.push_back(std::move(page));
    }
    owner->pages_done_ = page_number;
    page = Page();
    page_slots.clear();
    return s;
  }

  int body_bottom() const { return L().body_y + L().body_h; }

  // Places a band that is taller than the body: its items go page by page in slices of the
  // body's height; a text line is never cut, the slice ends above it instead.
  Status place_split(Rendered&& r, int top) {
    // Band coordinates: item positions relative to the band's top edge.
    std::vector<int> tops(r.items.size()), bottoms(r.items.size());
    for (size_t i = 0; i < r.items.size(); ++i) extent(r.items[i], &tops[i], &bottoms[i]);
    int offset = 0;
    int page_top = top + r.y;  // where band coordinate `offset` lands on this page
    while (true) {
      int avail = std::max(body_bottom() - page_top, 1);
      int cut = offset + avail;
      for (size_t i = 0; i < r.items.size(); ++i) {
        if (std::holds_alternative<TextRun>(r.items[i]) && tops[i] < cut && bottoms[i] > cut &&
            tops[i] > offset)
          cut = std::min(cut, tops[i]);
      }
      Rendered slice;
      const Rect window{-1000000, offset, 2000000, cut - offset};
      for (size_t i = 0; i < r.items.size(); ++i) {
        if (tops[i] >= cut) continue;
        if (bottoms[i] < offset || (bottoms[i] == offset && offset > 0)) continue;
        if (std::holds_alternative<TextRun>(r.items[i]) && tops[i] < offset) continue;
        PageItem it = r.items[i];
        if (!std::holds_alternative<TextRun>(it) && !clip_item(&it, window)) continue;
        slice.items.push_back(std::move(it));
        for (const CountSlot& s : r.slots) {
          if (s.item == i) {
            CountSlot c = s;
            c.item = slice.items.size() - 1;
            slice.slots.push_back(c);
          }
        }
      }
      add(std::move(slice), L().body_x + r.x, page_top - offset);
      body_used = true;
      if (cut >= r.h) {
        pos = page_top - offset + r.h;
        return Status();
      }
      Status s = finish_page();
      if (!s.ok()) return s;
      s = start_page();
      if (!s.ok()) return s;
      page_top = L().body_y;
      offset = cut;
    }
  }

  Status place(Rendered&& r) {
    if (!page_open) {
      Status s = start_page();
      if (!s.ok()) return s;
    }
    const int slot = r.x + r.w;
    if (r.narrow && row_open && row_right + slot <= L().body_w) {
      // Beside the previous narrow band, on the same row.
      int bottom = row_top + r.y + r.h;
      if (bottom <= body_bottom()) {
        int ax = L().body_x + row_right + r.x;
        add(std::move(r), ax, row_top + r.y);
        row_right += slot;
        pos = std::max(pos, bottom);
        body_used = true;
        return Status();
      }
    }
    int top = pos;
    if (top + r.y + r.h > body_bottom() && body_used) {
      Status s = finish_page();
      if (!s.ok()) return s;
      s = start_page();
      if (!s.ok()) return s;
      top = pos;
    }
    if (top + r.y + r.h > body_bottom()) {
      row_open = false;
      return place_split(std::move(r), top);
    }
    row_open = r.narrow;
    row_top = top;
    row_right = slot;
    int ax = L().body_x + r.x;
    int ay = top + r.y;
    int bottom = ay + r.h;
    add(std::move(r), ax, ay);
    pos = bottom;
    body_used = true;
    return Status();
  }

  Status place_pending_with(std::optional<Rendered> last) {
    std::vector<Rendered> block = std::move(pending);
    pending.clear();
    if (last) block.push_back(std::move(*last));
    if (block.empty()) return Status();
    if (block.size() > 1 && page_open && body_used) {
      int total = 0;
      for (const Rendered& r : block) total += r.y + r.h;
      if (pos + total > body_bottom() && total <= L().body_h) {
        Status s = finish_page();
        if (!s.ok()) return s;
      }
    }
    for (Rendered& r : block) {
      Status s = place(std::move(r));
      if (!s.ok()) return s;
    }
    return Status();
  }

  // The footer of break `br`, printed with the values of the group that ends.
  Status print_footer(int br) {
    const int footer = L().breaks[br].footer;
    if (footer < 0) return Status();
    BreakState& b = breaks[br];
    std::vector<std::string> now;
    const bool swap = b.saved.size() == b.footer_reads.size();
    if (swap) {
      now.resize(b.footer_reads.size());
      for (size_t i = 0; i < b.footer_reads.size(); ++i) {
        save_bytes(b.footer_reads[i], &now[i]);
        restore_bytes(b.footer_reads[i], b.saved[i]);
      }
    }
    Status s = print_index(footer, true);
    if (swap)
      for (size_t i = 0; i < b.footer_reads.size(); ++i) restore_bytes(b.footer_reads[i], now[i]);
    return s;
  }

  void reset_vars(int reset_break) {
    for (VarState& v : vars)
      if (v.decl.calc != VariableDecl::Calc::None && v.decl.reset_break == reset_break) v.reset();
  }

  Status print_index(int idx, bool from_break = false) {
    SectionState& b = bands[idx];
    const int br = b.decl.break_index;
    if (br >= 0 && !from_break && b.decl.role == Section::Role::Detail) {
      BreakState& st = breaks[br];
      // Each variable's text, all characters, after its length (so "AB","C" is not "A","BC").
      std::string& v = break_scratch;
      v.clear();
      for (const VarRef& by : st.by) {
        if (by.type == FieldType::String) {  // its bytes are its text
          v.append(std::to_string(by.size)).append(1, ':');
          v.append(static_cast<const char*>(by.ptr), by.size);
        } else {
          const std::string t = by.get().text();
          v.append(std::to_string(t.size())).append(1, ':').append(t);
        }
      }
      if (!st.last || *st.last != v) {
        const BreakDecl& d = L().breaks[br];
        if (st.last) {
          Status s = print_footer(br);
          if (!s.ok()) return s;
        }
        st.last = v;
        st.started = true;
        reset_vars(br);
        if (d.header >= 0) {
          Status s = print_index(d.header, true);
          if (!s.ok()) return s;
        }
      }
    }
    if (b.decl.role != Section::Role::BreakFooter && b.decl.role != Section::Role::Summary) {
      for (VarState& v : vars) {
        if (v.decl.calc == VariableDecl::Calc::None) continue;
        if (v.decl.on_band == idx || (v.decl.on_band < 0 && b.decl.role == Section::Role::Detail)) {
          Status s = v.step();
          if (!s.ok()) return row_error(L().name, v.decl.line, v.decl.name + ": " + s.text());
        }
      }
    }
    if (b.decl.role == Section::Role::Detail) detail_printed = true;
    if (b.decl.page_before && page_open && body_used) {
      Status s = place_pending_with(std::nullopt);
      if (!s.ok()) return s;
      s = finish_page();
      if (!s.ok()) return s;
    }
    // A keep-with-next band is rendered when it is printed (its values are those of now) and
    // placed with the band that follows it.
    Rendered r = render(b, true);
    if (br >= 0 && b.decl.role != Section::Role::BreakFooter) {
      BreakState& st = breaks[br];
      st.saved.resize(st.footer_reads.size());
      for (size_t i = 0; i < st.footer_reads.size(); ++i)
        save_bytes(st.footer_reads[i], &st.saved[i]);
    }
    if (b.decl.keep_with_next) {
      pending.push_back(std::move(r));
      return Status();
    }
    return place_pending_with(std::move(r));
  }

  bool starts_page(int idx) {
    if (!page_open || !body_used) return true;
    SectionState& b = bands[idx];
    if (b.decl.page_before) return true;
    Rendered r = render(b, true);
    int total = r.y + r.h;
    for (const Rendered& p : pending) total += p.y + p.h;
    return pos + total > body_bottom();
  }

  // End of data: the footers of the groups in progress, then the summary.
  Status end_data() {
    if (data_ended) return Status();
    data_ended = true;
    Status s = place_pending_with(std::nullopt);
    for (size_t i = 0; s.ok() && i < breaks.size(); ++i) {
      if (!breaks[i].started) continue;
      breaks[i].started = false;
      s = print_footer(static_cast<int>(i));
    }
    if (s.ok() && L().summary >= 0 && detail_printed) s = print_index(L().summary, true);
    return s;
  }

  // Resolves a name of the layout: its own variables first, then the caller's.
  VarRef lookup(std::string_view name, const VarResolver& resolve) const {
    if (auto it = var_names.find(lower(name)); it != var_names.end()) return it->second->ref;
    return resolve ? resolve(name) : VarRef();
  }

  // Compiles an expression of the layout. Its names are resolved as fields' names are and bound
  // in the report's own registry; the variables it reads are added to *reads.
  Result<Expression> compile(const std::string& text, int line, const VarResolver& resolve,
                             std::vector<VarRef>* reads) {
    size_t i = 0;
    while (i < text.size()) {
      const char ch = text[i];
      if (ch == '\'') {  // a text literal: '' is a quote inside it
        for (++i; i < text.size(); ++i) {
          if (text[i] != '\'') continue;
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            ++i;
            continue;
          }
          break;
        }
        ++i;
        continue;
      }
      if (!(std::isalpha(static_cast<unsigned char>(ch)) || ch == '_')) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) ||
                                 text[j] == '_' || text[j] == ':'))
        ++j;
      std::string name = text.substr(i, j - i);
      i = j;
      size_t k = j;
      while (k < text.size() && text[k] == ' ') ++k;
      if (k < text.size() && text[k] == '(') continue;  // a function
      VarRef ref = lookup(name, resolve);
      if (!ref.valid()) continue;  // a keyword, or unknown: the compiler names it
      Status s = expr_names.bind(name, ref);
      if (!s.ok()) return row_error(L().name, line, s.text());
      if (reads) reads->push_back(ref);
    }
    auto e = Expression::Compile(text, expr_names);
    if (!e.ok()) return row_error(L().name, line, e.status().text());
    return std::move(*e);
  }

  Result<std::pair<SectionState*, int>> find(std::string_view label) const {
    auto it = controls.find(lower(label));
    if (it == controls.end()) return no_such(label);
    return it->second;
  }
};

Report::Report(const Layout& layout) : layout_(layout), impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
}
Report::~Report() = default;

int Report::paper_width() const {
  return layout_.landscape ? std::max(layout_.paper_w, layout_.paper_h)
                           : std::min(layout_.paper_w, layout_.paper_h);
}
int Report::paper_height() const {
  return layout_.landscape ? std::min(layout_.paper_w, layout_.paper_h)
                           : std::max(layout_.paper_w, layout_.paper_h);
}

Result<std::unique_ptr<Report>> Report::Open(const Layout& layout, const VarResolver& resolve) {
  std::unique_ptr<Report> rep(new Report(layout));
  Impl& m = *rep->impl_;
  // The layout's own variables first: fields and expressions may read them.
  for (const VariableDecl& d : layout.variables) {
    VarState& v = m.vars.emplace_back();
    v.decl = d;
    switch (d.type) {
      case FieldType::String:
      case FieldType::CString:
        v.bytes.assign(d.size, 0);
        v.ref = d.type == FieldType::String
                    ? VarRef::String(reinterpret_cast<char*>(v.bytes.data()), d.size)
                    : VarRef::CString(reinterpret_cast<char*>(v.bytes.data()), d.size);
        break;
      case FieldType::Decimal:
        v.bytes.assign(Decimal::PackedSize(d.digits), 0);
        v.ref = VarRef::Packed(v.bytes.data(), d.digits, d.places);
        break;
      case FieldType::Real:
        v.ref = VarRef::Real(&v.real_value);
        break;
      default:
        v.ref = VarRef::Long(&v.long_value);
        break;
    }
    v.ref.clear();
    if (d.initial) {
      Status s = v.ref.set(Value(*d.initial));
      if (!s.ok()) return row_error(layout.name, d.line, d.name + ": " + s.text());
    }
    m.var_names[lower(d.name)] = &v;
  }
  for (VarState& v : m.vars) {
    if (v.decl.calc == VariableDecl::Calc::None || v.decl.expr.empty()) continue;
    auto e = m.compile(v.decl.expr, v.decl.line, resolve, nullptr);
    if (!e.ok()) return e.status();
    v.expr = std::move(*e);
  }
  auto find_var = [&](std::string_view name) { return m.lookup(name, resolve); };
  std::map<std::string, int> field_uses;
  // `reads` collects the variables a section reads (a group footer's, see BreakState).
  std::vector<VarRef>* reads = nullptr;
  auto build = [&](const Section& s, SectionState* st) -> Status {
    st->decl = s;
    st->decl.controls.clear();
    for (const Control& c : s.controls) {
      ControlState cs;
      cs.decl = c;
      cs.font.height = points_to_units(8);
      apply(layout.font, &cs.font, &cs.color);
      apply(s.font, &cs.font, &cs.color);
      apply(c.font, &cs.font, &cs.color);
      (void)font_metrics(cs.font);  // measured now, not on the first record
      if (c.kind == ControlKind::Field) cs.picture = Picture::Get(c.picture);
      cs.justify = c.justify;
      if (!c.justify_given && c.kind == ControlKind::Field)
        cs.justify = cs.picture && cs.picture->default_justify() == tdx::Justify::Right
                         ? Justify::Right
                         : Justify::Left;
      if (c.kind == ControlKind::Field || c.kind == ControlKind::TextBox) {
        std::string lv = lower(c.var);
        if (lv == "#page") {
          cs.builtin_page = true;
        } else if (lv == "#pages") {
          cs.builtin_pages = true;
        } else if (!c.var.empty()) {
          cs.ref = find_var(c.var);
          if (!cs.ref.valid()) return row_error(layout.name, c.line, "unknown variable " + c.var);
        }
        if (cs.decl.label.empty() && !c.var.empty()) {
          int n = ++field_uses[lower(c.var)];
          cs.decl.label = "?" + c.var + (n > 1 ? ":" + std::to_string(n) : "");
        }
      }
      if (!c.hidden_when.empty()) {
        auto e = m.compile(c.hidden_when, c.line, resolve, reads);
        if (!e.ok()) return e.status();
        cs.hidden_when = std::move(*e);
      }
      for (const Control::TextWhen& t : c.texts_when) {
        auto e = m.compile(t.when, c.line, resolve, reads);
        if (!e.ok()) return e.status();
        cs.texts_when.emplace_back(std::move(*e), t.text);
      }
      if (reads && cs.ref.valid()) reads->push_back(cs.ref);
      if (c.kind == ControlKind::Image && !c.text.empty()) {
        auto img = load_bmp(c.text);
        if (img.ok()) cs.image = *img;
      }
      st->controls.push_back(std::move(cs));
    }
    return Status();
  };
  auto index = [&](SectionState* st) -> Status {
    for (size_t i = 0; i < st->controls.size(); ++i) {
      const std::string& label = st->controls[i].decl.label;
      if (label.empty()) continue;
      auto [it, fresh] = m.controls.emplace(lower(label), std::make_pair(st, static_cast<int>(i)));
      if (!fresh && st->controls[i].decl.var.empty())
        return row_error(layout.name, st->controls[i].decl.line, "duplicate label " + label);
    }
    return Status();
  };
  m.bands.resize(layout.bands.size());
  m.breaks.resize(layout.breaks.size());
  for (size_t i = 0; i < layout.bands.size(); ++i) {
    const Section& sec = layout.bands[i];
    reads =
        sec.role == Section::Role::BreakFooter ? &m.breaks[sec.break_index].footer_reads : nullptr;
    Status s = build(sec, &m.bands[i]);
    reads = nullptr;
    if (!s.ok()) return s;
    if (!layout.bands[i].label.empty())
      m.band_labels[lower(layout.bands[i].label)] = static_cast<int>(i);
  }
  auto opt = [&](const std::optional<Section>& s, std::optional<SectionState>* st) -> Status {
    if (!s) return Status();
    st->emplace();
    return build(*s, &**st);
  };
  Status s = opt(layout.header, &m.header);
  if (s.ok()) s = opt(layout.footer, &m.footer);
  if (s.ok()) s = opt(layout.form, &m.form);
  if (!s.ok()) return s;
  // Labels are indexed once every section is in place (the vectors no longer move).
  if (m.header) s = index(&*m.header);
  if (s.ok() && m.footer) s = index(&*m.footer);
  if (s.ok() && m.form) s = index(&*m.form);
  for (auto& b : m.bands)
    if (s.ok()) s = index(&b);
  if (!s.ok()) return s;
  for (size_t i = 0; i < layout.breaks.size(); ++i) {
    const BreakDecl& b = layout.breaks[i];
    BreakState& st = m.breaks[i];
    for (const std::string& name : b.by) {
      VarRef by = find_var(name);
      if (!by.valid()) return Status(kReportErrorCode, layout.name + ": unknown variable " + name);
      st.by.push_back(by);
      st.footer_reads.push_back(by);
    }
    // The layout's own variables keep the ended group's values by themselves (they are reset
    // after the footer), and each variable is put back once.
    std::vector<VarRef> kept;
    for (const VarRef& r : st.footer_reads) {
      bool own = false;
      for (const VarState& v : m.vars) own = own || v.ref.ptr == r.ptr;
      for (const VarRef& k : kept) own = own || k.ptr == r.ptr;
      if (!own) kept.push_back(r);
    }
    st.footer_reads = std::move(kept);
  }
  return rep;
}

void Report::set_sink(PageSink* sink) { impl_->sink = sink; }
void Report::set_formatter(FieldFormatter f) {
  impl_->default_format = !f;
  impl_->formatter = f ? std::move(f) : FieldFormatter(default_field_formatter);
}

Status Report::set_text(std::string_view label, std::string_view text) {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  ControlState& c = f->first->controls[f->second];
  if (c.decl.kind != ControlKind::Text && !(c.decl.kind == ControlKind::TextBox && !c.ref.valid()))
    return Status(kReportErrorCode, std::string(label) + " shows a variable; set the variable");
  c.decl.text = std::string(text);
  c.changed();
  return Status();
}

Result<std::string> Report::text(std::string_view label) const {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  const ControlState& c = f->first->controls[f->second];
  if (c.decl.kind == ControlKind::Field) return impl_->field_text(c);
  if (c.decl.kind == ControlKind::TextBox && c.ref.valid()) return c.ref.get().text();
  return Impl::text_now(c);
}

Status Report::set_hidden(std::string_view label, bool hidden) {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  f->first->controls[f->second].decl.hidden = hidden;
  return Status();
}

Result<bool> Report::hidden(std::string_view label) const {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  return f->first->controls[f->second].decl.hidden;
}

Status Report::set_position(std::string_view label, std::optional<int> x, std::optional<int> y,
                            std::optional<int> w, std::optional<int> h) {
  auto b = impl_->band_labels.find(lower(label));
  if (b != impl_->band_labels.end()) {
    Section& d = impl_->bands[b->second].decl;
    if (x) d.x = *x;
    if (y) d.y = *y;
    if (w) d.w = *w;
    if (h) d.h = *h;
    return Status();
  }
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  f->first->controls[f->second].changed();
  Control& c = f->first->controls[f->second].decl;
  if (x) c.x = *x;
  if (y) c.y = *y;
  if (w) c.w = *w;
  if (h) c.h = *h;
  return Status();
}

Status Report::set_font_style(std::string_view label, FontStyle style) {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  f->first->controls[f->second].style = style;
  f->first->controls[f->second].changed();
  return Status();
}

Status Report::set_justify(std::string_view label, Justify justify) {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  ControlState& c = f->first->controls[f->second];
  c.decl.justify = justify;
  c.decl.justify_given = true;
  c.justify = justify;  // what filling places by
  c.changed();
  return Status();
}

Status Report::set_image(std::string_view label, std::string_view file) {
  auto f = impl_->find(label);
  if (!f.ok()) return f.status();
  ControlState& c = f->first->controls[f->second];
  if (c.decl.kind != ControlKind::Image)
    return Status(kReportErrorCode, std::string(label) + " is not an image");
  c.decl.text = std::string(file);
  c.image.reset();
  auto img = load_bmp(file);
  if (!img.ok()) return img.status();
  c.image = *img;
  return Status();
}

Status Report::set_keep_with_next(std::string_view band_label, bool keep) {
  auto b = impl_->band_labels.find(lower(band_label));
  if (b == impl_->band_labels.end()) return no_such(band_label);
  impl_->bands[b->second].decl.keep_with_next = keep;
  return Status();
}

Status Report::set_max_height(std::string_view band_label, int max_height) {
  auto b = impl_->band_labels.find(lower(band_label));
  if (b == impl_->band_labels.end()) return no_such(band_label);
  impl_->bands[b->second].decl.max_height = max_height;
  return Status();
}

void Report::move_body(int dx, int dy) {
  layout_.body_x += dx;
  layout_.body_y += dy;
  if (impl_->page_open && !impl_->body_used) impl_->pos = layout_.body_y;
}

Status Report::print(std::string_view band_label) {
  auto b = impl_->band_labels.find(lower(band_label));
  if (b == impl_->band_labels.end()) return no_such(band_label);
  return impl_->print_index(b->second);
}

Result<bool> Report::starts_page(std::string_view band_label) {
  auto b = impl_->band_labels.find(lower(band_label));
  if (b == impl_->band_labels.end()) return no_such(band_label);
  return impl_->starts_page(b->second);
}

Status Report::print_band(int position) {
  if (position < 1 || position > static_cast<int>(impl_->bands.size()))
    return Status(kReportErrorCode, "no band at position " + std::to_string(position));
  return impl_->print_index(position - 1);
}

Status Report::end_page() {
  Status s = impl_->place_pending_with(std::nullopt);
  if (!s.ok()) return s;
  return impl_->finish_page();
}

Status Report::end_data() { return impl_->end_data(); }

Status Report::close() {
  Status s = impl_->end_data();
  if (!s.ok()) return s;
  s = impl_->place_pending_with(std::nullopt);
  if (!s.ok()) return s;
  s = impl_->finish_page();
  if (!s.ok()) return s;
  if (impl_->sink) return impl_->sink->finish();
  return Status();
}

void Report::use_brand_wording() {
  auto apply_to = [](SectionState& s) {
    for (ControlState& c : s.controls)
      if (!c.decl.brand_text.empty()) {
        c.decl.text = c.decl.brand_text;
        c.changed();
      }
  };
  for (SectionState& b : impl_->bands) apply_to(b);
  for (auto* s : {&impl_->header, &impl_->footer, &impl_->form})
    if (*s) apply_to(**s);
}

Result<VarRef> Report::var(std::string_view name) const {
  auto it = impl_->var_names.find(lower(name));
  if (it == impl_->var_names.end())
    return Status(kReportErrorCode,
                  "no variable named " + std::string(name) + " in " + layout_.name);
  return it->second->ref;
}

Status Report::set_var(std::string_view name, const Value& value) {
  auto v = var(name);
  if (!v.ok()) return v.status();
  Status s = v->set(value);
  if (!s.ok()) return Status(s.code(), std::string(name) + ": " + s.text());
  return s;
}

}  // namespace tdx::report
