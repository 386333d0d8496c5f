// The special-format distributor quote end to end: DISTQUOTERPTSPECIALMNU driven by a script on
// the bids of distquote_special_fixture.h, the pages read back from the previewed PDF with
// pdftotext, from the fax server's page images with libwmf's wmf2svg and from the e-mailed PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "reports/bids/dist_quote_special.h"
#include "runtime/expr/expression.h"
#include "runtime/path/path.h"
#include "tests/reports/bids/distquote_special_fixture.h"
#include "tests/support/report_kit.h"
#include "tests/support/smtp_server.h"

extern "C" void DISTQUOTERPTSPECIALMNU(void);

namespace tdx::reports {
namespace {

namespace fs = std::filesystem;
using testing::Count;
using testing::RunExport;
using testing::Scripted;

constexpr const char* kPdf = "out/DistQuoteRptSpecial.pdf";
constexpr const char* kDates = "type BeginDate2 3/01/2024\ntype EndDate2 4/15/2024\n";

// One form of the pages: its brand and its text up to the next form.
struct Form {
  std::string brand;
  std::string text;
};

std::vector<Form> forms(const std::string& text) {
  std::vector<Form> out;
  std::vector<size_t> starts;
  std::regex re("Manufacturer: +([A-Z]+(?: [A-Z]+)*)");
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
    starts.push_back(static_cast<size_t>(it->position()));
    out.push_back({(*it)[1], ""});
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t stop = i + 1 < starts.size() ? starts[i + 1] : text.size();
    out[i].text = text.substr(starts[i], stop - starts[i]);
  }
  return out;
}

// Where `what` first stands in `text` (npos when absent).
size_t at(const std::string& text, const std::string& what) { return text.find(what); }

// The line of `text` that holds `what`, without its trailing blanks.
std::string line_with(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(what) == std::string::npos) continue;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    return line;
  }
  return {};
}

std::string slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DistQuoteSpecialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    testing::write_special_quote_fixture(true);
    testing::WriteSettings();
  }
  void TearDown() override { testing::ExpectFilesReleased(); }

  // Bid, selection, dates, Print, preview; the previewed pages.
  testing::ExportRun preview(const std::string& bid, const std::string& selection) {
    return RunExport(DISTQUOTERPTSPECIALMNU,
                     "type Glo:BID_ID " + bid + "\n" + selection + kDates +
                         "press &Print\noutput preview\npreview close\npress ?Cancel\n",
                     kPdf);
  }
};

TEST_F(DistQuoteSpecialTest, OneFormPerBrandWithItsLinesAndItsOwnDistributors) {
  struct Expected {
    const char* brand;
    std::vector<std::string> codes;         // in line order
    std::vector<std::string> distributors;  // in name order, each once
  };
  const Expected alpha{"ALPHA FOODS", {"A-1", "A-3"}, {"EAST DIST", "NORTH DIST", "WEST DIST"}};
  const Expected mike{"MIKE MEATS", {"M-4"}, {}};
  const Expected zeta{"ZETA FARMS", {"Z-1", "Z-2"}, {"EAST DIST", "NORTH DIST"}};
  struct Case {
    const char* what;
    const char* selection;
    std::vector<Expected> forms;
  } cases[] = {
      {"every brand of the bid", "", {alpha, mike, zeta}},
      {"the brand entered", "type Glo:Manufac \"ZETA FARMS\"\n", {zeta}},
  };
  const std::vector<std::string> all_distributors = {"EAST DIST", "NORTH DIST", "WEST DIST",
                                                     "SOUTH DIST"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ExportRun r = preview("S1", c.selection);
    ASSERT_TRUE(r.status.ok()) << r.transcript;
    const std::string text = r.text();
    std::vector<Form> got = forms(text);
    ASSERT_EQ(got.size(), c.forms.size()) << text;
    for (size_t i = 0; i < got.size(); ++i) {
      const Expected& e = c.forms[i];
      SCOPED_TRACE(e.brand);
      EXPECT_EQ(got[i].brand, e.brand);
      size_t last = 0;
      for (const std::string& code : e.codes) {
        const size_t p = at(got[i].text, "Desc " + code);
        ASSERT_NE(p, std::string::npos) << got[i].text;
        EXPECT_GT(p, last) << code << " out of line order";
        last = p;
      }
      last = at(got[i].text, "Distributor");
      ASSERT_NE(last, std::string::npos) << "every form ends with its distributor table";
      for (const std::string& d : all_distributors) {
        const bool listed =
            std::find(e.distributors.begin(), e.distributors.end(), d) != e.distributors.end();
        EXPECT_EQ(Count(got[i].text, d), listed ? 1 : 0) << d << "\n" << got[i].text;
        if (!listed) continue;
        EXPECT_GT(at(got[i].text, d), last) << d << " out of name order";
        last = at(got[i].text, d);
      }
    }
    EXPECT_EQ(Count(text, "Desc A-9"), 0) << "another bid's line";
    // The contact of DISTRI, blank for a distributor it does not hold.
    EXPECT_NE(line_with(text, "EAST DIST").find("Ed East"), std::string::npos) << text;
    EXPECT_NE(line_with(text, "NORTH DIST").find("Nora North"), std::string::npos);
    if (c.forms.size() == 3) {
      const std::string west = line_with(text, "WEST DIST");
      EXPECT_EQ(west.substr(west.size() - 9), "WEST DIST") << west;
    }
    // The brand entered is back once the run is over.
    EXPECT_EQ(Glo::Manufac, c.forms.size() == 1 ? "ZETA FARMS" : "");
  }
}

