// The layout text form (LAYOUT.md) -> Layout.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "runtime/report/layout.h"
#include "runtime/report/rowfile.h"

namespace tdx::report {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips spaces only; tabs and other whitespace stay.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A lone "-" yields kAuto; one leading '+' is accepted; the whole trimmed text must be consumed,
// so "12x" and "" both fail.
bool parse_int(std::string_view s, int* out) {
  s = trim(s);
  if (s == "-") {
    *out = kAuto;
    return true;
  }
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool parse_double(std::string_view s, double* out) {
  s = trim(s);
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Takes exactly six hex digits after an optional '#', e.g. "#FF0000" gives 0xFF0000; any other
// length fails.
bool parse_color(std::string_view s, unsigned* out) {
  s = trim(s);
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  if (s.size() != 6) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out, 16);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "x,y,w,h" with "-" allowed in any place.
bool parse_rect(std::string_view s, int v[4]) {
  // Each of the four comma-separated parts goes through parse_int, e.g. "0,-,7500,200" gives {0,
  // kAuto, 7500, 200}; fewer than four parts or a fifth comma fails.
  for (int i = 0; i < 4; ++i) {
    size_t c = s.find(',');
    std::string_view part = s.substr(0, c);
    if (!parse_int(part, &v[i])) return false;
    if (i < 3) {
      if (c == std::string_view::npos) return false;
      s.remove_prefix(c + 1);
    } else if (c != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Splits an attribute cell at commas outside double quotes.
std::vector<std::string_view> split_attributes(std::string_view text) {
  std::vector<std::string_view> out;
  bool quoted = false;
  size_t start = 0;
  // The loop runs one step past the end so the last piece is pushed; an empty text gives one empty
  // piece, and quotes stay inside the pieces.
  for (size_t i = 0; i <= text.size(); ++i) {
    // A doubled quote toggles twice and so leaves the quoted state as it was.
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == ',' && !quoted)) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Takes a leading double-quoted text ("" is a quote) off `s`; false when there is none.
bool take_quoted(std::string_view* s, std::string* out) {
  std::string_view t = trim(*s);
  if (t.empty() || t[0] != '"') return false;
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] != '"') continue;
    // A doubled quote is skipped as a pair so it does not end the text.
    if (i + 1 < t.size() && t[i + 1] == '"') {
      ++i;
      continue;
    }
    *out = unquote(t.substr(0, i + 1));
    *s = trim(t.substr(i + 1));
    return true;
  }
  // An unclosed quote fails and leaves *s unchanged.
  return false;
}

// An expression after a keyword: quoted, or the rest of the item as it is.
std::string expression_text(std::string_view rest) {
  std::string out;
  std::string_view r = rest;
  // Only a quoted text with nothing after it is unquoted; `"A" and B` is kept whole, quotes
  // included, just trimmed.
  if (take_quoted(&r, &out) && r.empty()) return out;
  return std::string(trim(rest));
}

// "string(36)", "cstring(20)", "long", "date", "time", "real", "decimal(11,2)".
bool parse_var_type(std::string_view word, VariableDecl* v) {
  std::string w = lower(word);
  // Matches "head(a)" or "head(a,b)" on the lowered word; the comma must appear exactly when b is
  // asked for, and "-" is refused because parse_int maps it to kAuto. For example, "decimal(11,2)"
  // gives a = 11, b = 2.
  auto args = [&](std::string_view head, int* a, int* b) -> bool {
    // At least "(" and ")" must follow the head, and the word must end with ')'.
    if (w.rfind(head, 0) != 0 || w.size() < head.size() + 2 || w[head.size()] != '(' ||
        w.back() != ')')
      return false;
    std::string_view in = std::string_view(w).substr(head.size() + 1);
    in.remove_suffix(1);
    size_t c = in.find(',');
    if ((c == std::string_view::npos) != (b == nullptr)) return false;
    if (!parse_int(in.substr(0, c), a) || *a == kAuto) return false;
    return b == nullptr || (parse_int(in.substr(c + 1), b) && *b != kAuto);
  };
  int a = 0, b = 0;
  // Dates and times are stored in a Long.
  if (w == "long" || w == "date" || w == "time") {
    v->type = FieldType::Long;
  } else if (w == "real") {
    v->type = FieldType::Real;
  } else if (args("string", &a, nullptr) && a >= 1 && a <= 65535) {
    v->type = FieldType::String, v->size = static_cast<uint32_t>(a);
  } else if (args("cstring", &a, nullptr) && a >= 2 && a <= 65535) {
    v->type = FieldType::CString, v->size = static_cast<uint32_t>(a);
  } else if (args("decimal", &a, &b) && a >= 1 && a <= 31 && b >= 0 && b <= a) {
    v->type = FieldType::Decimal, v->digits = static_cast<uint8_t>(a);
    v->places = static_cast<uint8_t>(b);
  } else {
    return false;
  }
  return true;
}

// Consulted only when a bare word in a control attribute would set nothing but the face; the
// installed families are accepted as well as the layout names.
bool known_face(std::string_view face) {
  static const char* const kFaces[] = {"arial",           "ms sans serif",   "microsoft sans serif",
                                       "tahoma",          "verdana",         "times new roman",
                                       "times",           "courier new",     "courier",
                                       "helvetica",       "liberation sans", "liberation serif",
                                       "liberation mono", "dejavu sans",     "dejavu serif",
                                       "dejavu sans mono"};
  std::string l = lower(face);
  for (const char* f : kFaces)
    if (l == f) return true;
  return false;
}

}  // namespace

// Words are split at spaces and commas and may come in any order, with later words overriding
// earlier ones; non-keyword words starting with a letter collect into the face, e.g. "Times New
// Roman 10 bold" gives face "Times New Roman", size 10, bold.
bool parse_font_text(std::string_view text, FontDecl* font, std::string* bad) {
  std::string name;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    if (j == i) break;
    std::string_view word = text.substr(i, j - i);
    std::string lw = lower(word);
    double size;
    unsigned color;
    if (lw == "bold") {
      font->bold = true;
    } else if (lw == "italic") {
      font->italic = true;
    } else if (lw == "underline" || lw == "underlined") {
      font->underline = true;
    } else if (lw == "regular" || lw == "normal") {
      // These set explicit falses rather than leaving the parts unset, so "regular" overrides a
      // bold or italic inherited from the band or report.
      font->bold = false;
      font->italic = false;
      font->underline = false;
    } else if (lw == "pt") {
      // "8 pt": the unit is implied
    } else if (parse_double(word, &size)) {
      // Sizes must lie in (0, 200] points; "-3" parses as a number and is then refused here.
      if (size <= 0 || size > 200) {
        *bad = std::string(word);
        return false;
      }
      font->size = size;
    } else if (word[0] == '#' && parse_color(word, &color)) {
      font->color = color;
    } else if (std::isalpha(static_cast<unsigned char>(word[0]))) {
      // Any unrecognised word starting with a letter is taken as part of the face name; Attributes
      // checks such names against known_face.
      if (!name.empty()) name += ' ';
      name += std::string(word);
    } else {
      *bad = std::string(word);
      return false;
    }
    i = j;
  }
  // The face is set only when a name was seen, so a font text without one keeps the face already
  // in *font.
  if (!name.empty()) font->face = name;
  return true;
}

namespace {

// Walks the rows from read_rows in order, routing directives and control rows and keeping the open
// break, the section receiving controls and the stack of open groups as state between rows.
class Parser {
 public:
  Parser(std::string_view file) : file_(file) {}

