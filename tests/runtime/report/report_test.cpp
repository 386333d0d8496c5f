// Report engine: layout parsing, filling and pagination on small layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "runtime/report/page_queue.h"
#include "runtime/report/rowfile.h"
#include "runtime/report/wmf.h"
#include "tests/runtime/report/fixture.h"

namespace tdx::report {
namespace {

using testing::find_text;
using testing::must_open;
using testing::must_parse;
using testing::texts;
using testing::top_of;
using testing::Vars;

// ---- The text form -------------------------------------------------------------------------

TEST(LayoutParse, ReadsATableLikeTheDesignTables) {
  // The notes column carries styling: "Arial 10 bold, centred" sets the face, size, bold and
  // centre justification, and "right, hidden at start" marks the control hidden. A "-" in the w or
  // h column leaves that size to be worked out, and the "|" inside the quoted text stays part of
  // the text instead of starting a new cell.
  Layout l = must_parse(R"(
report title="ProductListPrint" body=510,1010,7500,9240 font="Arial 8"
header at=500,500,7500,510
| kind  | label | text or field      | picture | x    | y   | w    | h   | notes                 |
|-------|-------|--------------------|---------|------|-----|------|-----|-----------------------|
| text  |       | "Run:"             |         | 73   | 52  | -    | -   |                       |
| text  | ?TTL  | "Bid Product | Rpt" |        | 2406 | 240 | 2698 | 198 | Arial 10 bold, centred |
band ?DETAILBAND
| field |       | PRD:PROD_CODE      | @s14    | 563  | 10  | -    | -   |                       |
| field |       | PRD:GROSS_WT       | @n-10.2 | 1823 | 167 | 531  | 167 | right, hidden at start |
band height=281
| line  |       |                    |         | 10   | 10  | 7479 | 0   | pen=20                |
)");
  EXPECT_EQ(l.title, "ProductListPrint");
  // The body rectangle reads x, y, w, h, so the 1010 here is its second number.
  EXPECT_EQ(l.body_y, 1010);
  ASSERT_TRUE(l.header.has_value());
  // The header table has two rows, "Run:" and ?TTL, so index 1 is the centred title.
  ASSERT_EQ(l.header->controls.size(), 2u);
  const Control& t = l.header->controls[1];
  EXPECT_EQ(t.text, "Bid Product | Rpt");
  EXPECT_EQ(t.justify, Justify::Centre);
  EXPECT_EQ(*t.font.face, "Arial");
  EXPECT_EQ(*t.font.size, 10);
  EXPECT_TRUE(*t.font.bold);
  // Each "band" line starts a new band whether or not it has a label, so the unlabelled "band
  // height=281" is the second one.
  ASSERT_EQ(l.bands.size(), 2u);
  EXPECT_EQ(l.bands[0].label, "?DETAILBAND");
  // The field row gave "-" for its width, which becomes kAuto.
  EXPECT_EQ(l.bands[0].controls[0].w, kAuto);
  EXPECT_TRUE(l.bands[0].controls[1].hidden);
  EXPECT_EQ(l.bands[1].h, 281);
  EXPECT_EQ(l.bands[1].controls[0].pen, 20);
}

TEST(LayoutParse, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* want;  // part of the message
  } cases[] = {
      {"report body=1,2,3\n", "test.layout:1: bad body rectangle"},
      {"band\n| text | | \"a\" | | 1 | 2 | - |\n", "test.layout:2: a control row needs"},
      {"band\n| text | | noquote | | 1 | 2 | - | - |\n", "test.layout:2: a text needs a quoted"},
      {"\n\nband\n| blob | | | | 1 | 2 | - | - |\n", "test.layout:4: unknown control kind"},
      {"band\n| text | | \"a\" | | x | 2 | - | - |\n", "test.layout:2: bad number 'x'"},
      {"band\n| text | | \"a\" | | 1 | 2 | - | - | sparkly |\n", "unknown attribute 'sparkly'"},
      {"| text | | \"a\" | | 1 | 2 | - | - |\n", "test.layout:1: control outside"},
      {"band\n| text | | \"open | | 1 | 2 | - | - |\n", "test.layout:2: unterminated quote"},
      {"break by=X\nband\n", "break without end"},
      {"band\n| group | ?G | | | 0 | 0 | 10 | 10 |\nband\n", "group without end"},
      {"band ?A\nband ?a\n", "test.layout:2: duplicate band"},
      {"band\n| box | | | | 0 | 0 | - | 10 |\n", "needs a width and a height"},
      {"band\n| text | | \"a\" | @s3 | 0 | 0 | - | - |\n", "only fields take a picture"},
      {"variable N long\nvariable n real\n", "test.layout:2: second variable n"},
      {"variable N numeric\n", "test.layout:1: bad type 'numeric'"},
      {"variable N string(0)\n", "bad type"},
      {"variable N decimal(9)\n", "bad type"},
      {"variable 1N long\n", "bad variable name"},
      {"variable N string(5) count\n", "a count or sum needs a number type"},
      {"variable N long reset=?G\n", "reset= and on= belong to a count or sum"},
      {"variable N long count reset=?G\n", "test.layout:1: no break labelled ?G"},
      {"variable N long sum=X on=?NONE\n", "test.layout:1: no band labelled ?NONE"},
      {"variable N long sum=\n", "sum needs an expression"},
      {"variable N long count on=?S\nsummary ?S\n", "on= needs a detail band or a group header"},
      {"band\n| field | | X | @s3 | 0 | 0 | - | - | brand=\"B\" |\n", "only texts take brand="},
      {"band\n| text | | \"a\" | | 0 | 0 | - | - | text \"b\" if X |\n", "bad attribute"},
      {"break by=X\nsummary\n", "summary inside a break"},
      {"summary\nsummary\n", "test.layout:2: second summary"},
  };
  // The name passed to parse_layout is the one that shows in each message.
  for (const Case& c : cases) {
    auto l = parse_layout(c.text, "test.layout");
    ASSERT_FALSE(l.ok()) << c.text;
    EXPECT_NE(l.status().text().find(c.want), std::string::npos)
        << c.text << " -> " << l.status().text();
  }
}

// The text parses because variable names are not checked until Open asks the resolver for them.
// Open then fails and the message still names the layout line.
TEST(LayoutParse, UnknownVariableFailsAtOpen) {
  Layout l = must_parse("band\n| field | | NOPE | @s5 | 0 | 0 | - | - |\n");
  Vars v;
  auto r = Report::Open(l, v.resolver());
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.status().text().find("test.layout:2: unknown variable NOPE"), std::string::npos);
}

// ---- Filling --------------------------------------------------------------------------------

