// Page: one filled page as a display list, the model between filling and every output.
//
// Coordinates are thousandths of an inch from the paper's top-left corner, y growing downwards.
// Texts are Windows-1252 bytes placed by their baseline; a font is given by its face name as the
// layouts name it ("Arial"), its em height in thousandths of an inch and its style. A face name
// is held as its index in the process's table of names (fonts.cpp), so items copy and compare it
// as a number and metrics are found by index, without looking the name up again. Colours are
// 0xRRGGBB. A Page owns its items; images share their bitmap bytes (a DIB: BITMAPINFOHEADER,
// colour table, pixel rows) so that a picture printed on every page is held once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tdx::report {

// A face name ("Arial"): made from a text once (the name is looked up in the table of names,
// under a lock), then copied, compared and used for metrics as a number. Names are kept as
// given (compared exactly); the table holds up to kMaxFaceNames names, and a name beyond that
// stands for "Arial". Thread-safe.
class FaceName {
 public:
  static constexpr int kMaxFaceNames = 1024;
  FaceName() = default;             // "Arial"
  FaceName(std::string_view name);  // NOLINT(google-explicit-constructor): a text converts
  FaceName(const char* name) : FaceName(std::string_view(name)) {}         // NOLINT
  FaceName(const std::string& name) : FaceName(std::string_view(name)) {}  // NOLINT
  const std::string& str() const;
  uint16_t index() const { return index_; }
  // The name held at `index` of the table, when the table has one there (a spool of pages keeps
  // faces by index).
  static bool from_index(uint16_t index, FaceName* out);
  bool operator==(const FaceName&) const = default;

 private:
  uint16_t index_ = 0;
};

struct FontSpec {
  FaceName face;     // "Arial" unless set
  int height = 111;  // em height, thousandths of an inch (8 pt = 111)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// Points to thousandths of an inch, rounded (8 -> 111, 10 -> 139).
inline int points_to_units(double pt) { return static_cast<int>(pt * 1000.0 / 72.0 + 0.5); }

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct TextRun {
  int x = 0, y = 0;  // start of the baseline
  std::string text;  // Windows-1252
  FontSpec font;
  uint32_t color = 0;
  bool clipped = false;  // when set, nothing outside `clip` is drawn
  Rect clip;
  int width = -1;  // the text's width as filling measured it; -1: not measured
};

struct LineItem {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 10;
  uint32_t color = 0;
};

struct BoxItem {
  Rect r;
  int width = 10;  // pen; 0 = no outline
  uint32_t color = 0;
  bool filled = false;
  uint32_t fill = 0xFFFFFF;
};

struct ImageItem {
  Rect r;
  std::shared_ptr<const std::vector<uint8_t>> dib;
};

using PageItem = std::variant<TextRun, LineItem, BoxItem, ImageItem>;

struct Page {
  int width = 8500;
  int height = 11000;
  std::vector<PageItem> items;
};

}  // namespace tdx::report