  Result<Layout> Run(std::string_view text) {
    auto rows = read_rows(text, file_);
    if (!rows.ok()) return rows.status();
    layout_.name = std::string(file_);
    for (const Row& row : *rows) {
      Status s = row.kind == Row::Kind::Table ? TableRow(row) : Directive(row);
      if (!s.ok()) return s;
    }
    // The text may not end inside a break or a group; errors point at the last row read.
    if (in_break_ >= 0) return row_error(file_, last_line_, "break without end");
    if (!groups_.empty()) return row_error(file_, last_line_, "group without end");
    // reset= and on= may name breaks and bands declared further down, so they are resolved only
    // after every row is read.
    Status s = ResolveVariables();
    if (!s.ok()) return s;
    return layout_;
  }

 private:
  Status Err(int line, std::string text) { return row_error(file_, line, text); }

  Status Directive(const Row& row) {
    last_line_ = row.line;
    std::string word = lower(row.cells[0]);
    // A group's controls must be closed by an "end" table row before the next directive.
    if (!groups_.empty()) return Err(row.line, "group without end before '" + word + "'");
    if (word == "report") return ReportLine(row);
    if (word == "variable") return VariableLine(row);
    if (word == "end") {
      if (in_break_ < 0) return Err(row.line, "end without break");
      in_break_ = -1;
      // Clearing current_ makes control rows after "end" an error until a new section starts.
      current_ = nullptr;
      return Status();
    }
    if (word == "break") {
      if (in_break_ >= 0) return Err(row.line, "nested break");
      BreakDecl b;
      for (size_t i = 1; i < row.cells.size(); ++i) {
        std::string k, v;
        // by= is split at commas: "A,B" gives {"A", "B"}; an empty value, "A,,B" or a trailing
        // comma hits comma == at and fails. A repeated by= replaces the earlier list.
        if (split_key_value(row.cells[i], &k, &v) && lower(k) == "by") {
          b.by.clear();
          for (size_t at = 0; at <= v.size();) {
            size_t comma = std::min(v.find(',', at), v.size());
            if (comma == at) return Err(row.line, "empty name in by='" + v + "'");
            b.by.push_back(v.substr(at, comma - at));
            at = comma + 1;
          }
        } else if (row.cells[i][0] == '?') {
          b.label = row.cells[i];
        } else {
          return Err(row.line, "unknown break option '" + row.cells[i] + "'");
        }
      }
      layout_.breaks.push_back(b);
      in_break_ = static_cast<int>(layout_.breaks.size()) - 1;
      // Controls cannot attach to any earlier band until a section directive inside the break
      // opens one.
      current_ = nullptr;
      return Status();
    }
    Section sec;
    sec.line = row.line;
    bool band = false;
    if (word == "header" || word == "footer") {
      // Inside a break, header and footer are the group's bands; outside they are the page header
      // and footer.
      if (in_break_ >= 0) {
        sec.role = word == "header" ? Section::Role::BreakHeader : Section::Role::BreakFooter;
        band = true;
      } else {
        sec.role = word == "header" ? Section::Role::Header : Section::Role::Footer;
      }
    } else if (word == "form") {
      sec.role = Section::Role::Form;
    } else if (word == "band") {
      sec.role = Section::Role::Detail;
      band = true;
    } else if (word == "summary") {
      if (in_break_ >= 0) return Err(row.line, "summary inside a break");
      if (layout_.summary >= 0) return Err(row.line, "second summary");
      sec.role = Section::Role::Summary;
      band = true;
    } else {
      return Err(row.line, "unknown directive '" + row.cells[0] + "'");
    }
    for (size_t i = 1; i < row.cells.size(); ++i) {
      const std::string& c = row.cells[i];
      std::string k, v;
      if (c[0] == '?') {
        sec.label = c;
        continue;
      }
      if (!split_key_value(c, &k, &v)) {
        std::string lc = lower(c);
        if (lc == "keep" || lc == "keepwithnext") {
          sec.keep_with_next = true;
        } else if (lc == "pagebefore") {
          sec.page_before = true;
        } else {
          return Err(row.line, "unknown option '" + c + "'");
        }
        continue;
      }
      k = lower(k);
      int n;
      if (k == "at") {
        int r[4];
        if (!parse_rect(v, r)) return Err(row.line, "bad rectangle '" + v + "'");
        // A "-" for x or y means 0; w and h keep kAuto.
        sec.x = r[0] == kAuto ? 0 : r[0];
        sec.y = r[1] == kAuto ? 0 : r[1];
        sec.w = r[2];
        sec.h = r[3];
      } else if (k == "width" && parse_int(v, &n)) {
        sec.w = n;
      } else if (k == "height" && parse_int(v, &n)) {
        sec.h = n;
      } else if (k == "maxheight" && parse_int(v, &n)) {
        sec.max_height = n;
      } else if (k == "font") {
        std::string bad;
        if (!parse_font_text(v, &sec.font, &bad))
          return Err(row.line, "bad font word '" + bad + "'");
      } else {
        return Err(row.line, "bad option '" + c + "'");
      }
    }
    if (!band) {
      if (sec.w == kAuto || sec.h == kAuto) {
        // Header, footer and form need a place; a missing size takes the body's width and
        // the height of their contents (computed when the report opens).
        if (sec.w == kAuto) sec.w = layout_.body_w;
      }
      std::optional<Section>* slot = sec.role == Section::Role::Header   ? &layout_.header
                                     : sec.role == Section::Role::Footer ? &layout_.footer
                                                                         : &layout_.form;
      if (slot->has_value()) return Err(row.line, "second " + word);
      *slot = std::move(sec);
      // Points into the layout's optional; a second one of the same kind is refused above, so the
      // slot is not reassigned.
      current_ = &**slot;
      return Status();
    }
    sec.break_index = in_break_;
    if (!sec.label.empty()) {
      // Band labels are unique regardless of case; unlabelled bands may repeat.
      for (const Section& b : layout_.bands)
        if (lower(b.label) == lower(sec.label)) return Err(row.line, "duplicate band " + sec.label);
    }
    layout_.bands.push_back(std::move(sec));
    int idx = static_cast<int>(layout_.bands.size()) - 1;
    if (layout_.bands[idx].role == Section::Role::Summary) layout_.summary = idx;
    if (in_break_ >= 0) {
      BreakDecl& b = layout_.breaks[in_break_];
      if (layout_.bands[idx].role == Section::Role::BreakHeader) {
        if (b.header >= 0) return Err(row.line, "second header in break");
        b.header = idx;
      } else if (layout_.bands[idx].role == Section::Role::BreakFooter) {
        if (b.footer >= 0) return Err(row.line, "second footer in break");
        b.footer = idx;
      }
    }
    // Points into the bands vector; each later push_back to it happens in a directive that sets
    // current_ again right after, so no stale pointer is used.
    current_ = &layout_.bands[idx];
    return Status();
  }