constexpr const char* kSmall = R"(
report body=500,1000,7500,1000 font="Arial 8"
header at=500,500,7500,400
| text  |       | "HEAD"  |         | 100 | 50  | -   | -   |      |
| field |       | #PAGE   | @N4     | 7000| 50  | -   | -   | left |
band ?ROW height=300
| text  | ?T    | "row"   |         | 10  | 20  | -   | -   |      |
| field |       | NAME    | @s20    | 1000| 20  | -   | -   |      |
| line  |       |         |         | 0   | 290 | 7500| 0   |      |
| box   | ?BOX  |         |         | 5000| 10  | 500 | 200 |      |
footer at=500,10250,7500,250
| text  |       | "FOOT"  |         | 0   | 0   | -   | -   |      |
)";

// In kSmall the body starts at 500,1000 and the header at 500,500, and every control's x and y are
// offsets from the top-left of its band or section. With nothing else set, the page comes out 8500
// wide and 11000 high.
TEST(Fill, PlacesTextsLinesAndBoxesOnThePage) {
  Vars v;
  v.text("NAME", "Acme");
  auto r = must_open(must_parse(kSmall), v);
  ASSERT_TRUE(r->print("?ROW").ok());
  ASSERT_TRUE(r->close().ok());
  ASSERT_EQ(r->pages().size(), 1u);
  const Page& p = r->pages()[0];
  EXPECT_EQ(p.width, 8500);
  EXPECT_EQ(p.height, 11000);
  const TextRun* head = find_text(p, "HEAD");
  ASSERT_TRUE(head);
  // The header starts at x 500 and the text sits 100 into it, so 500 + 100 = 600. Its top is 500 +
  // 50 = 550.
  EXPECT_EQ(head->x, 600);
  EXPECT_EQ(top_of(*head), 550);
  const TextRun* row = find_text(p, "row");
  ASSERT_TRUE(row);
  // The row text is at 10,20 in a band printed at the body's top-left, so x is 500 + 10 = 510 and
  // its top is 1000 + 20 = 1020.
  EXPECT_EQ(row->x, 510);
  EXPECT_EQ(top_of(*row), 1020);
  const TextRun* name = find_text(p, "Acme");
  ASSERT_TRUE(name);
  // The NAME field sits at x 1000 in the band, which gives 500 + 1000 = 1500.
  EXPECT_EQ(name->x, 1500);
  ASSERT_TRUE(find_text(p, "1"));  // page number, left-justified at 7500
  // The #PAGE field sits at header x 7000, so 500 + 7000 = 7500, and "left" starts its text at
  // that point.
  EXPECT_EQ(find_text(p, "1")->x, 7500);
  const TextRun* foot = find_text(p, "FOOT");
  ASSERT_TRUE(foot);
  // The footer is placed at y 10250 and the FOOT text is at y 0 within it.
  EXPECT_EQ(top_of(*foot), 10250);
  int lines = 0, boxes = 0;
  for (const auto& it : p.items) {
    if (auto* l = std::get_if<LineItem>(&it)) {
      ++lines;
      EXPECT_EQ(l->x1, 500);
      // The band's line is at y 290 and 7500 long, so it runs from 500 to 8000 at height 1000 +
      // 290 = 1290.
      EXPECT_EQ(l->y1, 1290);
      EXPECT_EQ(l->x2, 8000);
    }
    if (auto* b = std::get_if<BoxItem>(&it)) {
      ++boxes;
      // The ?BOX control moves by the body origin: 5000 + 500 and 10 + 1000. Its size stays 500 by
      // 200.
      EXPECT_EQ(b->r, (Rect{5500, 1010, 500, 200}));
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(boxes, 1);
}

// A band goes to a new page only when it would end below the body. Three rows reach 900, and a
// fourth would reach 1200, which is past the body height of 1000.
TEST(Fill, BandThatDoesNotFitStartsANewPageWithTheHeaderRepeated) {
  Vars v;
  v.text("NAME", "x");
  auto r = must_open(must_parse(kSmall), v);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(r->print("?ROW").ok());
  ASSERT_TRUE(r->close().ok());
  // Body 1000 high, bands 300: three on the first page, the fourth at the top of the second.
  ASSERT_EQ(r->pages().size(), 2u);
  for (int pg = 0; pg < 2; ++pg) {
    const Page& p = r->pages()[pg];
    EXPECT_TRUE(find_text(p, "HEAD")) << pg;
    EXPECT_TRUE(find_text(p, "FOOT")) << pg;
    // Each page's header shows its own page number, 1 and then 2.
    EXPECT_TRUE(find_text(p, std::to_string(pg + 1))) << pg;
  }
  int rows0 = 0;
  for (auto* t : texts(r->pages()[0])) rows0 += t->text == "row";
  EXPECT_EQ(rows0, 3);
  // On page 2 the fourth row gets the body top again, so its text is at 1000 + 20.
  EXPECT_EQ(top_of(*find_text(r->pages()[1], "row")), 1020);
}

// The first print shows alpha, the boxed group (its box plus "inner") and no "after", because
// "after" is hidden from the start. Hiding ?A and ?G before the second print leaves that band with
// nothing visible.
TEST(Fill, HiddenControlsAndGroupsPrintNothing) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?B
| text  | ?A    | "alpha" |  | 0   | 0   | -   | -   |        |
| group | ?G    |         |  | 0   | 200 | 3000| 400 | boxed  |
| text  |       | "inner" |  | 10  | 210 | -   | -   |        |
| end   |       |         |  |     |     |     |     |        |
| text  |       | "after" |  | 10  | 700 | -   | -   | hidden |
)");
  Vars v;
  auto r = must_open(l, v);
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->set_hidden("?A", true).ok());
  ASSERT_TRUE(r->set_hidden("?G", true).ok());
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  int alpha = 0, inner = 0, boxes = 0;
  for (auto* t : texts(p)) alpha += t->text == "alpha", inner += t->text == "inner";
  for (const auto& it : p.items) boxes += std::holds_alternative<BoxItem>(it);
  EXPECT_EQ(alpha, 1);
  EXPECT_EQ(inner, 1);
  // The only box counted is the group's frame from the first print, drawn because of "boxed".
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(find_text(p, "after"));
  // The second band shrank to what is visible: nothing, so it took no room.
  EXPECT_TRUE(r->set_hidden("?NOSUCH", true).code() != 0);
}

