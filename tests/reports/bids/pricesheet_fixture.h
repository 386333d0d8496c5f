// A small bid for the blanket bid and merchandising format tests, written straight into the
// data files of the test's folder (the record helpers are the quote fixture's).
//
// Bid B1 (agency CITY SCHOOLS) offers, added out of product code order:
//   line 1  ALPHA FOODS A-2: only the third comment field filled; CN label and grade A required
//   line 2  ALPHA FOODS A-1: two standard comments (in the order 2, 1 by their ids: "Std one.",
//           "Std two."), the first comment field only, extension pricing with award AW-9;
//           branded specification line; METRO DIST's item code MET-001
//   line 3  BRAVO BRANDS B-2: an alternate product, no comments of its own
//   line 4  BRAVO BRANDS B-1: extension pricing with award AW-4
// METRO DIST (9 Dock Rd, Gastonia, NC 28052) quoted lines 1 to 3, VALLEY DIST line 4.
// ALPHA FOODS has comments "Alpha ships weekly.", BRAVO BRANDS none. Bid B2 (a minority bid) has
// one line of ALPHA FOODS that no report of B1 may show. The bid ids are stored in upper case.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/globals.h"
#include "runtime/datetime/datetime.h"
#include "runtime/path/path.h"
#include "runtime/report/bitmap.h"
#include "tests/reports/bids/distquote_fixture.h"
#include "tests/support/report_kit.h"