TEST_F(DistQuoteSpecialTest, TheLineShowsBracketsAllowanceAndTheHeadingItsRanges) {
  testing::ExportRun r = preview("S1", "");
  ASSERT_TRUE(r.status.ok()) << r.transcript;
  const std::string text = r.text();
  // 12.3456 for "1-10", zero for "11-50" (blank), 9.8765 for "51+".
  const std::string a1 = line_with(text, "Desc A-1");
  EXPECT_NE(a1.find("12.3456"), std::string::npos) << a1;
  EXPECT_NE(a1.find("9.8765"), std::string::npos) << a1;
  EXPECT_EQ(Count(text, "0.0000"), 0) << text;
  EXPECT_NE(line_with(text, "11-50").find("51+"), std::string::npos) << text;
  // Allowances: BB and OI print, other billing codes and a blank allowance do not.
  EXPECT_NE(line_with(text, "Desc Z-2").find("1.25 CS BB"), std::string::npos) << text;
  EXPECT_NE(line_with(text, "Desc Z-1").find("0.50 OI"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "2.00"), 0) << "billing P shows no allowance";
  EXPECT_EQ(line_with(text, "Desc A-1").find("OI"), std::string::npos) << "no allowance given";
  // The heading: agency city line, guarantee, the brand's special notes.
  EXPECT_GT(Count(text, "Springfield, IL 62701"), 0) << text;
  // (pdftotext shows a run of blanks as one.)
  EXPECT_TRUE(std::regex_search(text, std::regex("Zeta ships Mondays\\. +Call the plant first\\.")))
      << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("1 Main St, Charlotte +NC +28202"))) << text;
  // The price guarantee of each form: its first line's date (blank when none) and text.
  struct Guarantee {
    const char* brand;
    const char* shown;  // the line after "Prices Guaranteed Thru:", blanks as pdftotext shows them
  } guarantees[] = {
      {"ALPHA FOODS", "9/15/2024 Firm price"},
      {"MIKE MEATS", ""},
      {"ZETA FARMS", "While supplies last"},
  };
  const std::vector<Form> got = forms(text);
  ASSERT_EQ(got.size(), std::size(guarantees)) << text;
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(guarantees[i].brand);
    EXPECT_EQ(got[i].brand, guarantees[i].brand);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(got[i].text, m, std::regex("Prices Guaranteed Thru: *(.*)")))
        << got[i].text;
    std::string shown = m[1];
    shown = std::regex_replace(shown, std::regex(" *Needed By:.*"), "");
    shown = std::regex_replace(shown, std::regex(" +"), " ");
    if (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, guarantees[i].shown) << got[i].text;
  }
  EXPECT_EQ(Count(text, "Second line's terms"), 0) << "only a form's first line gives it";
}