// The MEMO text box is 800 wide with an open height. Its words wrap onto as many lines as they
// need, and the band grows past its height=200 to hold them.
TEST(Fill, TextBoxWrapsOnWordsAndGrowsItsBand) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?MSG height=200
| textbox |     | MEMO  |  | 100 | 10 | 800  | -  |  |
band ?NEXT
| text    |     | "next"|  | 0   | 0  | -    | -  |  |
)");
  Vars v;
  v.text("MEMO", "one two three four five six seven eight nine ten");
  auto r = must_open(l, v);
  ASSERT_TRUE(r->print("?MSG").ok());
  ASSERT_TRUE(r->print("?NEXT").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  std::vector<const TextRun*> lines;
  std::string joined;
  for (auto* t : texts(p)) {
    if (t->text == "next") continue;
    lines.push_back(t);
    // Each wrapped line has to measure no wider than the box, using the same text_width the engine
    // uses.
    EXPECT_LE(text_width(t->font, t->text), 800) << t->text;
    joined += (joined.empty() ? "" : " ") + t->text;
  }
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(joined, "one two three four five six seven eight nine ten");  // no word cut
  const int lh = line_height(lines[0]->font);
  const TextRun* next = find_text(p, "next");
  ASSERT_TRUE(next);
  // The band starts at body top 1000, the box at y 10, and each of the n lines is lh high. The
  // next band's text therefore starts at 1000 + 10 + n × lh, with nothing added below the box.
  EXPECT_EQ(top_of(*next), 1000 + 10 + static_cast<int>(lines.size()) * lh);

  // With a maximum height the band keeps its height and the text is cut at it.
  auto r2 = must_open(l, v);
  // Capping ?MSG at its own height of 200 stops the growth, so ?NEXT starts at 1000 + 200.
  ASSERT_TRUE(r2->set_max_height("?MSG", 200).ok());
  ASSERT_TRUE(r2->print("?MSG").ok());
  ASSERT_TRUE(r2->print("?NEXT").ok());
  ASSERT_TRUE(r2->close().ok());
  EXPECT_EQ(top_of(*find_text(r2->pages()[0], "next")), 1200);
}

// All three controls get the same text. ONE is one line high, so it turns each line end into a
// blank. TALL is 400 high and shows as many lines as fit. The text box shows every line.
TEST(Fill, LineEndsInsideATextBreakTallFieldsAndTextBoxesAndAreBlanksInOneLine) {
  // ONE: a one-line field; TALL: a field three lines high; BOX: a text box.
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?B
| field   | | ONE  | @s40 | 0 | 0    | 3000 | -   | |
| field   | | TALL | @s40 | 0 | 1000 | 3000 | 400 | |
| textbox | | BOX  |      | 0 | 2000 | 3000 | -   | |
)");
  struct Case {
    const char* text;
    std::vector<std::string> one, tall, box;
  } cases[] = {
      {"first\r\nsecond", {"first second"}, {"first", "second"}, {"first", "second"}},
      {"a\nb\rc", {"a b c"}, {"a", "b", "c"}, {"a", "b", "c"}},
      {"1\r\n2\r\n3\r\n4", {"1 2 3 4"}, {"1", "2", "3"}, {"1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    Vars v;
    v.text("ONE", c.text);
    v.text("TALL", c.text);
    v.text("BOX", c.text);
    auto r = must_open(l, v);
    ASSERT_TRUE(r->print("?B").ok());
    ASSERT_TRUE(r->close().ok());
    std::vector<std::string> one, tall, box;
    std::vector<int> tall_tops;
    for (auto* t : texts(r->pages()[0])) {
      // No line-end character survives into a printed run, whether it is CR, LF or the pair.
      EXPECT_EQ(t->text.find_first_of("\r\n"), std::string::npos) << c.text;
      const int top = top_of(*t) - 1000;
      // Each run is sorted by its offset from the body top: ONE sits at 0, TALL at 1000 and BOX at
      // 2000.
      if (top < 1000)
        one.push_back(t->text);
      else if (top < 2000)
        tall.push_back(t->text), tall_tops.push_back(top);
      else
        box.push_back(t->text);
    }
    EXPECT_EQ(one, c.one) << c.text;
    EXPECT_EQ(tall, c.tall) << c.text;
    EXPECT_EQ(box, c.box) << c.text;
    // TALL's lines are stacked downward in order and never drawn on top of each other.
    for (size_t i = 1; i < tall_tops.size(); ++i) EXPECT_GT(tall_tops[i], tall_tops[i - 1]);
  }
}

TEST(Fill, PicturesFormatFieldsAndBlankZeroPrintsNothing) {
  Layout l = must_parse(R"(
band ?B
| field | | AMOUNT | @n13.4b   | 0 | 0   | 1500 | - | |
| field | | PRICE  | @n$-15.4  | 0 | 200 | 1500 | - | |
)");
  // The Vars values are read at each print, so changing AMOUNT between the two prints changes only
  // the second band.
  Vars v;
  v.number("AMOUNT", 0);
  v.number("PRICE", -1234.5);
  auto r = must_open(l, v);
  ASSERT_TRUE(r->print("?B").ok());
  v.number("AMOUNT", 2.5);
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  std::vector<std::string> got;
  for (auto* t : texts(p)) got.push_back(t->text);
  // First band: the zero amount is not drawn at all; second band: it is.
  EXPECT_EQ(got, (std::vector<std::string>{"$-1,234.5000", "2.5000", "$-1,234.5000"}));
  // Numbers are right-justified by default: the right ends line up.
  const TextRun* a = find_text(p, "2.5000");
  ASSERT_TRUE(a);
  // The field is 1500 wide at x 0 in a body that starts at 500, so a right-justified number ends
  // at 2000.
  EXPECT_EQ(a->x + text_width(a->font, a->text), 1500 + 500);
}

// "decimal" puts the point at the same x whatever the value. "decimal=300" puts it 300 in from the
// field's right edge: 500 + 1000 + 2000 − 300 = 3200.
TEST(Fill, DecimalJustificationAlignsOnThePoint) {
  Layout l = must_parse(R"(
band ?B
| field | | N | @n-12.2 | 1000 | 0 | 2000 | - | decimal |
| field | | M | @n-12.1 | 1000 | 200 | 2000 | - | decimal=300 |
)");
  Vars v;
  double values[] = {1.5, 12345.25, -7};
  std::vector<int> points_n, points_m;
  for (double d : values) {
    v.number("N", d);
    v.number("M", d);
    // A new report opens for each value, so each run prints the same band once with different
    // digits.
    auto r = must_open(l, v);
    ASSERT_TRUE(r->print("?B").ok());
    ASSERT_TRUE(r->close().ok());
    auto ts = texts(r->pages()[0]);
    ASSERT_EQ(ts.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const TextRun* t = ts[k];
      std::string s = t->text;
      size_t start = s.find_first_not_of(' ');
      size_t dot = s.find('.');
      ASSERT_NE(dot, std::string::npos) << s;
      // The point's x is where the run starts plus the width of the text before the '.'. This
      // measures the point whatever padding the picture adds.
      int x = t->x + text_width(t->font, s.substr(0, dot));
      (k == 0 ? points_n : points_m).push_back(x);
      (void)start;
    }
  }
  for (int x : points_n) EXPECT_EQ(x, points_n[0]);
  for (int x : points_m) EXPECT_EQ(x, 500 + 1000 + 2000 - 300);
}

// The cell band starts 10 in and is 1813 wide, so each cell takes 1823 across the row. Cell i's
// field lands at 500 + (i − 1) × 1823 + 10 + 10. A fifth cell would end at 9115, which is past
// 7500, so it wraps.
TEST(Fill, NarrowBandsFlowAcrossTheBodyFourToARow) {
  // A cell band 1813 wide at x 10: four fit in 7500 (4 x 1823 = 7292), a fifth starts a row.
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?CELL at=10,10,1813,-
| field | | MSG | @s34 | 10 | 10 | 1740 | 177 | |
band ?FULL
| text  | | "full" |   | 0 | 0 | - | - | |
)");
  Vars v;
  v.text("MSG", "");
  auto r = must_open(l, v);
  for (int i = 1; i <= 6; ++i) {
    v.text("MSG", "c" + std::to_string(i));
    ASSERT_TRUE(r->print("?CELL").ok());
  }
  ASSERT_TRUE(r->print("?FULL").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  auto at = [&](int i) { return find_text(p, "c" + std::to_string(i)); };
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(at(i)) << i;
  // A row of cells is the band's y offset plus the field's y and height: 10 + 10 + 177 = 197.
  const int row_h = 10 + 10 + 177;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(at(i)->x, 500 + (i - 1) * 1823 + 10 + 10) << i;
    EXPECT_EQ(top_of(*at(i)), 1000 + 10 + 10) << i;
  }
  EXPECT_EQ(at(5)->x, 500 + 20);
  // The fifth cell starts the second row one row height lower, at 1000 + 197 + 20.
  EXPECT_EQ(top_of(*at(5)), 1000 + row_h + 20);
  EXPECT_EQ(at(6)->x, 500 + 1823 + 20);
  // A full-width band closes the row and goes below it.
  EXPECT_EQ(top_of(*find_text(p, "full")), 1000 + 2 * row_h);
}

