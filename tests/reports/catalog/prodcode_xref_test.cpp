// The product-code cross reference end to end: its option window as exported, driven by the
// scripted frontend (lookups answered from the script), the report previewed and its PDF read
// through pdftotext.
//
// Fixture: brands ACME FOODS and ZETA FARMS, distributors METRO and VALLEY; products A-1, A-2
// (ACME) and Z-1 (ZETA); cross-reference lines added in this order:
//   ACME/METRO A-2 MET-002, ACME/VALLEY A-1 VAL-001, ZETA/METRO Z-1 MET-900,
//   ACME/METRO A-9 MET-009 (no product A-9), ACME/METRO A-1 MET-001
// so ACME at METRO lists A-2, A-9 and A-1 in the order they were added, A-9 without pack and
// description.
#include "reports/catalog/prodcode_xref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "core/files.h"
#include "core/globals.h"
#include "tests/support/report_kit.h"

extern "C" void MFRDISTPRODXREFRPTMNU(void);

namespace tdx::reports::catalog {
namespace {

namespace fs = std::filesystem;
using reports::testing::Count;
using reports::testing::PdfText;
using reports::testing::RunExport;
using reports::testing::Scripted;

template <class AddRecords>
void make(store::KeyedFile& file, AddRecords add) {
  fs::remove(file.decl().file_name);
  ASSERT_TRUE(file.create().ok());
  ASSERT_TRUE(file.open().ok());
  add();
  file.close();
}

void make_fixture() {
  make(PRODUCT::file, [] {
    for (auto [brand, code, pack, desc] :
         {std::tuple{"ACME FOODS", "A-1", "6/10", "Apple slices"},
          std::tuple{"ACME FOODS", "A-2", "48/4 OZ", "Apple juice"},
          std::tuple{"ZETA FARMS", "Z-1", "6/10", "Pear halves"}}) {
      PRODUCT::file.clear();
      PRODUCT::rec().MANUFAC = brand;
      PRODUCT::rec().PROD_CODE = code;
      PRODUCT::rec().PACK = pack;
      PRODUCT::rec().PROD_DES = desc;
      ASSERT_TRUE(PRODUCT::file.add().ok());
    }
  });
  make(MANUF::file, [] {
    for (const char* b : {"ACME FOODS", "ZETA FARMS"}) {
      MANUF::file.clear();
      MANUF::rec().MANUF_NAME = b;
      ASSERT_TRUE(MANUF::file.add().ok());
    }
  });
  make(DISTRI::file, [] {
    for (const char* d : {"METRO", "VALLEY"}) {
      DISTRI::file.clear();
      DISTRI::rec().DISTRI_NAME = d;
      ASSERT_TRUE(DISTRI::file.add().ok());
    }
  });
  make(MDPRODS::file, [] {
    for (auto [brand, code, dist, dcode] : {std::tuple{"ACME FOODS", "A-2", "METRO", "MET-002"},
                                            std::tuple{"ACME FOODS", "A-1", "VALLEY", "VAL-001"},
                                            std::tuple{"ZETA FARMS", "Z-1", "METRO", "MET-900"},
                                            std::tuple{"ACME FOODS", "A-9", "METRO", "MET-009"},
                                            std::tuple{"ACME FOODS", "A-1", "METRO", "MET-001"}}) {
      MDPRODS::file.clear();
      MDPRODS::rec().MANUF = brand;
      MDPRODS::rec().MANUF_PCODE = code;
      MDPRODS::rec().DISTR = dist;
      MDPRODS::rec().DISTR_PCODE = dcode;
      ASSERT_TRUE(MDPRODS::file.add().ok());
    }
  });
}

// The detail lines of the PDF, blanks between columns squeezed to " | ":
// "A-2 | 48/4 OZ | Apple juice | MET-002".
std::vector<std::string> detail_lines(const std::string& text) {
  static const std::regex line(R"(^\s*([A-Z]-\d)\s)");
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!std::regex_search(l, line)) continue;
    l = std::regex_replace(l, std::regex(R"(^\s+|\s+$)"), "");
    out.push_back(std::regex_replace(l, std::regex(R"(\s{2,})"), " | "));
  }
  return out;
}

class ProdCodeXRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    fs::remove_all("out");
    reports::testing::WriteSettings();
    make_fixture();
  }
  void TearDown() override { reports::testing::ExpectFilesReleased(); }
};

const char* const kPdf = "out/MfrDistProdXRefPrint.pdf";

