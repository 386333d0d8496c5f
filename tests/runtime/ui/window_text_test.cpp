// The text form of window declarations: a letter window read back whole, and errors by line.
#include "runtime/ui/window_text.h"

#include <gtest/gtest.h>

namespace tdx::ui {
namespace {

// The letter window as text: a header line with title, width, height, help and font, then a table
// with kind, label, text, variable, picture, at and attributes columns. The "#" line, the
// column-name row and the dashed row are not controls, which is why eleven rows give eleven
// controls below.
constexpr const char* kLetter = R"(# The award information letter
window "Award Info Letter" 296 188 help="~AwardInfoLetter" font="MS Sans Serif",8
| kind   | label       | text                 | variable   | picture | at            | attributes |
|--------|-------------|----------------------|------------|---------|---------------|------------|
| entry  | -           |                      | AWA:AGENCY | @s36    | 77,5,-,10     | hint="Agency Name" alert=F2 |
| prompt | -           | "Agency:"            | -          | -       | 8,5,65,10     | |
| spin   | ?DX         |                      | LOC:DXMOVE | @n-6.2  | 77,36,36,10   | range=-1,2.5,0.1 |
| text   | -           |                      | AWA:LETTER | -       | 7,50,277,117  | |
| check  | -           | "Minority"           | Glo:Minority | -     | 61,87         | values="Y","N" |
| option | ?PrintBids  | "Print Bids"         | Glo:PrintBids | -    | 44,143,133,21 | |
| radio  | -           | "ALL"                | -          | -       | 50,150        | value=ALL |
| radio  | -           | "WON"                | -          | -       | 80,150        | value=WON |
| list   | ?Browse     | "Browsing Records"   | -          | -       | 3,6,307,132   | column=10,center,@s1 column=56,left,@s14,"Product Code" |
| button | -           | "&Print"             | -          | -       | 195,170,42,12 | |
| button | ?TbLast     | ""                   | -          | -       | 0,0,10,10     | id=2004 disabled tip="Go to the Last Page" |
)";

TEST(WindowText, ReadsAWholeWindow) {
  // The second argument is the name that error messages start with, as the error test below shows
  // with "w".
  auto r = parse_window(kLetter, "letter.window");
  ASSERT_TRUE(r.ok()) << r.status().ToString();
  const WindowDef& d = *r;
  EXPECT_EQ(d.title, "Award Info Letter");
  EXPECT_EQ(d.w, 296);
  EXPECT_EQ(d.h, 188);
  EXPECT_EQ(d.help, "~AwardInfoLetter");
  EXPECT_EQ(d.font.name, "MS Sans Serif");
  EXPECT_EQ(d.font.size, 8);
  // Eleven rows: entry, prompt, spin, text, check, option, two radios, list and two buttons.
  ASSERT_EQ(d.controls.size(), 11u);
  const ControlDef& agency = d.controls[0];
  // An entry whose label cell is "-" is labelled "?" plus its variable.
  EXPECT_EQ(agency.label, "?AWA:AGENCY");
  // A "-" width in the at cell reads back as -1.
  EXPECT_EQ(agency.at.w, -1);
  EXPECT_EQ(agency.msg, "Agency Name");
  // One hint= fills both the message and the tip.
  EXPECT_EQ(agency.tip, "Agency Name");
  // alert=F2 becomes one entry in alerts, as a Key value rather than text.
  ASSERT_EQ(agency.alerts.size(), 1u);
  EXPECT_EQ(agency.alerts[0], Key::F2);
  // find returns an index into controls, so it is cast to size_t before indexing. The spin's
  // range=-1,2.5,0.1 gives low, high and step as decimals, in that order.
  const ControlDef& dx = d.controls[static_cast<size_t>(d.find("?DX"))];
  EXPECT_EQ(dx.low, Decimal::Parse("-1").value());
  EXPECT_EQ(dx.high, Decimal::Parse("2.5").value());
  EXPECT_EQ(dx.step, Decimal::Parse("0.1").value());
  // The check box has no label either, so it is found by the label made from its variable.
  // values="Y","N" gives the true value first, then the false one.
  const ControlDef& check = d.controls[static_cast<size_t>(d.find("?Glo:Minority"))];
  EXPECT_EQ(check.true_value, "Y");
  EXPECT_EQ(check.false_value, "N");
  // A radio row after an option row gets that option's label as its parent. Here "WON" has no
  // label cell, so it is found as "?WON", made from its text.
  EXPECT_EQ(d.controls[static_cast<size_t>(d.find("?WON"))].parent, "?PrintBids");
  // Each column= attribute adds one column of position, justification and picture. Only the second
  // one has a quoted heading.
  const ControlDef& list = d.controls[static_cast<size_t>(d.find("?Browse"))];
  ASSERT_EQ(list.columns.size(), 2u);
  EXPECT_EQ(list.columns[0].justify, Justify::Center);
  EXPECT_EQ(list.columns[1].heading, "Product Code");
  // id= sets the control's number, and a bare disabled word sets the flag.
  const ControlDef& tb = d.controls[static_cast<size_t>(d.find("?TbLast"))];
  EXPECT_EQ(tb.id, 2004);
  EXPECT_TRUE(tb.disabled);
  // A button with no label is found through its text without the ampersand, while its text keeps
  // the ampersand.
  EXPECT_EQ(d.controls[static_cast<size_t>(d.find("?Print"))].text, "&Print");
}

// Brand wording declared beside the controls it changes, applied before the window opens.
TEST(WindowText, BrandWordingIsDeclaredBesideTheControls) {
  // brand= on the window line and on a row, and brandhint= on a row, give second wordings kept
  // beside the ordinary ones.
  auto r = parse_window(R"(window "Mfr Products" 214 72 brand="Brand Products"
| prompt | ?MFRPROMPT | "*Manufacturer:" | -           | -    | 13,13,-,-    | brand="*Brand:" |
| entry  | -          |                 | Glo:Manufac | @s36 | 63,13,140,10 | hint="Manufacturer Name" brandhint="Brand Name" |
| button | -          | "&Print"        | -           | -    | 18,55,42,12  | |
)");
  ASSERT_TRUE(r.ok()) << r.status().ToString();
  WindowDef d = *r;
  // Until use_brand_wording is called, the ordinary text, tip and title hold.
  EXPECT_EQ(d.controls[0].text, "*Manufacturer:");
  EXPECT_EQ(d.controls[1].tip, "Manufacturer Name");
  EXPECT_EQ(d.title, "Mfr Products");
  // Swaps each brand wording in. brandhint replaces both msg and tip, the way hint= fills both.
  d.use_brand_wording();
  EXPECT_EQ(d.title, "Brand Products");
  EXPECT_EQ(d.controls[0].text, "*Brand:");
  EXPECT_EQ(d.controls[1].msg, "Brand Name");
  EXPECT_EQ(d.controls[1].tip, "Brand Name");
  // A control with no brand attribute keeps its text.
  EXPECT_EQ(d.controls[2].text, "&Print");
}

TEST(WindowText, ErrorsNameTheLine) {
  // Each case pairs a text with the start of its error. The source name "w" begins every message,
  // followed by the line number when one line is at fault.
  struct Case {
    const char* text;
    const char* error;
  };
  // The last case names the window instead of a line: a radio with no option before it is only
  // caught once the whole window has been read.
  const Case cases[] = {
      {"| entry | - | | X | @s2 | 1,1 |\n", "w:1: control row before the window line"},
      {"window Title 10 10\n", "w:1: window needs a quoted title"},
      {"window \"T\" 10 10 colour=red\n", "w:1: unknown window attribute"},
      {"window \"T\" 10 10\n| blob | - | | | | 1,1 |\n", "w:2: unknown control kind \"blob\""},
      {"window \"T\" 10 10\n| entry | - | | X | @s2 | 1 |\n", "w:2: at needs x,y"},
      {"window \"T\" 10 10\n| entry | - | | X | @s2 | 16888888888,1 |\n",
       "w:2: bad position \"16888888888,1\""},
      {"window \"T\" 10 10\n| entry | - | | X | @s2 | 1,1 | sparkle |\n",
       "w:2: unknown attribute \"sparkle\""},
      {"window \"T\" 10 10\n| spin | - | | X | @n3 | 1,1 | range=5,1 |\n", "w:2: bad range"},
      {"window \"T\" 10 10\n| entry | - | | X | @s2 | 1,1 | alert=F99 |\n",
       "w:2: unknown key \"F99\""},
      {"window \"T\" 10 10\n| radio | - | \"A\" | | | 1,1 |\n", "w: window \"T\": radio"},
  };
  for (const auto& c : cases) {
    auto r = parse_window(c.text, "w");
    ASSERT_FALSE(r.ok()) << c.text;
    // rfind(error, 0) == 0 is a prefix test, so a message may carry more text after the expected
    // start.
    EXPECT_EQ(r.status().text().rfind(c.error, 0), 0u) << r.status().text();
  }
}

}  // namespace
}  // namespace tdx::ui