// Body 1000 high starting at y 1000. ?HEAD is 300 high and ?ROW is 400 high. Each of the three
// runs uses a new report, so changes do not carry over from one run to the next.
TEST(Fill, BandPositionBodyMoveAndKeepWithNext) {
  Layout l = must_parse(R"(
report body=500,1000,7500,1000
band ?HEAD height=300
| text | | "head" | | 0 | 0 | - | - | |
band ?ROW height=400
| text | | "row"  | | 0 | 0 | - | - | |
)");
  Vars v;
  // A band moved up by 250 prints 250 higher, and what follows moves up with it.
  auto r = must_open(l, v);
  // The x is given as nullopt and the y as −250, so the band's top lands at 1000 − 250 = 750. ROW
  // then follows at 750 + 300 = 1050.
  ASSERT_TRUE(r->set_position("?HEAD", std::nullopt, -250).ok());
  ASSERT_TRUE(r->print("?HEAD").ok());
  ASSERT_TRUE(r->print("?ROW").ok());
  ASSERT_TRUE(r->close().ok());
  EXPECT_EQ(top_of(*find_text(r->pages()[0], "head")), 750);
  EXPECT_EQ(top_of(*find_text(r->pages()[0], "row")), 1050);

  // The body moved by (dx, dy).
  auto r2 = must_open(l, v);
  // Moving the body by (500, −200) moves every band with it: the row's x is 500 + 500 and its top
  // is 1000 − 200.
  r2->move_body(500, -200);
  ASSERT_TRUE(r2->print("?ROW").ok());
  ASSERT_TRUE(r2->close().ok());
  EXPECT_EQ(find_text(r2->pages()[0], "row")->x, 1000);
  EXPECT_EQ(top_of(*find_text(r2->pages()[0], "row")), 800);

  // Keep with next: ROW, ROW fill 800 of 1000; HEAD (300) kept with the next ROW (400) goes to
  // page 2 with it instead of staying alone at the bottom of page 1.
  auto r3 = must_open(l, v);
  ASSERT_TRUE(r3->set_keep_with_next("?HEAD", true).ok());
  ASSERT_TRUE(r3->print("?ROW").ok());
  ASSERT_TRUE(r3->print("?ROW").ok());
  ASSERT_TRUE(r3->print("?HEAD").ok());
  ASSERT_TRUE(r3->print("?ROW").ok());
  ASSERT_TRUE(r3->close().ok());
  // The kept-together pair makes a second page, and on it HEAD starts at the body top, 1000.
  ASSERT_EQ(r3->pages().size(), 2u);
  EXPECT_FALSE(find_text(r3->pages()[0], "head"));
  EXPECT_EQ(top_of(*find_text(r3->pages()[1], "head")), 1000);
}

// Every name resolves to the same memo of 30 CR/LF-ended lines. One band that tall cannot fit a
// body 1000 high, so its lines have to spread over at least three pages.
TEST(Fill, BandTallerThanTheBodyIsSplitNotLost) {
  Layout l = must_parse(R"(
report body=500,1000,7500,1000
band ?BIG
| textbox | | MEMO | | 0 | 0 | 7000 | - | |
)");
  Vars v;
  std::string memo;
  for (int i = 0; i < 30; ++i) memo += "line" + std::to_string(i) + "\r\n";
  auto* big = new std::string(memo);
  // The unique_ptr owns the memo text. Because it is declared before the report r, it is destroyed
  // after r, so the memo outlives every read the report makes of it.
  std::unique_ptr<std::string> owner(big);
  auto resolver = [&](std::string_view) { return VarRef::Memo(big, 4000); };
  auto r = Report::Open(l, resolver);
  ASSERT_TRUE(r.ok()) << r.status().ToString();
  ASSERT_TRUE((*r)->print("?BIG").ok());
  ASSERT_TRUE((*r)->close().ok());
  const auto& pages = (*r)->pages();
  ASSERT_GE(pages.size(), 3u);
  int seen = 0;
  for (const Page& p : pages) {
    for (auto* t : texts(p)) {
      // Lines come out in order across pages, none is repeated, and each one lies fully inside the
      // body, from 1000 to 2000.
      EXPECT_EQ(t->text, "line" + std::to_string(seen));
      EXPECT_GE(top_of(*t), 1000);
      EXPECT_LE(top_of(*t) + line_height(t->font), 2000);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 30);
}

// Control x offsets are added to the body's 500. "left" starts at −100, part of it off the paper.
// "gone" starts at −4500 and is expected to be dropped. The line starts at −500 and runs 20000
// long.
TEST(Fill, NegativeAndOversizedControlsAreClippedAtThePaperEdge) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?B
| text | | "left"  | | -600 | 0 | - | - | |
| line | |         | | -1000| 100 | 20000 | 0 | |
| text | | "gone"  | | -5000| 0 | - | - | |
)");
  Vars v;
  auto r = must_open(l, v);
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  const TextRun* t = find_text(p, "left");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->x, -100);
  EXPECT_TRUE(t->clipped);
  // The run keeps its true x of −100 but is clipped at the paper's left edge, x 0.
  EXPECT_EQ(t->clip.x, 0);
  EXPECT_FALSE(find_text(p, "gone"));
  for (const auto& it : p.items) {
    if (auto* ln = std::get_if<LineItem>(&it)) {
      // The line is cut at both paper edges, 0 and the page width of 8500.
      EXPECT_EQ((std::pair{ln->x1, ln->x2}), (std::pair{0, 8500}));
    }
  }
}