namespace tdx::reports::testing {

// Writes the data set; `company` false leaves COMPANY empty.
inline void write_pricesheet_fixture(bool company = true) {
  write_quote_company(company);

  fresh(MANUF::file);
  for (const char* b : {"BRAVO BRANDS", "ALPHA FOODS"}) {
    MANUF::rec().MANUF_NAME = b;
    MANUF::rec().TERMS = "Net 30";
    MANUF::rec().MIN_DROP = "20 CS";
    if (std::string(b) == "ALPHA FOODS")
      MANUF::file.memo(MAN::COMMENTS_MEMO) = "Alpha ships weekly.";
    add(MANUF::file);
  }
  MANUF::file.close();

  fresh(DISTRI::file);
  DISTRI::rec().DISTRI_NAME = "METRO DIST";
  DISTRI::rec().ADDRESS = "9 Dock Rd";
  DISTRI::rec().CITY = "Gastonia";
  DISTRI::rec().STATE = "NC";
  DISTRI::rec().ZIP = "28052";
  add(DISTRI::file);
  DISTRI::rec().DISTRI_NAME = "VALLEY DIST";
  add(DISTRI::file);
  DISTRI::file.close();

  fresh(PRODUCT::file);
  for (auto [brand, code] : {std::pair{"ALPHA FOODS", "A-1"},
                             {"ALPHA FOODS", "A-2"},
                             {"BRAVO BRANDS", "B-1"},
                             {"BRAVO BRANDS", "B-2"}}) {
    PRODUCT::rec().MANUFAC = brand;
    PRODUCT::rec().PROD_CODE = code;
    PRODUCT::rec().MIN_DROP = "10 CS";
    PRODUCT::rec().GROSS_WT = *Decimal::Parse("12.50");
    PRODUCT::rec().NET_WT = *Decimal::Parse("11.25");
    add(PRODUCT::file);
  }
  PRODUCT::file.close();

  fresh(HEADBID::file);
  for (const char* bid : {"B1", "B2"}) {
    HEA::Record& h = HEADBID::rec();
    h.BID_ID = bid;
    h.BID_AGENCY = "CITY SCHOOLS";
    h.OPEN_DATE = make_date(3, 5, 2024);
    h.MINIOR_BID = std::string(bid) == "B2" ? "Y" : "N";
    add(HEADBID::file);
  }
  HEADBID::file.close();

  fresh(SPECSBID::file);
  for (int l = 1; l <= 4; ++l) {
    add_line("B1", std::to_string(l).c_str(), "Spec", 10 * l);
    if (l == 1) {
      SPECSBID::rec().CN_LABEL = "Y";
      SPECSBID::rec().GRADE = "A";
    }
    if (l == 2) SPECSBID::rec().BRANDED = 1;
    add(SPECSBID::file);
  }
  add_line("B2", "1", "Other bid line", 10);
  add(SPECSBID::file);
  SPECSBID::file.close();

  fresh(PRODBID::file);
  add_offer({1, "B1", "1", "ALPHA FOODS", "A-2"});
  PRODBID::rec().COMMENTS3 = "Third only.";
  add(PRODBID::file);
  add_offer({2, "B1", "2", "ALPHA FOODS", "A-1", "P", "CS", false, true});
  PRODBID::rec().COMMENTS = "First line.";
  PRODBID::rec().MFRAWARD = "AW-9";
  add(PRODBID::file);
  add_offer({3, "B1", "3", "BRAVO BRANDS", "B-2"});
  PRODBID::rec().ALT_PROD = "Y";
  add(PRODBID::file);
  add_offer({4, "B1", "4", "BRAVO BRANDS", "B-1", "P", "CS", false, true});
  PRODBID::rec().MFRAWARD = "AW-4";
  add(PRODBID::file);
  add_offer({5, "B2", "1", "ALPHA FOODS", "A-1"});
  add(PRODBID::file);
  PRODBID::file.close();

  fresh(DISTBID::file);
  for (const char* l : {"1", "2", "3"}) {
    add_distbid("B1", l, "METRO DIST", "");
    add(DISTBID::file);
  }
  add_distbid("B1", "4", "VALLEY DIST", "");
  add(DISTBID::file);
  add_distbid("B2", "1", "METRO DIST", "");
  add(DISTBID::file);
  DISTBID::file.close();

  fresh(StdComm::file);
  for (auto [id, text] : {std::pair{1, "Std one."}, {2, "Std two."}}) {
    StdComm::rec().ID = id;
    StdComm::rec().COMMENTS = text;
    add(StdComm::file);
  }
  StdComm::file.close();
  fresh(PBComm::file);
  for (int id : {2, 1}) {
    PBComm::rec().PB_ID = 2;
    PBComm::rec().STD_ID = id;
    add(PBComm::file);
  }
  PBComm::file.close();

  fresh(MDPRODS::file);
  MDPRODS::rec().MANUF = "ALPHA FOODS";
  MDPRODS::rec().MANUF_PCODE = "A-1";
  MDPRODS::rec().DISTR = "METRO DIST";
  MDPRODS::rec().DISTR_PCODE = "MET-001";
  add(MDPRODS::file);
  MDPRODS::file.close();

  fresh(COMPBID::file);
  COMPBID::file.close();
}

// A 24-bit Windows bitmap of `w` x `h` pixels: white, with a dark diagonal stroke.
inline void write_test_bmp(const std::string& file, int w = 40, int h = 12) {
  std::vector<uint32_t> rgb(size_t(w) * size_t(h), 0xFFFFFF);
  for (int x = 0; x < w; ++x) rgb[size_t(x * h / w) * size_t(w) + size_t(x)] = 0x202020;
  ASSERT_TRUE(report::write_bmp24(file, w, h, rgb).ok());
}

// What a faxed run left for the fax server.
struct FaxRun {
  std::string transcript;
  bool finished = false;           // the script was answered in full
  std::vector<std::string> pages;  // the page images, in name order
};

// Runs `procedure` with `script` (which chooses the fax output) while the fax server's job file
// waits in F/KQXFXSVR of the test's folder, as drive F:.
inline FaxRun RunFaxed(void (*procedure)(), const std::string& script) {
  namespace fs = std::filesystem;
  fs::create_directories("F/KQXFXSVR");
  set_drive_root('F', fs::absolute("F").string());
  FAX::AFEBase = "F:\\KQXFXSVR";
  {
    data::RecordFile<FAX::Record> server(FAX::Decl());
    server.set_name("F/KQXFXSVR/FAXHEAD.TPS");
    EXPECT_TRUE(server.create().ok());
  }
  FaxRun r;
  {
    Scripted user(script);
    procedure();
    r.finished = user.fe.finish().ok();
    r.transcript = user.transcript();
  }
  set_drive_root('F', "");
  for (auto& e : fs::directory_iterator("F/KQXFXSVR"))
    if (e.path().extension() == ".WMF") r.pages.push_back(e.path().string());
  std::sort(r.pages.begin(), r.pages.end());
  return r;
}

}  // namespace tdx::reports::testing