  // variable NAME TYPE [count | count=EXPR | sum=EXPR] [reset=report|?GROUP] [on=?BAND]
  //          [value=TEXT]
  Status VariableLine(const Row& row) {
    // A variable row needs at least a name cell and a type cell.
    if (row.cells.size() < 3) return Err(row.line, "a variable needs a name and a type");
    VariableDecl v;
    v.line = row.line;
    v.name = row.cells[1];
    if (!valid_name(v.name)) return Err(row.line, "bad variable name '" + v.name + "'");
    for (const VariableDecl& o : layout_.variables)
      if (lower(o.name) == lower(v.name)) return Err(row.line, "second variable " + v.name);
    if (!parse_var_type(row.cells[2], &v)) return Err(row.line, "bad type '" + row.cells[2] + "'");
    VarLabels labels;
    for (size_t i = 3; i < row.cells.size(); ++i) {
      const std::string& c = row.cells[i];
      std::string k, val;
      const bool kv = split_key_value(c, &k, &val);
      // k is the lowered key, or the lowered whole cell when there is no '='.
      k = kv ? lower(k) : lower(c);
      // A bare "count" leaves expr empty, counting every step.
      if (!kv && k == "count") {
        v.calc = VariableDecl::Calc::Count;
      } else if (kv && (k == "count" || k == "sum")) {
        v.calc = k == "count" ? VariableDecl::Calc::Count : VariableDecl::Calc::Sum;
        v.expr = val;
        if (trim(val).empty()) return Err(row.line, k + " needs an expression");
      } else if (kv && k == "reset") {
        // Labels are kept as text here and turned into indexes by ResolveVariables.
        labels.reset = val;
      } else if (kv && k == "on") {
        labels.on = val;
      } else if (kv && k == "value") {
        v.initial = val;
      } else {
        return Err(row.line, "unknown variable option '" + c + "'");
      }
    }
    // Long (also dates and times), Real and Decimal count as numbers.
    const bool numeric = v.type != FieldType::String && v.type != FieldType::CString;
    if (v.calc != VariableDecl::Calc::None && !numeric)
      return Err(row.line, "a count or sum needs a number type");
    if (v.calc == VariableDecl::Calc::None && (!labels.reset.empty() || !labels.on.empty()))
      return Err(row.line, "reset= and on= belong to a count or sum");
    layout_.variables.push_back(std::move(v));
    // var_labels_ stays index-parallel to layout_.variables.
    var_labels_.push_back(std::move(labels));
    return Status();
  }

