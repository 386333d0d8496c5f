// Our page images and PDFs as outside readers see them: libwmf (wmf2svg), poppler (pdftotext)
// and qpdf. The tools come from tools/packages.txt; a test fails when one is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "runtime/report/bitmap.h"
#include "runtime/report/page_queue.h"
#include "runtime/report/render.h"
#include "runtime/report/wmf.h"
#include "tests/runtime/report/fixture.h"

namespace tdx::report {
namespace {

using testing::must_open;
using testing::must_parse;
using testing::Vars;

// Runs cmd through the shell with stderr merged into the output, and returns all it printed. *rc
// gets pclose's status, which is zero only on a clean exit, or -1 when popen fails.
std::string run(const std::string& cmd, int* rc) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) {
    *rc = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *rc = pclose(p);
  return out;
}

// The page image of page i (0-based), as folder_namer(".") names it.
std::string image_file(size_t i) { return *folder_namer(".")(static_cast<int>(i) + 1); }

// Reads the whole file as bytes; a file that can't be opened gives an empty string.
std::string slurp(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A 4 x 2 24-bit BMP: red, green, blue, white over black.
void write_bmp(const std::string& file) {
  // An ASSERT in a void helper only returns from the helper, so the calling test goes on after a
  // failed write.
  ASSERT_TRUE(write_bmp24(file, 4, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0, 0, 0}).ok());
}

TEST(OutsideReaders, WrittenBitmapReadsBackPixelForPixel) {
  write_bmp("rgb.bmp");
  auto dib = load_bmp("rgb.bmp");
  ASSERT_TRUE(dib.ok()) << dib.status().ToString();
  int w = 0, h = 0;
  // dib_to_argb adds a full alpha byte, so 0xFF0000 comes back as 0xFFFF0000, in the same
  // top-row-first order it was written.
  auto argb = dib_to_argb(**dib, &w, &h);
  ASSERT_TRUE(argb.ok());
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  const std::vector<uint32_t> want = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                      0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
  EXPECT_EQ(*argb, want);
  EXPECT_FALSE(write_bmp24("bad.bmp", 3, 2, {0, 0}).ok());  // fewer pixels than the size says
  // A folder that doesn't exist must give an error, not a file.
  EXPECT_FALSE(write_bmp24("no/such/folder/x.bmp", 1, 1, {0}).ok());
}

// Positions are in thousandths of an inch, so 1000 is 72 pt. The clipping test below relies on
// this: 1200 is 86.4 pt. The header holds the #PAGE field and the sig.bmp image; each print of
// ?DETAIL adds one band.
constexpr const char* kLayout = R"(
report body=500,1250,10000,6000 landscape font="Arial 8"
header at=500,500,10000,600
| text  |      | "Dez Iridovo Vevedu" |     | 52   | 31  | 2000 | 177 | bold |
| text  |      | "Page:"               |     | 9000 | 31  | -    | -   |      |
| field |      | #PAGE                 | @N4 | 9400 | 31  | -    | -   | left |
| image | ?SIG | "sig.bmp"             |     | 4000 | 100 | 2000 | 375 |      |
| line  |      |                       |     | 10   | 550 | 9980 | 0   |      |
band ?DETAIL
| box   |      |                       |       | 0    | 0   | 9990 | 250 |        |
| field |      | CODE                  | @s14  | 30   | 40  | -    | -   |        |
| field |      | DESC                  | @s36  | 1500 | 40  | 3000 | 177 | Tahoma |
| field |      | PRICE                 | @n$-15.4 | 5000 | 40 | 1500 | - | bold |
)";