TEST_F(ProdCodeXRefTest, ThePairsLinesInTheOrderAddedALineWithoutItsProductBlank) {
  Scripted user(
      "lookup \"ACME FOODS\"\n"
      "press ?Glo:Distributor\nlookup METRO\n"
      "press &Print\nanswer Yes\npreview close\npress Cancel\n");
  MFRDISTPRODXREFRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("window \"Manufacturer / Distributor ProdCode X-Ref Report\""));
  EXPECT_EQ(user.count("preview \"MfrDistProdXRefPrint\""), 1) << user.transcript();
  EXPECT_EQ(core::GlobalResponse, 2);
  const std::string text = PdfText(kPdf);
  EXPECT_EQ(detail_lines(text),
            (std::vector<std::string>{"A-2 | 48/4 OZ | Apple juice | MET-002", "A-9 | MET-009",
                                      "A-1 | 6/10 | Apple slices | MET-001"}))
      << text;
  for (const char* shown : {"Manufacturer / Distributor Product Code X-Reference Report",
                            "Manufacturer:", "ACME FOODS", "Distributor:", "METRO", "Mfr. ProdCode",
                            "Pack/Size", "Description", "Distr. ProdCode", "Page:"})
    EXPECT_EQ(Count(text, shown), 1) << shown << "\n" << text;
}

// How the two entries look names up: the lookup window opens when the focus arrives in a field
// that names no record (the brand field has it when the window opens), on an accept, and on F2
// even for a valid name.
TEST_F(ProdCodeXRefTest, TheEntriesOpenTheirLookups) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<const char*> shown;  // transcript lines, in this order
    int lookups;                     // lookup windows opened
  };
  const Case cases[] = {
      {"the focus into empty fields",
       "lookup cancel\npress ?Glo:Distributor\nlookup cancel\npress ?Glo:Manufac\nlookup cancel\n"
       "press Cancel\n",
       {"lookup MANUFCTRBROWSE \"Select a Manufacturer\" at \"\" -> cancelled",
        "lookup DISTRIBUTORBROWSE", "lookup MANUFCTRBROWSE \"Select a Manufacturer\" at \"\""},
       3},
      {"the focus into a field that names a record",
       "lookup \"ZETA FARMS\"\npress ?Glo:Distributor\nlookup METRO\npress ?Glo:Manufac\n"
       "press ?Glo:Distributor\nexpect ?Glo:Manufac \"ZETA FARMS\"\n"
       "expect ?Glo:Distributor METRO\npress Cancel\n",
       {"-> \"ZETA FARMS\"", "-> \"METRO\""},
       2},
      {"a typed part of a name",
       "lookup cancel\ntype Glo:Manufac ze\nlookup current\nlookup cancel\n"
       "expect ?Glo:Manufac \"ZETA FARMS\"\npress Cancel\n",
       {"at \"ze\" -> \"ZETA FARMS\"", "lookup DISTRIBUTORBROWSE"},
       3},
      {"F2 on a valid name",
       "lookup \"ACME FOODS\"\nkey F2 ?Glo:Manufac\nlookup \"ZETA FARMS\"\n"
       "expect ?Glo:Manufac \"ZETA FARMS\"\npress Cancel\n",
       {"at \"ACME FOODS\" -> \"ZETA FARMS\""},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::ResetGlobals();
    Scripted user(c.script);
    MFRDISTPRODXREFRPTMNU();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    size_t from = 0;
    for (const char* line : c.shown) {
      from = user.transcript().find(line, from);
      EXPECT_NE(from, std::string::npos) << line << "\n" << user.transcript();
    }
    EXPECT_EQ(user.count("  lookup "), c.lookups) << user.transcript();
  }
}

// The filter always compares both names: a blank distributor matches no line.
TEST_F(ProdCodeXRefTest, ABlankDistributorSaysNothingToPreview) {
  Scripted user(
      "lookup \"ACME FOODS\"\n"
      "press &Print\nanswer Yes\nanswer Ok\npress Cancel\n");
  MFRDISTPRODXREFRPTMNU();
  EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_EQ(user.count("message \"NOTE...\" [information] \"Nothing to Preview.\""), 1)
      << user.transcript();
  EXPECT_FALSE(fs::exists(kPdf));
}

TEST_F(ProdCodeXRefTest, BrandWordingInTheWindowAndTheReport) {
  GLO::Pellam = 1;
  Scripted user(
      "lookup \"ZETA FARMS\"\n"
      "expect ?MFRPROMPT \"*Brand:\"\n"
      "press ?Glo:Distributor\nlookup METRO\n"
      "press &Print\nanswer Yes\npreview close\npress Cancel\n");
  MFRDISTPRODXREFRPTMNU();
  ASSERT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
  EXPECT_TRUE(user.shows("window \"Brand / Distributor Prodcode X-Ref Report\""))
      << user.transcript();
  const std::string text = PdfText(kPdf);
  EXPECT_EQ(detail_lines(text), (std::vector<std::string>{"Z-1 | 6/10 | Pear halves | MET-900"}));
  for (const char* shown :
       {"Brand / Distributor Product Code X-Reference Report", "Brand:", "Brand ProdCode"})
    EXPECT_EQ(Count(text, shown), 1) << shown << "\n" << text;
  EXPECT_EQ(Count(text, "Manufacturer"), 0) << text;
  EXPECT_EQ(Count(text, "Mfr."), 0) << text;
}

}  // namespace
}  // namespace tdx::reports::catalog