  // The groups and bands that variables name exist once the whole text is read.
  Status ResolveVariables() {
    for (size_t i = 0; i < layout_.variables.size(); ++i) {
      VariableDecl& v = layout_.variables[i];
      const VarLabels& l = var_labels_[i];
      // "report" in any case leaves reset_break at -1, the whole report.
      if (!l.reset.empty() && lower(l.reset) != "report") {
        for (size_t b = 0; b < layout_.breaks.size(); ++b)
          if (lower(layout_.breaks[b].label) == lower(l.reset)) v.reset_break = static_cast<int>(b);
        if (v.reset_break < 0) return Err(v.line, "no break labelled " + l.reset);
      }
      if (!l.on.empty()) {
        for (size_t b = 0; b < layout_.bands.size(); ++b)
          if (lower(layout_.bands[b].label) == lower(l.on)) v.on_band = static_cast<int>(b);
        if (v.on_band < 0) return Err(v.line, "no band labelled " + l.on);
        const Section::Role role = layout_.bands[v.on_band].role;
        // on= may name a detail band or a group header; group footers and the summary are refused.
        if (role == Section::Role::BreakFooter || role == Section::Role::Summary)
          return Err(v.line, "on= needs a detail band or a group header, not " + l.on);
      }
    }
    return Status();
  }