// All changes are made through labels. A field's label is written "?" plus its variable name, as
// with ?PRICE. The image load fails before printing, so ?SIG is left out of the page entirely.
TEST(Fill, RunTimeOperationsByLabel) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000 font="Arial 8"
band ?B
| text  | ?CAP | "Manufacturer:" | | 0 | 0 | - | - | |
| field |      | PRICE | @s10 | 2000 | 0 | - | - | |
| image | ?SIG | | | 3000 | 0 | 2000 | 375 | |
)");
  Vars v;
  v.text("PRICE", "12.50");
  auto r = must_open(l, v);
  ASSERT_TRUE(r->set_text("?CAP", "Brand:").ok());
  EXPECT_EQ(*r->text("?CAP"), "Brand:");
  EXPECT_EQ(r->set_text("?PRICE", "x").code(), kReportErrorCode);  // a field shows its variable
  // For a field, text() gives the variable's formatted value. @s10 pads "12.50" to ten characters,
  // so only the first five are compared.
  EXPECT_EQ(r->text("?PRICE")->substr(0, 5), "12.50");
  ASSERT_TRUE(r->set_font_style("?PRICE", {true, true, false}).ok());
  EXPECT_FALSE(r->set_image("?SIG", "no_such_sig.bmp").ok());  // reported, area left empty
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  EXPECT_TRUE(find_text(p, "Brand:"));
  const TextRun* price = find_text(p, "12.50");
  ASSERT_TRUE(price);
  EXPECT_TRUE(price->font.bold);
  EXPECT_TRUE(price->font.italic);
  for (const auto& it : p.items) EXPECT_FALSE(std::holds_alternative<ImageItem>(it));
  EXPECT_EQ(r->print("?NONE").code(), kReportErrorCode);
  // Band numbers are checked as well: a band number past the layout's bands is an error.
  EXPECT_EQ(r->print_band(9).code(), kReportErrorCode);
}

// A fixed text changed between two prints of its band shows the change on the next print,
// exactly as when it was changed before the first.
TEST(Fill, AFixedTextChangedBetweenPrintsShowsTheChange) {
  // The single fixed text is given a width of 2000, so the position and justification changes have
  // a box to work in.
  Layout l = must_parse(R"(
report body=500,1000,7500,9000 font="Arial 8"
band ?B
| text | ?CAP | "Manufacturer:" | | 100 | 0 | 2000 | - | |
)");
  // Each entry changes one thing: the text, the position, the bold style or the justification. The
  // loop below applies each one on its own.
  const std::function<Status(Report&)> changes[] = {
      [](Report& r) { return r.set_text("?CAP", "Brand:"); },
      [](Report& r) { return r.set_position("?CAP", 1500, std::nullopt, 300, std::nullopt); },
      [](Report& r) {
        return r.set_font_style("?CAP", {true, false, false});
      },
      [](Report& r) { return r.set_justify("?CAP", Justify::Right); },
  };
  // "before" shows the expected look of one print. "between" prints once unchanged, applies the
  // same change, then prints again.
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    Vars v;
    auto before = must_open(l, v);  // changed before its first print
    ASSERT_TRUE(changes[i](*before).ok());
    ASSERT_TRUE(before->print("?B").ok());
    ASSERT_TRUE(before->close().ok());
    auto between = must_open(l, v);  // printed, changed, printed again
    ASSERT_TRUE(between->print("?B").ok());
    ASSERT_TRUE(changes[i](*between).ok());
    ASSERT_TRUE(between->print("?B").ok());
    ASSERT_TRUE(between->close().ok());
    const auto want = texts(before->pages()[0]);
    const auto got = texts(between->pages()[0]);
    ASSERT_EQ(want.size(), 1u);
    ASSERT_EQ(got.size(), 2u);
    // The two prints of "between" must differ in text, x or bold, which shows the change really
    // took effect between them.
    EXPECT_NE(got[0]->text + std::to_string(got[0]->x) + std::to_string(got[0]->font.bold),
              got[1]->text + std::to_string(got[1]->x) + std::to_string(got[1]->font.bold));
    EXPECT_EQ(got[1]->text, want[0]->text);
    EXPECT_EQ(got[1]->x, want[0]->x);
    EXPECT_EQ(got[1]->width, want[0]->width);
    EXPECT_EQ(got[1]->font, want[0]->font);
    EXPECT_EQ(got[1]->clipped, want[0]->clipped);
  }
}

// A break on BRAND prints its header before the first detail of each brand. Its footer prints when
// BRAND changes, and once more at close for the last brand.
TEST(Fill, GroupBreakPrintsHeaderAndFooterOnChange) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
break ?BRAND by=BRAND
header
| field | | BRAND | @s10 | 0 | 0 | - | - | bold |
band ?DETAIL
| field | | ITEM  | @s10 | 100 | 0 | - | - | |
footer
| text  | | "end of brand" | | 0 | 0 | - | - | |
end
)");
  Vars v;
  v.text("BRAND", "");
  v.text("ITEM", "");
  // Vars holds the variables the report reads, so setting BRAND and ITEM before each print is what
  // feeds it a new record.
  auto r = must_open(l, v);
  const char* rows[][2] = {{"A", "a1"}, {"A", "a2"}, {"B", "b1"}};
  for (auto& row : rows) {
    v.text("BRAND", row[0]);
    v.text("ITEM", row[1]);
    ASSERT_TRUE(r->print("?DETAIL").ok());
  }
  ASSERT_TRUE(r->close().ok());
  std::vector<std::string> got;
  for (auto* t : texts(r->pages()[0])) got.push_back(t->text);
  EXPECT_EQ(got,
            (std::vector<std::string>{"A", "a1", "a2", "end of brand", "B", "b1", "end of brand"}));
}

// A group by two variables breaks when either changes: the same code under another brand is a
// new group, and so is another code of the same brand; texts that join alike ("AB","C" and
// "A","BC") are still different groups.
TEST(Fill, GroupByTwoVariablesBreaksOnEither) {
  // The group's key is the pair BRAND, CODE compared one field at a time. N counts details and
  // goes back to zero at each new group, so each footer shows that group's count.
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
variable N long count reset=?PRODUCT
break ?PRODUCT by=BRAND,CODE
header
| field | | BRAND | @s4 | 0 | 0 | - | - | |
| field | | CODE  | @s4 | 600 | 0 | - | - | |
band ?DETAIL
| field | | ITEM  | @s4 | 100 | 0 | - | - | |
footer
| field | | N     | @n3 | 0 | 0 | - | - | |
end
)");
  Vars v;
  v.text("BRAND", "");
  v.text("CODE", "");
  v.text("ITEM", "");
  auto r = must_open(l, v);
  const char* rows[][3] = {{"A", "P1", "i1"}, {"A", "P1", "i2"}, {"B", "P1", "i3"},
                           {"B", "P2", "i4"}, {"AB", "C", "i5"}, {"A", "BC", "i6"}};
  for (auto& row : rows) {
    v.text("BRAND", row[0]);
    v.text("CODE", row[1]);
    v.text("ITEM", row[2]);
    ASSERT_TRUE(r->print("?DETAIL").ok());
  }
  ASSERT_TRUE(r->close().ok());
  std::vector<std::string> got;
  for (auto* t : texts(r->pages()[0])) got.push_back(t->text);
  EXPECT_EQ(got, (std::vector<std::string>{"A",  "P1", "i1", "i2", "2",  //
                                           "B",  "P1", "i3", "1",        //
                                           "B",  "P2", "i4", "1",        //
                                           "AB", "C",  "i5", "1",        //
                                           "A",  "BC", "i6", "1"}));
  // A trailing comma in by= leaves an empty key name and fails to parse.
  EXPECT_FALSE(parse_layout("break ?G by=A,\nend\n", "t.layout").ok());
}

