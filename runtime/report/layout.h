// Layout: a report's declared design, as data (see LAYOUT.md for the text form).
//
// Units are thousandths of an inch. Positions of controls are relative to the top-left corner
// of their band (or of the header, footer and form); band offsets are relative to the place
// where the band is printed. A size of kAuto ("-" in the text form) follows the content.
// Fonts are partial: a part not given (face, size, colour, style) is taken from the band, then
// from the report. A Layout is plain data: copy it freely; opening a report copies what it needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/status.h"
#include "runtime/base/value.h"

namespace tdx::report {

inline constexpr int kAuto = -1000000;  // "-": size from the content

enum class Justify { Left, Right, Centre, Decimal };
enum class ControlKind { Text, Field, Line, Box, Image, Group, TextBox };

// A font as declared: every part optional.
struct FontDecl {
  std::optional<std::string> face;
  std::optional<double> size;  // points
  std::optional<unsigned> color;
  std::optional<bool> bold, italic, underline;
};

struct Control {
  ControlKind kind = ControlKind::Text;
  std::string label;    // "?DETAILBAND"-style name; may be empty
  std::string text;     // Text: the constant; Image: the file (may be empty)
  std::string var;      // Field / TextBox: bound variable name; "#PAGE", "#PAGES" built in
  std::string picture;  // Field: "@n-10.2"
  int x = 0, y = 0, w = kAuto, h = kAuto;
  Justify justify = Justify::Left;
  bool justify_given = false;
  int decimal_offset = kAuto;  // Decimal: distance of the point from the right edge
  bool transparent = false;
  bool hidden = false;
  bool boxed = false;            // Group
  int pen = 10;                  // Line, Box, boxed Group
  std::optional<unsigned> fill;  // Box
  FontDecl font;
  int group = -1;  // index of the enclosing Group control in the same section, -1 none
  int line = 0;    // source line, for messages
  // Conditions (expression texts over the layout's names, see LAYOUT.md):
  std::string hidden_when;  // hidden while it holds (besides the `hidden` flag)
  struct TextWhen {
    std::string text;  // shown while `when` holds; the first that holds wins
    std::string when;
  };
  std::vector<TextWhen> texts_when;  // Text controls
  std::string brand_text;            // Text controls: the text under brand wording ("" = unchanged)
};

struct Section {
  enum class Role { Header, Footer, Form, Detail, BreakHeader, BreakFooter, Summary };
  Role role = Role::Detail;
  std::string label;  // bands: "?DETAILBAND" or empty
  // Header/footer/form: absolute rectangle on the paper. Detail bands: x, y offsets where the
  // band is printed, w its width (kAuto = body width), h its height (kAuto = from contents).
  int x = 0, y = 0, w = kAuto, h = kAuto;
  FontDecl font;
  bool keep_with_next = false;
  bool page_before = false;
  int max_height = kAuto;
  int break_index = -1;  // the group break this band belongs to, -1 none
  std::vector<Control> controls;
  int line = 0;
};

struct BreakDecl {
  std::string label;  // "?BRAND": the group's name for reset=

  // Variables whose change breaks the group (by=A or by=A,B: a change of any of them); none =
  // never changes.
  std::vector<std::string> by;
  int header = -1;  // band indexes (into Layout::bands), -1 none
  int footer = -1;
};

// A report-local variable declared in the layout: typed storage the report owns, reachable by
// name from the layout's fields and expressions and from the report's code (Report::var).
// A calculated variable (count or sum) is stepped by the engine each time a band that steps it
// prints, and reset to zero when its group starts.
struct VariableDecl {
  enum class Calc { None, Count, Sum };
  std::string name;
  FieldType type = FieldType::String;  // String, CString, Long (also date and time), Real, Decimal
  uint32_t size = 0;                   // String, CString: characters
  uint8_t digits = 0, places = 0;      // Decimal
  Calc calc = Calc::None;
  std::string expr;      // Count: the condition counted (empty: every step); Sum: what is added
  int reset_break = -1;  // the break whose start resets it; -1: the whole report
  int on_band = -1;      // the band whose printing steps it; -1: every detail band
  std::optional<std::string> initial;  // value=: the value when the report opens
  int line = 0;
};

struct Layout {
  std::string name;   // file or report name, for messages
  std::string title;  // job title ("" = none)
  int paper_w = 8500, paper_h = 11000;
  bool landscape = false;
  int copies = 1;
  bool collate = false;
  int body_x = 500, body_y = 1000, body_w = 7500, body_h = 9000;
  FontDecl font;  // the report's default font (Arial 8 regular black when not given)
  std::optional<Section> header, footer, form;
  std::vector<Section> bands;  // detail and break bands in layout order
  std::vector<BreakDecl> breaks;
  std::vector<VariableDecl> variables;
  int summary = -1;  // the summary band (index into bands), -1 none
};

// Parses the layout text form. `file` names the source in error texts ("file:line: ...").
Result<Layout> parse_layout(std::string_view text, std::string_view file);

// Parses a font text such as "Arial 10 bold", "8 pt, italic", "regular", "#FF0000".
// Returns false when a word is not understood (the word is put in *bad).
bool parse_font_text(std::string_view text, FontDecl* font, std::string* bad);

}  // namespace tdx::report