  // A letter or '_' first, then letters, digits, '_' and ':' (the names expressions read).
  static bool valid_name(std::string_view n) {
    // For example, "PRD:PROD_CODE" and "_tot" pass, "1A" and "A-B" fail.
    if (n.empty() || !(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_')) return false;
    for (char ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != ':') return false;
    return true;
  }

  // Options apply in order, so "landscape" followed by orientation=portrait ends in portrait.
  Status ReportLine(const Row& row) {
    for (size_t i = 1; i < row.cells.size(); ++i) {
      const std::string& c = row.cells[i];
      std::string k, v;
      if (!split_key_value(c, &k, &v)) {
        std::string lc = lower(c);
        if (lc == "landscape") {
          layout_.landscape = true;
        } else if (lc == "portrait") {
          layout_.landscape = false;
        } else if (lc == "collate") {
          layout_.collate = true;
        } else {
          return Err(row.line, "unknown report option '" + c + "'");
        }
        continue;
      }
      k = lower(k);
      int n;
      if (k == "name") {
        layout_.name = v;
      } else if (k == "title") {
        layout_.title = v;
      } else if (k == "body") {
        int r[4];
        // Width and height must be positive, so "-" (kAuto) there is refused.
        if (!parse_rect(v, r) || r[2] <= 0 || r[3] <= 0)
          return Err(row.line, "bad body rectangle '" + v + "'");
        layout_.body_x = r[0];
        layout_.body_y = r[1];
        layout_.body_w = r[2];
        layout_.body_h = r[3];
      } else if (k == "paper") {
        std::string lv = lower(v);
        // Named sizes are in thousandths of an inch; otherwise "WxH" is read, e.g. "8000x10000",
        // each side 1..32000.
        if (lv == "letter") {
          layout_.paper_w = 8500, layout_.paper_h = 11000;
        } else if (lv == "legal") {
          layout_.paper_w = 8500, layout_.paper_h = 14000;
        } else if (lv == "a4") {
          layout_.paper_w = 8268, layout_.paper_h = 11693;
        } else {
          size_t xpos = lv.find('x');
          int w, h;
          if (xpos == std::string::npos || !parse_int(lv.substr(0, xpos), &w) ||
              !parse_int(lv.substr(xpos + 1), &h) || w <= 0 || h <= 0 || w > 32000 || h > 32000)
            return Err(row.line, "bad paper '" + v + "'");
          layout_.paper_w = w, layout_.paper_h = h;
        }
      } else if (k == "orientation") {
        std::string lv = lower(v);
        if (lv != "landscape" && lv != "portrait") return Err(row.line, "bad orientation");
        layout_.landscape = lv == "landscape";
      } else if (k == "copies" && parse_int(v, &n) && n >= 1) {
        layout_.copies = n;
      } else if (k == "collate") {
        std::string lv = lower(v);
        // Any value other than on, 1 or yes turns collation off.
        layout_.collate = lv == "on" || lv == "1" || lv == "yes";
      } else if (k == "font") {
        std::string bad;
        if (!parse_font_text(v, &layout_.font, &bad))
          return Err(row.line, "bad font word '" + bad + "'");
      } else {
        return Err(row.line, "bad report option '" + c + "'");
      }
    }
    return Status();
  }

  Status TableRow(const Row& row) {
    last_line_ = row.line;
    // Empty rows and the heading row whose first cell is "kind" are skipped before the section
    // check.
    if (row.cells.empty()) return Status();
    std::string kind = lower(row.cells[0]);
    if (kind == "kind") return Status();  // the table's heading row
    if (current_ == nullptr) return Err(row.line, "control outside a header, band, footer or form");
    // A table-row "end" closes the innermost open group; a directive "end" closes a break instead.
    if (kind == "end") {
      if (groups_.empty()) return Err(row.line, "end without group");
      groups_.pop_back();
      return Status();
    }
    Control c;
    c.line = row.line;
    if (kind == "text") {
      c.kind = ControlKind::Text;
    } else if (kind == "field") {
      c.kind = ControlKind::Field;
    } else if (kind == "line") {
      c.kind = ControlKind::Line;
    } else if (kind == "box") {
      c.kind = ControlKind::Box;
    } else if (kind == "image") {
      c.kind = ControlKind::Image;
    } else if (kind == "group") {
      c.kind = ControlKind::Group;
    } else if (kind == "textbox" || kind == "text box") {
      c.kind = ControlKind::TextBox;
    } else {
      return Err(row.line, "unknown control kind '" + row.cells[0] + "'");
    }
    // Cells after the first eight are attribute cells.
    if (row.cells.size() < 8)
      return Err(row.line, "a control row needs kind, label, content, picture, x, y, w, h");
    auto cell = [&](size_t i) -> std::string { return i < row.cells.size() ? row.cells[i] : ""; };
    c.label = cell(1);
    if (!c.label.empty() && c.label[0] != '?')
      return Err(row.line, "label '" + c.label + "' must start with '?'");
    std::string content = cell(2);
    switch (c.kind) {
      case ControlKind::Text:
        if (!is_quoted(content)) return Err(row.line, "a text needs a quoted text");
        c.text = unquote(content);
        break;
      case ControlKind::Field:
      case ControlKind::TextBox:
        // A text box may have empty content; a field must name a variable.
        if (content.empty() && c.kind == ControlKind::Field)
          return Err(row.line, "a field needs a variable");
        // Quoted content is a constant text; anything else is a variable name.
        if (is_quoted(content)) {
          c.text = unquote(content);  // a text box may carry a constant text
        } else {
          c.var = content;
        }
        break;
      case ControlKind::Image:
        c.text = unquote(content);
        break;
      // Lines, boxes and groups take no content.
      default:
        if (!content.empty()) return Err(row.line, "this control takes no content");
    }
    c.picture = cell(3);
    if (!c.picture.empty() && c.kind != ControlKind::Field)
      return Err(row.line, "only fields take a picture");
    int* nums[4] = {&c.x, &c.y, &c.w, &c.h};
    for (int i = 0; i < 4; ++i) {
      std::string v = cell(4 + i);
      // An empty number cell counts as "-", i.e. kAuto.
      if (v.empty()) v = "-";
      if (!parse_int(v, nums[i])) return Err(row.line, "bad number '" + v + "'");
    }
    if (c.x == kAuto || c.y == kAuto) return Err(row.line, "x and y must be given");
    if (c.kind == ControlKind::Line) {
      // A line's missing size is 0, e.g. w 2000 with h "-" gives a horizontal line of height 0.
      if (c.w == kAuto) c.w = 0;
      if (c.h == kAuto) c.h = 0;
    }
    // Boxes, images and groups have no content to size from, so both width and height are
    // required.
    if ((c.kind == ControlKind::Box || c.kind == ControlKind::Image ||
         c.kind == ControlKind::Group) &&
        (c.w == kAuto || c.h == kAuto))
      return Err(row.line, "this control needs a width and a height");
    for (size_t i = 8; i < row.cells.size(); ++i) {
      Status s = Attributes(row.line, row.cells[i], &c);
      if (!s.ok()) return s;
    }
    // The enclosing group is the innermost open one, as an index into the same section's controls.
    if (!groups_.empty()) c.group = groups_.back();
    current_->controls.push_back(std::move(c));
    // The group's own index is pushed only after it is added, so it belongs to the outer group and
    // the rows up to its "end" belong to it.
    if (kind == "group") groups_.push_back(static_cast<int>(current_->controls.size()) - 1);
    return Status();
  }

  // Each item is tried in a fixed order: conditions, bare keywords, key=value, and finally font
  // text.
  Status Attributes(int line, std::string_view text, Control* c) {
    for (std::string_view piece : split_attributes(text)) {
      std::string item(trim(piece));
      if (item.empty()) continue;
      std::string li = lower(item);
      std::string k, v;
      int n;
      // The keyword must be followed by a space; expression_text trims the rest and unquotes a
      // fully quoted expression.
      if (li.rfind("hidden when", 0) == 0 && li.size() > 11 && li[11] == ' ') {
        c->hidden_when = expression_text(std::string_view(item).substr(11));
        if (c->hidden_when.empty()) return Err(line, "hidden when needs an expression");
      } else if (li.rfind("text ", 0) == 0 && li.find('"') != std::string::npos) {
        // text "Brand:" when "GLO:Pellam <> 0"
        std::string_view rest = std::string_view(item).substr(5);
        Control::TextWhen t;
        // The rest after the closing quote must start with "when " in any case, and the expression
        // after it must not be empty.
        if (!take_quoted(&rest, &t.text) || lower(rest.substr(0, 5)) != "when " ||
            (t.when = expression_text(rest.substr(5))).empty())
          return Err(line, "bad attribute '" + item + "' (text \"...\" when \"expression\")");
        // The kind is checked after the syntax, so a malformed item reports its form first.
        if (c->kind != ControlKind::Text) return Err(line, "only texts take text ... when");
        c->texts_when.push_back(std::move(t));
      } else if (li == "left") {
        c->justify = Justify::Left, c->justify_given = true;
      } else if (li == "right") {
        c->justify = Justify::Right, c->justify_given = true;
      } else if (li == "centre" || li == "centred" || li == "center" || li == "centered") {
        c->justify = Justify::Centre, c->justify_given = true;
      } else if (li == "decimal") {
        c->justify = Justify::Decimal, c->justify_given = true;
      } else if (li == "transparent") {
        c->transparent = true;
      } else if (li == "hidden" || li == "hidden at start") {
        c->hidden = true;
      } else if (li == "boxed") {
        c->boxed = true;
      } else if (split_key_value(item, &k, &v)) {
        k = lower(k);
        unsigned color;
        // decimal=N also switches to decimal justification, e.g. decimal=300 puts the point 300
        // from the right edge.
        if (k == "decimal" && parse_int(v, &n)) {
          c->justify = Justify::Decimal, c->justify_given = true;
          c->decimal_offset = n;
        } else if (k == "pen" && parse_int(v, &n) && n >= 0) {
          c->pen = n;
        } else if (k == "fill" && parse_color(v, &color)) {
          c->fill = color;
        } else if (k == "brand") {
          if (c->kind != ControlKind::Text) return Err(line, "only texts take brand=");
          c->brand_text = v;
        } else {
          return Err(line, "bad attribute '" + item + "'");
        }
      } else {
        std::string bad;
        // Parsing into a copy leaves the control's font unchanged when the item fails.
        FontDecl f = c->font;
        if (!parse_font_text(item, &f, &bad)) return Err(line, "unknown attribute '" + bad + "'");
        // A bare name is a face only when it is one the renderer knows; anything else is a typo.
        if (f.face != c->font.face && !f.size && !f.bold && !f.italic && !f.underline && !f.color &&
            !known_face(*f.face))
          return Err(line, "unknown attribute '" + item + "'");
        c->font = f;
      }
    }
    return Status();
  }

  std::string file_;
  Layout layout_;
  // The section receiving control rows; null before the first section and after a break opens or
  // closes.
  Section* current_ = nullptr;
  // Index of the open break in layout_.breaks, -1 outside a break.
  int in_break_ = -1;
  // Stack of indexes, into current_->controls, of the Group controls not yet ended.
  std::vector<int> groups_;
  struct VarLabels {
    std::string reset, on;
  };
  std::vector<VarLabels> var_labels_;
  // Line of the last row read, used for errors found at the end of the text.
  int last_line_ = 0;
};

}  // namespace

Result<Layout> parse_layout(std::string_view text, std::string_view file) {
  // A fresh Parser per call, so no state carries over between layouts.
  Parser p(file);
  return p.Run(text);
}

}  // namespace tdx::report