// ---- Groups, counts and sums, layout variables, conditions --------------------------------

// Brands A (two items) and B (one), then a record the run reads but does not print (brand Z):
// each brand total shows its own brand, count and sum, the summary the report's, and the
// variables the footers read hold the current record again afterwards.
TEST(Groups, FooterSeesTheEndedGroupCountsAndSumsResetPerGroup) {
  // BIG counts only rows with QTY > 6: 10 for A and 7 for B, so 1 each. QTYSUM gives A 10 + 5.5 =
  // 15.50 and B 7.00. "many" is hidden for B because B's N is 1. ALL counts every detail: 3.
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
variable N long count reset=?BRAND
variable BIG long count="QTY > 6" reset=?BRAND
variable QTYSUM decimal(9,2) sum=QTY reset=?BRAND
variable ALL long count on=?DETAIL
break ?BRAND by=BRAND
header
| field | | BRAND | @s10 | 0 | 0 | - | - | |
band ?DETAIL
| field | | ITEM  | @s10  | 100 | 0 | - | - | |
| field | | N     | @n3   | 900 | 0 | - | - | |
footer ?TOTAL
| text  | | "total" | | 0 | 0 | - | - | |
| field | | BRAND | @s10   | 500  | 0 | - | - | |
| field | | N     | @n3    | 1500 | 0 | - | - | |
| field | | BIG   | @n3    | 2000 | 0 | - | - | |
| field | | QTYSUM | @n9.2 | 2500 | 0 | - | - | |
| text  | | "many" | | 3500 | 0 | - | - | hidden when "N < 2" |
end
summary
| text  | | "all" | | 0 | 0 | - | - | |
| field | | ALL   | @n3 | 500 | 0 | - | - | |
)");
  // QTY has to be numeric from the start, since the sum and the count condition read it as a
  // number.
  Vars v;
  v.text("BRAND", "");
  v.text("ITEM", "");
  v.number("QTY", 0);
  auto r = must_open(l, v);
  struct Row {
    const char* brand;
    const char* item;
    double qty;
  } rows[] = {{"A", "a1", 10}, {"A", "a2", 5.5}, {"B", "b1", 7}};
  for (const Row& row : rows) {
    v.text("BRAND", row.brand);
    v.text("ITEM", row.item);
    v.number("QTY", row.qty);
    ASSERT_TRUE(r->print("?DETAIL").ok());
  }
  v.text("BRAND", "Z");
  v.text("ITEM", "z1");
  // end_data closes the open B group with B's own values, even though BRAND already holds Z.
  ASSERT_TRUE(r->end_data().ok());
  EXPECT_EQ(r->text("?BRAND")->substr(0, 1), "Z");  // the current record again
  ASSERT_TRUE(r->close().ok());
  std::vector<std::string> got;
  for (auto* t : texts(r->pages()[0])) got.push_back(t->text);
  EXPECT_EQ(got, (std::vector<std::string>{"A",     "a1", "1", "a2", "2",              //
                                           "total", "A",  "2", "1",  "15.50", "many",  //
                                           "B",     "b1", "1",                         //
                                           "total", "B",  "1", "1",  "7.00",           //
                                           "all",   "3"}));
}

// A break footer and a summary, run once without any detail and once with a single detail.
TEST(Groups, NoSummaryWithoutADetailBandAndEndOfDataOnce) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
break ?G by=K
band ?D
| field | | K | @s5 | 0 | 0 | - | - | |
footer
| text | | "end" | | 0 | 0 | - | - | |
end
summary
| text | | "sum" | | 0 | 0 | - | - | |
)");
  Vars v;
  v.text("K", "k");
  auto empty = must_open(l, v);
  ASSERT_TRUE(empty->close().ok());
  // If no detail is ever printed, close makes no pages: no break footer and no summary.
  EXPECT_TRUE(empty->pages().empty());
  auto r = must_open(l, v);
  ASSERT_TRUE(r->print("?D").ok());
  ASSERT_TRUE(r->end_data().ok());
  // end_data has already printed the footer and the summary, so close does not print them a second
  // time.
  ASSERT_TRUE(r->close().ok());  // prints nothing more
  std::vector<std::string> got;
  for (auto* t : texts(r->pages()[0])) got.push_back(t->text);
  EXPECT_EQ(got, (std::vector<std::string>{"k", "end", "sum"}));
}

// Layout variables are looked up by name without regard to case, as loc:price and loc:name show.
// string(8) is padded with blanks to eight characters. decimal(7,2) rounds to two places and
// leaves room for five integer digits.
TEST(LayoutVariables, TypedStorageReachedByNameFromFieldsAndCode) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
variable LOC:NAME string(8) value="Acme"
variable LOC:PRICE decimal(7,2)
variable LOC:WHEN date value=80000
variable LOC:RATE real
band ?B
| field | | LOC:NAME  | @s8   | 0    | 0 | - | - | |
| field | | loc:price | @n8.2 | 1000 | 0 | - | - | |
| field | | LOC:WHEN  | @d2   | 2000 | 0 | - | - | |
)");
  Vars v;
  auto r = must_open(l, v);
  EXPECT_EQ(r->var("loc:name")->get().text(), "Acme    ");
  ASSERT_TRUE(r->set_var("LOC:PRICE", Value(12.345)).ok());  // rounds to its two places
  EXPECT_EQ(r->var("LOC:PRICE")->get().text(), "12.35");
  ASSERT_TRUE(r->set_var("LOC:RATE", Value(0.5)).ok());
  Status unknown = r->set_var("LOC:PRIZE", Value(1));
  EXPECT_NE(unknown.text().find("LOC:PRIZE"), std::string::npos) << unknown.ToString();
  // 123456 has six integer digits, more than decimal(7,2) can hold, and the error names the
  // variable.
  Status overflow = r->set_var("LOC:PRICE", Value(123456));  // 5 integer digits at most
  EXPECT_NE(overflow.text().find("LOC:PRICE"), std::string::npos) << overflow.ToString();
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  const Page& p = r->pages()[0];
  EXPECT_TRUE(find_text(p, "Acme"));
  EXPECT_TRUE(find_text(p, "12.35"));
  EXPECT_TRUE(find_text(p, "1/09/2020")) << "day 80000";
}