// Forty detail bands must fill at least two pages. Each page image, converted by wmf2svg, must
// hold the header texts, its own page number and an image. The codes found, counted page by page,
// must add up to the 40 printed.
TEST(OutsideReaders, LibwmfReadsEveryPageImageAndFindsItsTexts) {
  write_bmp("sig.bmp");
  Vars v;
  v.text("CODE", "");
  v.text("DESC", "");
  v.number("PRICE", 0);
  auto r = must_open(must_parse(kLayout), v);
  PageQueue q("pages.spool");
  q.set_image_namer(folder_namer("."));
  r->set_sink(&q);
  for (int i = 0; i < 40; ++i) {
    v.text("CODE", "P" + std::to_string(1000 + i));
    // The description holds bytes above 0x7F and the characters & and <, which SVG text can't
    // carry unescaped.
    v.text("DESC", "Caf\xE9 & Cr\xE8me <" + std::to_string(i) + ">");
    v.number("PRICE", 12.5 * i);
    ASSERT_TRUE(r->print("?DETAIL").ok());
  }
  ASSERT_TRUE(r->close().ok());
  ASSERT_GE(q.size(), 2u);
  int code_seen = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    int rc;
    std::string svg_file = image_file(i) + ".svg";
    std::string out = run("wmf2svg -o " + svg_file + " " + image_file(i), &rc);
    ASSERT_EQ(rc, 0) << out;
    std::string svg = slurp(svg_file);
    EXPECT_NE(svg.find("Dez Iridovo Vevedu"), std::string::npos) << image_file(i);
    EXPECT_NE(svg.find("Page:"), std::string::npos);
    // The number is searched as >n<, so page 1 doesn't match inside 10 or a code.
    EXPECT_NE(svg.find(">" + std::to_string(i + 1) + "<"), std::string::npos) << "page number";
    EXPECT_NE(svg.find("<image"), std::string::npos) << "signature bitmap";
    for (int k = 0; k < 40; ++k)
      if (svg.find("P" + std::to_string(1000 + k)) != std::string::npos) ++code_seen;
  }
  EXPECT_EQ(code_seen, 40);
  ASSERT_TRUE(q.remove_files().ok());
}

// Thirty rows go through the page queue into one PDF. qpdf checks its structure, pdfinfo its page
// count and size, pdftotext its texts, and pdffonts that its fonts are embedded.
TEST(OutsideReaders, PdfHasEveryTextAndPassesQpdf) {
  write_bmp("sig.bmp");
  Vars v;
  v.text("CODE", "");
  v.text("DESC", "");
  v.number("PRICE", 0);
  auto r = must_open(must_parse(kLayout), v);
  PageQueue q("pages.spool");
  q.set_image_namer(folder_namer("."));
  r->set_sink(&q);
  std::vector<std::string> want;
  for (int i = 0; i < 30; ++i) {
    v.text("CODE", "Q" + std::to_string(500 + i));
    v.text("DESC", "Tomato paste " + std::to_string(i));
    v.number("PRICE", 3 + i);
    want.push_back("Q" + std::to_string(500 + i));
    ASSERT_TRUE(r->print("?DETAIL").ok());
  }
  ASSERT_TRUE(r->close().ok());
  ASSERT_TRUE(pages_to_pdf(q, "out.pdf").ok());
  int rc;
  std::string out = run("qpdf --check out.pdf", &rc);
  EXPECT_EQ(rc, 0) << out;
  out = run("pdfinfo out.pdf", &rc);
  size_t at = out.find("Pages:");
  ASSERT_NE(at, std::string::npos) << out;
  // atoi skips the blanks after the six characters of "Pages:" and reads the count.
  EXPECT_EQ(std::atoi(out.c_str() + at + 6), static_cast<int>(q.size())) << out;
  EXPECT_NE(out.find("792 x 612 pts"), std::string::npos) << out;  // landscape letter
  std::string text = run("pdftotext -layout out.pdf -", &rc);
  ASSERT_EQ(rc, 0) << text;
  for (const std::string& w : want) EXPECT_NE(text.find(w), std::string::npos) << w;
  EXPECT_NE(text.find("Dez Iridovo Vevedu"), std::string::npos);
  // Row 26 has a price of 3 + 26 = 29, which @n$-15.4 shows as $29.0000.
  EXPECT_NE(text.find("$29.0000"), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find("Tomato paste 29"), std::string::npos);
  out = run("pdffonts out.pdf", &rc);
  EXPECT_NE(out.find("LiberationSans"), std::string::npos) << out;
  // pdffonts prints "no" in its embedded column for a font that isn't embedded.
  EXPECT_EQ(out.find(" no  "), std::string::npos) << "every font embedded:\n" << out;

  // A preview PNG of the first page at 50 dpi: 550 x 425 pixels.
  auto first = q.page(0);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(render_png(*first, 50, "page1.png").ok());
  std::string png = slurp("page1.png");
  ASSERT_GT(png.size(), 24u);
  // A PNG's width and height are big-endian 32-bit values at bytes 16 and 20, inside the IHDR
  // chunk. 11 inches at 50 dpi is 550 and 8.5 inches is 425.
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(
        static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
        static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 550u);
  EXPECT_EQ(be32(20), 425u);
  ASSERT_TRUE(q.remove_files().ok());
}

