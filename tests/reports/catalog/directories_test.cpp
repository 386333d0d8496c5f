// The six directories end to end: each export run through the scripted frontend and the report
// routing to the preview, and the previewed PDF read through pdftotext.
//
// Fixture: each of MANUF, DISTRI and AGENCY holds three records, added out of name order:
//   ZETA ...    no comments, city Yakima
//   ACME ...    comments made of marked pieces of 60 characters, "part1 xxx..", "part2 xxx..",
//               ...: five pieces (300 characters) for brands, four (the memo's 240) otherwise
//   MIDWAY ...  no comments and no city
// so in name order the comment-less MIDWAY follows ACME, and its blank city starts its
// city/state/zip line with ", ".
#include "reports/catalog/directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/files.h"
#include "core/globals.h"
#include "tests/support/report_kit.h"

extern "C" void MFRSUMMARYREPORT(void);
extern "C" void MFRDETAILREPORT(void);
extern "C" void DISTSUMMARYREPORT(void);
extern "C" void DISTDETAILREPORT(void);
extern "C" void AGENCYSUMMARYREPORT(void);
extern "C" void AGENCYDETAILREPORT(void);

namespace tdx::reports::catalog {
namespace {

namespace fs = std::filesystem;
using reports::testing::Count;
using reports::testing::PdfText;
using reports::testing::RunExport;
using reports::testing::Scripted;

struct FileOf {
  store::KeyedFile* file;
  int32_t* used;
  const char* name_field;
  const char* second_city;  // the second address's city field
  size_t memo_size;
};
const FileOf kManuf = {&MANUF::file, &MANUF::Used, "MANUF_NAME", "ALT_CITY", 360};
const FileOf kDistri = {&DISTRI::file, &DISTRI::Used, "DISTRI_NAME", "ALT_CITY", 240};
const FileOf kAgency = {&AGENCY::file, &AGENCY::Used, "AGENCY_NAME", "SCITY", 240};

// Piece k (1-based) of a comments memo: "partK " and x up to 60 characters.
std::string piece(int k) {
  std::string p = "part" + std::to_string(k) + " ";
  p.resize(60, 'x');
  return p;
}

void add(const FileOf& f, const std::string& name, const std::string& city, int pieces) {
  store::KeyedFile& file = *f.file;
  file.clear();
  ASSERT_TRUE(file.set_value(f.name_field, name).ok());
  ASSERT_TRUE(file.set_value("ADDRESS", "1 Main St").ok());
  ASSERT_TRUE(file.set_value("CITY", city).ok());
  ASSERT_TRUE(file.set_value("STATE", "PA").ok());
  ASSERT_TRUE(file.set_value("ZIP", "17602").ok());
  ASSERT_TRUE(file.set_value(f.second_city, "Lancaster").ok());
  std::string memo;
  for (int k = 1; k <= pieces; ++k) memo += piece(k);
  file.memo(0) = memo;
  ASSERT_TRUE(file.add().ok());
}

// The file with the given records (none: an empty file).
void make_file(const FileOf& f, bool with_records) {
  fs::remove(f.file->decl().file_name);
  ASSERT_TRUE(f.file->create().ok());
  ASSERT_TRUE(f.file->open().ok());
  if (with_records) {
    const int comment_pieces = f.memo_size / 60 >= 5 ? 5 : 4;
    add(f, "ZETA " + std::string(f.name_field), "Yakima", 0);
    add(f, "ACME " + std::string(f.name_field), "Omaha", comment_pieces);
    add(f, "MIDWAY " + std::string(f.name_field), "", 0);
  }
  f.file->close();
}

class DirectoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGlobals();
    fs::remove_all("out");
    reports::testing::WriteSettings();
    for (const FileOf* f : {&kManuf, &kDistri, &kAgency}) make_file(*f, true);
  }
  void TearDown() override { reports::testing::ExpectFilesReleased(); }
  // Runs an export to the preview; the text of the PDF it wrote.
  std::string preview(void (*report)(), const std::string& job) {
    const std::string pdf = "out/" + job + ".pdf";
    reports::testing::ExportRun r = RunExport(report, "answer Yes\npreview close", pdf);
    EXPECT_TRUE(r.status.ok()) << r.status.ToString() << r.transcript;
    EXPECT_EQ(Count(r.transcript, "preview \"" + job + "\""), 1) << r.transcript;
    EXPECT_TRUE(r.halts.empty()) << r.halts.front();
    return PdfText(pdf);
  }
};

// Where `what` starts in the text (npos when absent).
size_t at(const std::string& text, const std::string& what) { return text.find(what); }

struct Case {
  void (*report)();
  const char* job;
  const char* name_field;
  const char* title;
  const char* name_header;
  const char* total_label;
  bool detail;
  bool comment_lines;  // the memo as four lines of 60 (else the whole memo in a text box)
};
const Case kCases[] = {
    {MFRSUMMARYREPORT, "MfrSummaryReport", "MANUF_NAME", "Product Manufacturer Summary Report",
     "Manufacturer / Phone Numbers", "Total Manufacturers Printed =", false, true},
    {MFRDETAILREPORT, "MfrDetailReport", "MANUF_NAME", "Product Manufacturer Detail Report",
     "Manufacturer / Address", "Total Manufacturers Printed =", true, true},
    {DISTSUMMARYREPORT, "DistSummaryReport", "DISTRI_NAME", "Product Distributor Summary Report",
     "Distributor / Phone Numbers", "Total Distributors Printed =", false, true},
    {DISTDETAILREPORT, "DistDetailReport", "DISTRI_NAME", "Product Distributor Detail Report",
     "Distributor / Address", "Total Distributors Printed =", true, true},
    {AGENCYSUMMARYREPORT, "AgencySummaryReport", "AGENCY_NAME", "Agency Summary Report",
     "Agency Name / Phone Numbers", "Total Agencies Printed =", false, true},
    {AGENCYDETAILREPORT, "AgencyDetailReport", "AGENCY_NAME", "Agency Detail Report",
     "Agency Name / Address", "Total Agencies Printed =", true, false},
};