// First print, with PRICE 0 and FLAG y: "Free item" is shown, the group is shown, and "cheap" is
// shown. Second print, with brand wording, PRICE 200 and FLAG n: ?MFR reads "Brand:", ?KIND the
// second condition's text, and both the group and "cheap" are hidden. Third print, with PRICE 5:
// no condition holds, so ?KIND falls back to its own text "Product".
TEST(Conditions, HiddenWhenTextWhenAndBrandWording) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?B
| text  | ?MFR  | "Manufacturer:" | | 0    | 0 | - | - | brand="Brand:" |
| text  | ?KIND | "Item"          | | 1000 | 0 | - | - | text "Free item" when "PRICE = 0", text "Big, item" when "PRICE > 100" |
| group | ?G    |                 | | 2000 | 0 | 1000 | 200 | hidden when "UPPER(FLAG) = 'N'" |
| text  |       | "in group"      | | 2000 | 0 | - | - | |
| end   |
| text  |       | "cheap"         | | 3500 | 0 | - | - | hidden when PRICE > 10 |
)");
  // Conditions read Vars at each print, so changing PRICE and FLAG between prints changes what
  // shows.
  Vars v;
  v.text("FLAG", "y");
  v.number("PRICE", 0);
  auto r = must_open(l, v);
  auto shown = [&](const Page& p) {
    std::vector<std::string> out;
    for (auto* t : texts(p)) out.push_back(t->text);
    return out;
  };
  ASSERT_TRUE(r->print("?B").ok());
  r->use_brand_wording();
  v.number("PRICE", 200);
  v.text("FLAG", "n");
  EXPECT_EQ(*r->text("?KIND"), "Big, item");  // the text a print would show now
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->set_text("?KIND", "Product").ok());  // its own text, when no condition holds
  v.number("PRICE", 5);
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  EXPECT_EQ(shown(r->pages()[0]),
            (std::vector<std::string>{"Manufacturer:", "Free item", "in group", "cheap",  //
                                      "Brand:", "Big, item",                              //
                                      "Brand:", "Product", "cheap"}));
}

// Each case parses fine and fails only at Open. The resolver there answers every name with an
// empty VarRef, so NOBODY is unknown, and the message still carries the layout's file:line.
TEST(Conditions, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"band\n| text | | \"a\" | | 0 | 0 | - | - | hidden when \"X = \" |\n",
       "test.layout:2: Bad expression"},
      {"band\n| text | | \"a\" | | 0 | 0 | - | - | hidden when NOBODY |\n", "test.layout:2:"},
      {"variable C long count=\"NOBODY > 1\"\n", "test.layout:1:"},
  };
  for (const Case& c : cases) {
    auto l = parse_layout(c.text, "test.layout");
    ASSERT_TRUE(l.ok()) << l.status().ToString();
    auto r = Report::Open(*l, [](std::string_view) { return VarRef(); });
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.status().text().find(c.want), std::string::npos) << r.status().text();
  }
}

// Every change by label fails with the label's name when there is no such control or band, so
// a misspelt label stops the report instead of silently changing nothing.
TEST(Fill, AMisspeltLabelIsAnErrorNamingIt) {
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?DETAILBAND
| text  | ?CAP | "Manufacturer:" | | 0 | 0 | - | - | |
)");
  Vars v;
  auto r = must_open(l, v);
  const std::function<Status(std::string_view)> ops[] = {
      [&](std::string_view x) { return r->set_text(x, "Brand:"); },
      [&](std::string_view x) { return r->set_hidden(x, true); },
      [&](std::string_view x) { return r->set_position(x, 10, 10); },
      [&](std::string_view x) { return r->set_font_style(x, FontStyle{}); },
      [&](std::string_view x) { return r->set_justify(x, Justify::Right); },
      [&](std::string_view x) { return r->set_image(x, "a.bmp"); },
      [&](std::string_view x) { return r->set_keep_with_next(x, true); },
      [&](std::string_view x) { return r->set_max_height(x, 100); },
      [&](std::string_view x) { return r->print(x); },
      [&](std::string_view x) { return r->text(x).status(); },
      [&](std::string_view x) { return r->hidden(x).status(); },
  };
  for (const auto& op : ops) {
    Status s = op("?DETIALBAND");
    EXPECT_EQ(s.code(), kReportErrorCode);
    EXPECT_NE(s.text().find("?DETIALBAND"), std::string::npos) << s.ToString();
  }
}

// ---- Page images and the page queue ---------------------------------------------------------

TEST(PageImage, RoundTripsThroughTheMetafile) {
  // Two text runs, one of them clipped, plus a line and a filled box are written as a placeable
  // metafile and read back. The page is 11000 by 8500 at 1000 units per inch, which makes it 11 by
  // 8.5 inches.
  Page p;
  p.width = 11000;
  p.height = 8500;
  TextRun t;
  t.x = 100, t.y = 300, t.text = "Caf\xE9 | 1,234.50";
  t.font = {"Tahoma", 167, true, false, true};
  t.color = 0x102030;
  p.items.push_back(t);
  t.text = "clipped";
  t.clipped = true;
  t.clip = {90, 200, 300, 150};
  t.font = {"Arial", 111, false, true, false};
  p.items.push_back(t);
  p.items.push_back(LineItem{10, 20, 7000, 20, 15, 0xFF0000});
  BoxItem b;
  b.r = {500, 600, 700, 800};
  b.width = 10;
  b.filled = true;
  b.fill = 0x00FF00;
  p.items.push_back(b);
  std::vector<uint8_t> bytes = write_wmf(p);
  auto hdr = read_placeable_header(bytes.data(), bytes.size());
  ASSERT_TRUE(hdr.ok());
  EXPECT_EQ(hdr->key, 0x9AC6CDD7u);
  // The header's right and bottom bounds are the page's width and height.
  EXPECT_EQ(hdr->right, 11000);
  EXPECT_EQ(hdr->bottom, 8500);
  EXPECT_EQ(hdr->units_per_inch, 1000);
  EXPECT_TRUE(hdr->checksum_ok);
  auto back = read_wmf(bytes.data(), bytes.size());
  ASSERT_TRUE(back.ok()) << back.status().ToString();
  EXPECT_EQ(back->width, 11000);
  // All four items come back in the order they were written, each as its own kind.
  ASSERT_EQ(back->items.size(), 4u);
  auto& t0 = std::get<TextRun>(back->items[0]);
  EXPECT_EQ(t0.text, "Caf\xE9 | 1,234.50");
  EXPECT_EQ(t0.font, (FontSpec{"Tahoma", 167, true, false, true}));
  EXPECT_EQ(t0.color, 0x102030u);
  EXPECT_EQ((std::pair{t0.x, t0.y}), (std::pair{100, 300}));
  auto& t1 = std::get<TextRun>(back->items[1]);
  EXPECT_TRUE(t1.clipped);
  EXPECT_EQ(t1.clip, (Rect{90, 200, 300, 150}));
  auto& l = std::get<LineItem>(back->items[2]);
  EXPECT_EQ((std::tuple{l.x1, l.y1, l.x2, l.y2, l.width, l.color}),
            (std::tuple{10, 20, 7000, 20, 15, 0xFF0000u}));
  auto& bx = std::get<BoxItem>(back->items[3]);
  EXPECT_EQ(bx.r, b.r);
  EXPECT_TRUE(bx.filled);
  EXPECT_EQ(bx.fill, 0x00FF00u);
}