TEST(OutsideReaders, TextClippedAtItsBoxOrThePageEdgeIsClippedInTheTextLayer) {
  // NARROW is cut by its own box (right edge 1200 = 86.4 pt); EDGE runs past the paper's right
  // edge (8500 = 612 pt).
  Layout l = must_parse(R"(
report body=500,1000,7500,9000
band ?B
| field | | NARROW | @s40 | 100  | 0 | 600  | - | |
| field | | EDGE   | @s40 | 7000 | 0 | 3000 | - | |
)");
  Vars v;
  v.text("NARROW", "alpha bravo charlie delta");
  v.text("EDGE", "for portion control cutting");
  auto r = must_open(l, v);
  auto pdf = DocumentWriter::Create("clip.pdf", DocumentKind::Pdf);
  ASSERT_TRUE(pdf.ok()) << pdf.status().ToString();
  r->set_sink(pdf->get());
  ASSERT_TRUE(r->print("?B").ok());
  ASSERT_TRUE(r->close().ok());
  int rc;
  // -bbox prints each word with its box in points; the regex captures xMin, xMax and the word.
  std::string box = run("pdftotext -bbox clip.pdf -", &rc);
  ASSERT_EQ(rc, 0) << box;
  std::regex word("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  std::vector<std::string> left, right;
  // A character whose middle is inside stays text, so a word may end up to half a character
  // (under 4 pt in this font) past the edge; a whole word past it never.
  const double half_char = 4.0;
  for (std::sregex_iterator it(box.begin(), box.end(), word), end; it != end; ++it) {
    const double x0 = std::stod((*it)[1]), x1 = std::stod((*it)[2]);
    // NARROW starts at 100 (7.2 pt) and EDGE at 7000 (504 pt), so 300 pt splits the words of the
    // two fields.
    if (x0 < 300) {
      EXPECT_LE(x1, 86.4 + half_char) << (*it)[3];
      left.push_back((*it)[3]);
    } else {
      EXPECT_LE(x1, 612.0 + half_char) << (*it)[3];
      right.push_back((*it)[3]);
    }
  }
  // What shows whole is still text.
  ASSERT_FALSE(left.empty()) << box;
  EXPECT_EQ(left[0], "alpha");
  ASSERT_GE(right.size(), 2u) << box;
  EXPECT_EQ(right[0], "for");
  // Only "port" is checked, because how much of the cut word survives depends on the
  // half-character rule.
  EXPECT_EQ(right[1].substr(0, 4), "port");
}

// Pages of each size and item kind straight into the PDF writer, read back by poppler, qpdf and
// MuPDF: page sizes in order, one image object for a bitmap on every page, document information
// as given (Windows-1252 included), text of every kind of run, and a write that fails is an
// error, never a success.
TEST(OutsideReaders, PdfWriterKeepsSizesImagesInformationAndReportsAFailedWrite) {
  write_bmp("sig.bmp");
  auto dib = load_bmp("sig.bmp");
  ASSERT_TRUE(dib.ok());
  // Sizes are in thousandths of an inch: 8500 x 14000 becomes 612 x 1008 pt. The Courier text
  // holds parentheses and a backslash, which PDF string syntax must escape.
  struct Case {
    int width, height;
    const char* text;
    FontSpec font;
    uint32_t color;
  } cases[] = {
      {8500, 11000, "Plain portrait", {}, 0},
      {11000, 8500, "Bold landscape", {"Arial", 139, true, false, false}, 0x0000FF},
      {8500, 14000, "Underlined legal", {"Times New Roman", 111, false, true, true}, 0xCC0000},
      {8500, 11000, "Courier (paren) \\ slash", {"Courier New", 111}, 0},
  };
  auto doc = DocumentWriter::Create("kinds.pdf", DocumentKind::Pdf);
  ASSERT_TRUE(doc.ok());
  (*doc)->set_info(PdfField::Title, "Caf\xE9 price list");
  (*doc)->set_info(PdfField::Author, "");
  for (const Case& c : cases) {
    Page p;
    p.width = c.width, p.height = c.height;
    TextRun t;
    t.x = 1000, t.y = 1000, t.text = c.text, t.font = c.font, t.color = c.color;
    p.items.push_back(t);
    p.items.push_back(LineItem{500, 1200, 4000, 1200, 10, 0x00FF00});
    p.items.push_back(BoxItem{{500, 1300, 3000, 500}, 20, 0, true, 0xEEEEEE});
    p.items.push_back(ImageItem{{500, 2000, 800, 400}, *dib});
    ASSERT_TRUE((*doc)->add_page(p).ok());
  }
  ASSERT_TRUE((*doc)->close().ok());
  int rc;
  std::string out = run("qpdf --check kinds.pdf", &rc);
  EXPECT_EQ(rc, 0) << out;
  out = run("pdfinfo -f 1 -l 4 kinds.pdf", &rc);
  // pdfinfo prints the title in UTF-8, so the single Windows-1252 byte comes back as two bytes.
  EXPECT_NE(out.find("Title:           Caf\xC3\xA9 price list"), std::string::npos) << out;
  std::regex size("Page +([0-9]) size: +([0-9.]+ x [0-9.]+) pts");
  std::vector<std::string> sizes;
  for (std::sregex_iterator it(out.begin(), out.end(), size), end; it != end; ++it)
    sizes.push_back((*it)[2]);
  EXPECT_EQ(sizes, (std::vector<std::string>{"612 x 792", "792 x 612", "612 x 1008", "612 x 792"}));
  out = run("mutool info -I kinds.pdf", &rc);
  EXPECT_EQ(rc, 0) << out;
  // The same bitmap on four pages must be stored once, so MuPDF lists one image object.
  EXPECT_NE(out.find("Images (1)"), std::string::npos) << "one image object:\n" << out;
  out = run("pdftotext kinds.pdf -", &rc);
  for (const Case& c : cases) EXPECT_NE(out.find(c.text), std::string::npos) << c.text;
  out = run("pdffonts kinds.pdf", &rc);
  // The Arial, Times New Roman and Courier New requests must appear as these faces in pdffonts.
  for (const char* face : {"LiberationSans-Bold", "LiberationSerif-Italic", "LiberationMono"})
    EXPECT_NE(out.find(face), std::string::npos) << out;

  // A disk that takes nothing: the failure comes back.
  auto full = DocumentWriter::Create("/dev/full", DocumentKind::Pdf);
  ASSERT_TRUE(full.ok());
  Page p;
  // 2000 text runs make the page large, so writing to /dev/full fails either at add_page or at
  // close. Whichever step reports it, the status must not be ok.
  for (int i = 0; i < 2000; ++i) p.items.push_back(TextRun{100, 100 + i, "filler text", {}, 0});
  Status s = (*full)->add_page(p);
  if (s.ok()) s = (*full)->close();
  EXPECT_FALSE(s.ok());
}

// A PostScript writer takes pages straight from the report with no page queue. One detail row
// gives one page, and the file must start with the %!PS header, checked by rfind at position 0.
TEST(OutsideReaders, PrinterPathWritesPostScriptStraightFromTheReport) {
  Vars v;
  v.text("CODE", "");
  v.text("DESC", "");
  v.number("PRICE", 0);
  auto r = must_open(must_parse(kLayout), v);
  auto ps = DocumentWriter::Create("out.ps", DocumentKind::PostScript);
  ASSERT_TRUE(ps.ok());
  r->set_sink(ps->get());
  v.text("CODE", "PSCODE1");
  ASSERT_TRUE(r->print("?DETAIL").ok());
  ASSERT_TRUE(r->close().ok());
  EXPECT_EQ((*ps)->pages(), 1);
  std::string text = slurp("out.ps");
  EXPECT_EQ(text.rfind("%!PS", 0), 0u);
}

}  // namespace
}  // namespace tdx::report