TEST(DistQuoteSpecialNotes, FourPiecesJoinedWithTwoBlanks) {
  const std::string blank60(60, ' ');
  struct Notes {
    std::string comments, shown;
  } notes[] = {
      {"One" + std::string(57, ' ') + "Two", "One  Two"},
      {"One" + std::string(57, ' ') + blank60 + "Three", "One  Three"},
      {blank60 + "Two", "  Two"},
      {std::string(240, ' ') + "past the four pieces", ""},
      {"", ""},
  };
  for (const Notes& n : notes) EXPECT_EQ(SpecialNotes(n.comments), n.shown) << n.comments;
}

// While a run reads, Glo:Manufac holds the brand of the form being printed; the filter tests the
// brand the user entered, so a blank entry keeps every brand of the bid.
TEST(DistQuoteSpecialFilter, TestsTheBrandEnteredNotTheFormsBrand) {
  struct Case {
    const char* what;
    const char *entered, *glo_manufac, *row_bid, *row_brand;
    bool passes;
  } cases[] = {
      {"blank entry, inside another brand's form", "", "ZETA FARMS", "S1", "ALPHA FOODS", true},
      {"blank entry, first form", "", "", "S1", "ZETA FARMS", true},
      {"brand entered, its line", "ZETA FARMS", "ZETA FARMS", "S1", "ZETA FARMS", true},
      {"brand entered, another brand", "ZETA FARMS", "ZETA FARMS", "S1", "ALPHA FOODS", false},
      {"another bid", "", "", "S2", "ALPHA FOODS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Str<24> bid("S1"), row_bid(c.row_bid);
    Str<36> entered(c.entered), glo(c.glo_manufac), row_brand(c.row_brand);
    auto ref = [](auto& v) { return VarRef::String(v.data(), static_cast<uint32_t>(v.size())); };
    BoundNames names;
    ASSERT_TRUE(names.bind("Glo:BID_ID", ref(bid)).ok());
    ASSERT_TRUE(names.bind("Glo:Manufac", ref(glo)).ok());
    ASSERT_TRUE(names.bind(kSelectedBrandName, ref(entered)).ok());
    ASSERT_TRUE(names.bind("PRO:BID_ID", ref(row_bid)).ok());
    ASSERT_TRUE(names.bind("PRO:MANUFAC", ref(row_brand)).ok());
    Result<Expression> f = Expression::Compile(kDistQuoteSpecialFilter, names);
    ASSERT_TRUE(f.ok()) << f.status().ToString();
    EXPECT_EQ(f->test(), c.passes);
  }
}

TEST_F(DistQuoteSpecialTest, RemarksComeFromTheSettingsAndAreNeverWrittenBack) {
  const std::string key = "[SpecDistrQuote]\nSpecialRmks=Call before delivery\n";
  struct Case {
    const char* what;
    std::string settings;
    std::string typed;
    const char* window_shows;
    const char* printed;
  } cases[] = {
      {"no key", "", "", "NONE", "NONE"},
      {"the key", key, "", "Call before delivery", "Call before delivery"},
      {"typed for this run", key, "type GLO:SPECDISTRQUOTERMKS \"Dock 4 only\"\n",
       "Call before delivery", "Dock 4 only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteSettings(c.settings);
    const std::string before = slurp("TENDIX.INI");
    testing::ExportRun r = preview(
        "S1", std::string("expect ?GLO:SPECDISTRQUOTERMKS \"") + c.window_shows + "\"\n" + c.typed);
    ASSERT_TRUE(r.status.ok()) << r.transcript;
    EXPECT_GT(Count(r.text(), c.printed), 0) << r.text();
    EXPECT_EQ(slurp("TENDIX.INI"), before);
  }
}

// Opening clears the bid, the brand, the dates and the remarks, and no other selection; the
// brand prompt follows the brand wording.
TEST_F(DistQuoteSpecialTest, OpeningClearsOnlyItsOwnSelections) {
  for (int pellam : {0, 1}) {
    SCOPED_TRACE(pellam);
    GLO::Pellam = pellam;
    Glo::BID_ID = "S1";
    Glo::Manufac = "ZETA FARMS";
    Glo::Distributor = "NORTH DIST";
    core::BeginDate1 = core::BeginDate2 = core::EndDate2 = 80000;
    Scripted user(std::string("expect ?Glo:BID_ID \"\"\nexpect ?Glo:Manufac \"\"\n") +
                  "expect ?BeginDate2 \"\"\nexpect ?EndDate2 \"\"\nexpect ?BrandPrompt " +
                  (pellam ? "Brand:" : "Manufacturer:") + "\npress ?Cancel\n");
    DISTQUOTERPTSPECIALMNU();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_EQ(Glo::Distributor, "NORTH DIST");
    EXPECT_EQ(core::BeginDate1, 80000);
    EXPECT_EQ(core::GlobalResponse, core::kResponseCancelled);
  }
  GLO::Pellam = 0;
}

TEST_F(DistQuoteSpecialTest, PrintChecksBeepAndKeepTheFocusWithoutAMessage) {
  // After the refusal F2 goes to the focused entry: the bid's lookup opens on the Bid ID entry;
  // a date entry has no calendar, so F2 there does nothing.
  struct Case {
    const char* what;
    std::string script;
    int beeps;
  } cases[] = {
      {"no bid", "press &Print\nkey F2\nlookup cancel\n", 1},
      {"no date to MF", "type Glo:BID_ID S1\ntype EndDate2 4/15/2024\npress &Print\nkey F2\n", 1},
      {"no need-by date", "type Glo:BID_ID S1\ntype BeginDate2 3/01/2024\npress &Print\nkey F2\n",
       1},
      {"output dialog cancelled",
       std::string("type Glo:BID_ID S1\n") + kDates + "press &Print\noutput cancel\nkey F2\n" +
           "lookup cancel\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scripted user(c.script + "press ?Cancel\n");
    DISTQUOTERPTSPECIALMNU();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_EQ(user.count("beep"), c.beeps) << user.transcript();
    EXPECT_FALSE(user.shows("message ")) << user.transcript();
    EXPECT_FALSE(user.shows("preview ")) << user.transcript();
    EXPECT_FALSE(user.shows("date at")) << user.transcript();
  }
}

TEST_F(DistQuoteSpecialTest, ACancelledRunPutsTheBrandEnteredBack) {
  // Bid BIG: 45 ALPHA FOODS lines, so the first batch leaves the run inside ALPHA's form.
  Scripted user(std::string("type Glo:BID_ID BIG\n") + kDates +
                "press &Print\noutput preview\ntimers 1\npress Cancel\nanswer Yes\nanswer No\n"
                "press ?Cancel\n");
  DISTQUOTERPTSPECIALMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_FALSE(user.shows("preview \"")) << user.transcript();
  EXPECT_TRUE(Glo::Manufac.blank()) << Glo::Manufac.str();
}

// "Page: x of y" on each page, in page order: empty when a page shows none.
std::vector<std::pair<int, int>> page_numbers_of_pdf(const std::string& pdf) {
  std::vector<std::pair<int, int>> out;
  std::string text = testing::PdfText(pdf);
  std::regex re("Page: +([0-9]+) +of +([0-9]+)");
  std::istringstream in(text);
  for (std::string page; std::getline(in, page, '\f');) {
    std::smatch m;
    if (page.find_first_not_of(" \n") == std::string::npos) continue;
    if (std::regex_search(page, m, re))
      out.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
    else
      out.emplace_back(0, 0);
  }
  return out;
}

// The same from the fax server's page images as libwmf reads them. A page draws its footer
// "Page:", the page number, "of" in that order; the count is written into the image afterwards,
// as its last text.
std::vector<std::pair<int, int>> page_numbers_of_images(const std::vector<std::string>& pages) {
  std::vector<std::pair<int, int>> out;
  std::regex text(">([^<]*)</text>");
  for (const std::string& page : pages) {
    const std::string svg = page + ".svg";
    const std::string said = testing::RunCommand("wmf2svg -o " + svg + " " + page);
    const std::string s = slurp(svg);
    std::vector<std::string> texts;
    for (std::sregex_iterator it(s.begin(), s.end(), text), end; it != end; ++it)
      texts.push_back((*it)[1]);
    auto k = std::find(texts.begin(), texts.end(), "Page:") - texts.begin();
    if (k + 2 >= static_cast<long>(texts.size()) || texts[k + 2] != "of") {
      ADD_FAILURE() << page << ": no footer\n" << said;
      out.emplace_back(0, 0);
      continue;
    }
    auto number = [](const std::string& t) {
      return t.find_first_not_of("0123456789") == std::string::npos && !t.empty() ? std::stoi(t)
                                                                                  : -1;
    };
    out.emplace_back(number(texts[k + 1]), number(texts.back()));
  }
  return out;
}

TEST_F(DistQuoteSpecialTest, EveryPageSaysPageXOfYWhereverItGoes) {
  using tdx::testing::SmtpServer;
  SmtpServer smtp;
  fs::create_directories("F/KQXFXSVR");
  {
    data::RecordFile<FAX::Record> server(FAX::Decl());  // the fax server's job file
    server.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    ASSERT_TRUE(server.create().ok());
  }
  enum Output { kPreview, kFax, kEmail };
  for (Output out : {kPreview, kFax, kEmail}) {
    SCOPED_TRACE(out);
    core::ResetGlobals();
    testing::WriteSettings("[Mail]\nServer=127.0.0.1\nPort=" + std::to_string(smtp.port()) +
                           "\nFrom=quotes@broker.example\n");
    set_drive_root('F', fs::absolute("F").string());
    FAX::AFEBase = "F:\\KQXFXSVR";
    const std::string marker = "Big quote " + std::to_string(getpid());
    const char* choice[] = {"output preview\npreview close\n",
                            "output fax number=5551234567 name=\"Buyer\"\n",
                            "output email to=buyer@example.com file=.\\big name=Buyer subject=\""};
    std::string script = std::string("type Glo:BID_ID BIG\n") + kDates + "press &Print\n" +
                         choice[out] + (out == kEmail ? marker + "\"\n" : "") + "press ?Cancel\n";
    Scripted user(script);
    DISTQUOTERPTSPECIALMNU();
    set_drive_root('F', "");
    ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();

    std::vector<std::pair<int, int>> numbers;
    if (out == kPreview) {
      numbers = page_numbers_of_pdf(kPdf);
    } else if (out == kFax) {
      std::vector<std::string> pages;
      for (auto& e : fs::directory_iterator("F/KQXFXSVR"))
        if (e.path().extension() == ".WMF") pages.push_back(e.path().string());
      std::sort(pages.begin(), pages.end());
      numbers = page_numbers_of_images(pages);
      // The job the fax server takes: complete, its pages counted, the bid as its subject.
      data::RecordFile<FAX::Record> f(FAX::Decl());
      f.set_name("F/KQXFXSVR/FAXHEAD.TPS");
      ASSERT_TRUE(f.open().ok());
      f.rec().FAXID = 1;
      ASSERT_TRUE(f.get(FAX::BY_FAXID).ok());
      EXPECT_EQ(f.rec().STATUS, 2);
      EXPECT_EQ(f.rec().PAGES, static_cast<int>(pages.size()));
      EXPECT_EQ(f.rec().SUBJECT.view(), "BID # BIG");
    } else {
      std::string msg = smtp.message_with(marker);
      ASSERT_FALSE(msg.empty()) << "no message arrived\n" << user.transcript();
      ASSERT_TRUE(SmtpServer::save_pdf_attachment(msg, "got.pdf"));
      numbers = page_numbers_of_pdf("got.pdf");
    }
    const int pages = static_cast<int>(numbers.size());
    ASSERT_GE(pages, 3) << user.transcript();
    for (int i = 0; i < pages; ++i) {
      EXPECT_EQ(numbers[i].first, i + 1) << "page " << i + 1;
      EXPECT_EQ(numbers[i].second, pages) << "page " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tdx::reports