// Every cut length from 0 up to one short of the full file must read as an error. Flipped bytes
// need only read without crashing, so their results are thrown away.
TEST(PageImage, DamagedFilesAreErrorsNotCrashes) {
  Page p;
  TextRun t;
  t.text = "hello";
  p.items.push_back(t);
  std::vector<uint8_t> good = write_wmf(p);
  // Every truncation, and a flipped byte at every position, must come back as a value.
  for (size_t n = 0; n < good.size(); ++n) {
    auto r = read_wmf(good.data(), n);
    EXPECT_FALSE(r.ok()) << n;
  }
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0xA5;
    (void)read_wmf(bad.data(), bad.size());
  }
  std::vector<uint8_t> bad = good;
  // Byte 20 lies in the header's checksum. Changing it alone must make the read fail.
  bad[20] ^= 1;  // checksum
  EXPECT_FALSE(read_wmf(bad.data(), bad.size()).ok());
}

// Body 1000 high and rows 600 high, so each row takes a page of its own and three rows make three
// pages. #PAGES is right-justified in a 400-wide box at header x 6000, so the total ends at 500 +
// 6000 + 400 = 6900.
TEST(PageQueue, PageOfPagesIsFilledInAfterTheLastPage) {
  Layout l = must_parse(R"(
report body=500,1000,7500,1000
header at=500,500,7500,300
| text  | | "Page"  |      | 5000 | 0 | -   | - | |
| field | | #PAGE   | @N4  | 5400 | 0 | -   | - | left |
| text  | | "of"    |      | 5800 | 0 | -   | - | |
| field | | #PAGES  | @N4  | 6000 | 0 | 400 | - | right |
band ?ROW height=600
| text  | | "row"   |      | 0    | 0 | -   | - | |
)");
  Vars v;
  auto r = must_open(l, v);
  // The count is in the spooled pages and in the page images written for an outside reader.
  PageQueue q("pages.spool");
  // The namer maps a page number, counted from 1, to the image file written for that page in the
  // current folder.
  const PageNamer images = folder_namer(".");
  q.set_image_namer(images);
  r->set_sink(&q);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(r->print("?ROW").ok());
  ASSERT_TRUE(r->close().ok());
  ASSERT_EQ(q.size(), 3u);
  auto before = q.page(0);
  ASSERT_TRUE(before.ok());
  // Until assign_page_of_pages runs the total is not known, so page 1 has no "3" yet.
  EXPECT_FALSE(find_text(*before, "3"));
  ASSERT_TRUE(q.assign_page_of_pages().ok());
  for (size_t i = 0; i < q.size(); ++i) {
    for (bool image : {false, true}) {
      // Each page is checked twice: once read back from the spool by index and once from its
      // metafile image by its 1-based number.
      auto page = image ? read_wmf_file(*images(static_cast<int>(i) + 1)) : q.page(i);
      ASSERT_TRUE(page.ok()) << page.status().ToString();
      EXPECT_TRUE(find_text(*page, std::to_string(i + 1)));
      const TextRun* total = nullptr;  // the last "3" of the page: the count, written last
      for (auto* t : texts(*page))
        if (t->text == "3") total = t;
      ASSERT_TRUE(total) << i << " " << image;
      EXPECT_EQ(total->x + text_width(total->font, "3"), 500 + 6000 + 400);
    }
  }
  // remove_files deletes the spool file that the queue created.
  ASSERT_TRUE(q.remove_files().ok());
  EXPECT_FALSE(std::filesystem::exists("pages.spool"));
}

// Pages are spooled on the queue's own thread: more pages than wait at once all land, in
// order, and a page that cannot be written fails the run (close), never passes as written.
TEST(PageQueue, EveryPageIsWrittenAndAFailedWriteIsReported) {
  // Body and band are both 1000 high, so each row makes one page and page i shows the number i.
  // The cases cover more pages than the queue lets wait at once, and a spool path whose folder
  // does not exist.
  Layout l = must_parse(R"(
report body=500,1000,7500,1000
header at=500,500,7500,300
| field | | #PAGE   | @N4  | 5400 | 0 | -   | - | left |
band ?ROW height=1000
| text  | | "row"   |      | 0    | 0 | -   | - | |
)");
  struct Case {
    const char* folder;
    int pages;
    bool ok;
  } cases[] = {{".", static_cast<int>(PageQueue::kPagesInFlight) * 2 + 3, true},
               {"no-such-folder", 1, false},
               {"no-such-folder", static_cast<int>(PageQueue::kPagesInFlight) * 2, false}};
  for (const Case& c : cases) {
    Vars v;
    auto r = must_open(l, v);
    PageQueue q(std::string(c.folder) + "/pages.spool");
    r->set_sink(&q);
    Status s;
    // Printing stops at the first failure, so a failed page write can show up in print or only
    // later in close. Either way the run must not succeed.
    for (int i = 0; i < c.pages && s.ok(); ++i) s = r->print("?ROW");
    if (s.ok()) s = r->close();
    EXPECT_EQ(s.ok(), c.ok) << c.folder << " " << c.pages << ": " << s.ToString();
    // A failed run has no pages to check.
    if (!c.ok) continue;
    ASSERT_EQ(q.size(), static_cast<size_t>(c.pages));
    for (size_t i = 0; i < q.size(); ++i) {
      auto page = q.page(i);
      ASSERT_TRUE(page.ok()) << i << ": " << page.status().ToString();
      EXPECT_TRUE(find_text(*page, std::to_string(i + 1))) << i;
    }
    ASSERT_TRUE(q.remove_files().ok());
  }
}

// The line starting with "#" and the |---|:--| rule line yield no rows. Quoted cells keep their
// quotes and any "|" inside them, and a cell left blank stays as an empty string.
TEST(RowFile, CellsQuotesAndRules) {
  auto rows = read_rows("# c\nword key=\"a b\" \"q\"\"x\"\n| a | \"b | c\" | |\n|---|:--|\n", "f");
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].cells, (std::vector<std::string>{"word", "key=\"a b\"", "\"q\"\"x\""}));
  // unquote strips the outer quotes and turns each doubled quote back into a single one.
  EXPECT_EQ(unquote((*rows)[0].cells[2]), "q\"x");
  EXPECT_EQ((*rows)[1].cells, (std::vector<std::string>{"a", "\"b | c\"", ""}));
  EXPECT_EQ((*rows)[1].line, 3);
}

}  // namespace
}  // namespace tdx::report