TEST_F(DirectoriesTest, EachDirectoryListsItsFileInNameOrderAndCountsItOnceAtTheEnd) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.job);
    const std::string text = preview(c.report, c.job);
    const std::string name = c.name_field;
    // The page header on every page (pdftotext ends each page with a form feed).
    const int pages = Count(text, "\f");
    EXPECT_EQ(Count(text, c.title), pages) << text;
    EXPECT_EQ(Count(text, c.name_header), pages) << text;
    // Name order; the count once, after the last record.
    const size_t acme = at(text, "ACME " + name), midway = at(text, "MIDWAY " + name),
                 zeta = at(text, "ZETA " + name), total = at(text, c.total_label);
    ASSERT_NE(zeta, std::string::npos) << text;
    EXPECT_LT(acme, midway);
    EXPECT_LT(midway, zeta);
    EXPECT_LT(zeta, total);
    EXPECT_EQ(Count(text, "Printed ="), 1) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string(c.total_label) + R"(\s+3\s*\n)")))
        << text;

    // The comments: ACME's first 240 characters, MIDWAY and ZETA none.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Count(text, "part" + std::to_string(k)), 1);
    EXPECT_EQ(Count(text, "part5"), 0) << text;
    if (c.comment_lines) {
      // Four lines, one under the other, of 60 characters each.
      std::smatch m;
      EXPECT_TRUE(std::regex_search(text, m,
                                    std::regex(R"(part1 x+\s*\n[^\n]*part2 x+\s*\n[^\n]*part3 x+)"
                                               R"(\s*\n[^\n]*part4 x+)")))
          << text;
      EXPECT_EQ(Count(text, piece(1)), 1);
    }

    // The detail's city/state/zip lines: the blank city starts with ", ".
    if (c.detail) {
      EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n\s*, PA 17602)"))) << text;
      EXPECT_EQ(Count(text, "Omaha, PA 17602"), 1);
      EXPECT_EQ(Count(text, "Lancaster, "), 3);  // the second address of all three
    } else {
      EXPECT_EQ(Count(text, "PA 17602"), 0);
    }
  }
}

TEST_F(DirectoriesTest, BrandWordingRenamesTheBrandReportsTitleHeaderAndTotal) {
  GLO::Pellam = 1;
  struct Wording {
    void (*report)();
    const char* job;
    const char* title;
    const char* header;
  };
  for (const Wording& w : {Wording{MFRSUMMARYREPORT, "MfrSummaryReport",
                                   "Product Brand Summary Report", "Brand / Phone Numbers"},
                           Wording{MFRDETAILREPORT, "MfrDetailReport",
                                   "Product Brand Detail Report", "Brand / Address"}}) {
    SCOPED_TRACE(w.job);
    const std::string text = preview(w.report, w.job);
    EXPECT_EQ(Count(text, w.title), Count(text, "\f")) << text;
    EXPECT_EQ(Count(text, w.header), Count(text, "\f")) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Total Brands Printed =\s+3\s*\n)"))) << text;
    EXPECT_EQ(Count(text, "Manufacturer"), 0) << text;
  }
  // The other directories have no brand wording.
  EXPECT_EQ(
      Count(preview(DISTSUMMARYREPORT, "DistSummaryReport"), "Product Distributor Summary Report"),
      1);
}

TEST_F(DirectoriesTest, AnEmptyFileSaysNothingToPreview) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.job);
    const FileOf& f = c.name_field == std::string("MANUF_NAME")    ? kManuf
                      : c.name_field == std::string("DISTRI_NAME") ? kDistri
                                                                   : kAgency;
    make_file(f, false);
    fs::remove_all("out");
    Scripted user("answer Yes\nanswer Ok");
    c.report();
    EXPECT_TRUE(user.fe.finish().ok()) << user.fe.finish().ToString() << user.transcript();
    EXPECT_EQ(user.count("message \"NOTE...\" [information] \"Nothing to Preview.\""), 1)
        << user.transcript();
    EXPECT_EQ(core::GlobalResponse, 2);
    EXPECT_FALSE(fs::exists(std::string("out/") + c.job + ".pdf"));
    make_file(f, true);
  }
}

// Sixty records take three timer events and two pages; the count still prints once, after the
// last record, and counts them all.
TEST_F(DirectoriesTest, TheCountCoversEveryBatchAndPage) {
  fs::remove(DISTRI::file.decl().file_name);
  ASSERT_TRUE(DISTRI::file.create().ok());
  ASSERT_TRUE(DISTRI::file.open().ok());
  for (int i = 60; i >= 1; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "DIST %02d", i);
    add(kDistri, name, "York", 0);
  }
  DISTRI::file.close();
  const std::string text = preview(DISTDETAILREPORT, "DistDetailReport");
  EXPECT_GT(Count(text, "\f"), 0) << "one page only";
  EXPECT_EQ(Count(text, "Printed ="), 1);
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(DIST 60[\s\S]*Printed =\s+60\s*\n)")));
  EXPECT_LT(at(text, "DIST 01"), at(text, "DIST 02"));
}

}  // namespace
}  // namespace tdx::reports::catalog
