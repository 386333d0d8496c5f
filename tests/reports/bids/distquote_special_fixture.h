// Two small bids for the special-format distributor quote, written straight into the data files
// of the test's folder.
//
// Bid S1 (agency CITY SCHOOLS, Springfield IL) offers, added out of brand and line order:
//   ZETA FARMS  line 2 Z-2 (allowance 1.25 CS, billing BB), line 1 Z-1 (allowance 0.50 without
//               unit, billing OI)
//   ALPHA FOODS line 3 A-3 (allowance 2.00 CS, billing P: no allowance shown), line 1 A-1
//               (billing OI, no allowance); A-1's brackets: 12.3456 for "1-10", zero for
//               "11-50" (printed blank), 9.8765 for "51+"
//   MIKE MEATS  line 4 M-4, a product PRODUCT does not hold; nobody quoted line 4
// Distributors quoted: line 1 NORTH DIST and EAST DIST, line 2 NORTH DIST, line 3 WEST DIST
// (not in DISTRI). So ALPHA's table is EAST, NORTH, WEST; MIKE's is empty; ZETA's EAST, NORTH,
// each once. DISTRI holds NORTH DIST (contact Nora North) and EAST DIST (Ed East).
// ZETA FARMS has comments of three 60-character pieces, the second blank.
// Price guarantees: A-1 until 9/15/2024 "Firm price"; Z-1 "While supplies last" without a date;
// Z-2 until 10/31/2024 "Second line's terms" (a form shows its first line's); M-4 none.
// Bid S2 offers ALPHA FOODS A-9 on its line 1, which no quote of S1 may show.
// Bid BIG (optional) has 45 lines L01..L45 of ALPHA FOODS and 5 of ZETA FARMS: three pages.
#pragma once

#include <string>

#include "tests/reports/bids/bid_reports_fixture.h"

namespace tdx::reports::testing {

inline void write_special_quote_fixture(bool big = false) {
  using namespace bids::testing;
  empty_files(false);
  add(COMPANY::file, [](COM::Record& r) {
    r.COMPANY = "BROKER AND SONS";
    r.ADDRESS = "1 Main St";
    r.CITY = "Charlotte";
    r.STATE = "NC";
    r.ZIP = "28202";
    r.CONTACT = "Pat Broker";
    r.PHONE = "7045551000";
  });
  add(AGENCY::file, [](AGE::Record& r) {
    r.AGENCY_NAME = "CITY SCHOOLS";
    r.ADDRESS = "9 School Rd";
    r.CITY = "Springfield";
    r.STATE = "IL";
    r.ZIP = "62701";
  });
  for (const char* brand : {"ZETA FARMS", "ALPHA FOODS", "MIKE MEATS"}) {
    ASSERT_TRUE(MANUF::file.open().ok());
    MANUF::file.clear();
    MANUF::rec().MANUF_NAME = brand;
    MANUF::rec().TERMS = "Net 30";
    MANUF::rec().MIN_PICKUP = "10 cases";
    if (std::string(brand) == "ZETA FARMS")
      MANUF::file.memo(MAN::COMMENTS_MEMO) = std::string("Zeta ships Mondays.") +
                                             std::string(41, ' ') + std::string(60, ' ') +
                                             "Call the plant first.";
    ASSERT_TRUE(MANUF::file.add().ok());
    MANUF::file.close();
  }
  add(DISTRI::file, [](DIS::Record& r) {
    r.DISTRI_NAME = "NORTH DIST";
    r.CONTACT1 = "Nora North";
  });
  add(DISTRI::file, [](DIS::Record& r) {
    r.DISTRI_NAME = "EAST DIST";
    r.CONTACT1 = "Ed East";
  });
  add(PRODUCT::file, [](PRD::Record& r) {
    r.MANUFAC = "ALPHA FOODS";
    r.PROD_CODE = "A-1";
    r.RANGE1 = "1-10";
    r.PRICE1 = *Decimal::Parse("12.3456");
    r.RANGE2 = "11-50";
    r.RANGE3 = "51+";
    r.PRICE3 = *Decimal::Parse("9.8765");
  });
  for (const char* code : {"A-3", "Z-1", "Z-2", "A-9"}) {
    add(PRODUCT::file, [&](PRD::Record& r) {
      r.MANUFAC = code[0] == 'Z' ? "ZETA FARMS" : "ALPHA FOODS";
      r.PROD_CODE = code;
      r.RANGE1 = "1-10";
    });
  }
  for (const char* bid : {"S1", "S2", "BIG"}) add_bid({bid, "CITY SCHOOLS", 0, 0});

  struct Offer {
    const char* bid;
    const char* line;
    const char* brand;
    const char* code;
    const char* allow;
    const char* unit;
    const char* net;
    int32_t guaranteed = 0;  // PRO:TERMOFGUAN
    const char* guarantee = "";
  };
  const int32_t sep15 = make_date(9, 15, 2024), oct31 = make_date(10, 31, 2024);
  const Offer offers[] = {
      {"S1", "2", "ZETA FARMS", "Z-2", "1.25", "CS", "BB", oct31, "Second line's terms"},
      {"S1", "1", "ZETA FARMS", "Z-1", "0.50", "", "OI", 0, "While supplies last"},
      {"S1", "3", "ALPHA FOODS", "A-3", "2.00", "CS", "P"},
      {"S1", "1", "ALPHA FOODS", "A-1", "", "CS", "OI", sep15, "Firm price"},
      {"S1", "4", "MIKE MEATS", "M-4", "", "", ""},
      {"S2", "1", "ALPHA FOODS", "A-9", "", "", ""},
  };
  for (const Offer& o : offers) {
    add_product(o.bid, o.line, o.brand, o.code, [&](PRO::Record& r) {
      r.DESCRIP = std::string("Desc ") + o.code;
      r.PACK = "6/#10";
      r.QUAN = 850;
      r.UNIT = "CS";
      r.FPRICE = "39.10";
      r.FUNIT = "CS";
      r.ALLOW = o.allow;
      r.ALLOWUM = o.unit;
      r.NET = o.net;
      r.TERMOFGUAN = o.guaranteed;
      r.GUANT = o.guarantee;
    });
  }
  add_quote("S1", "1", "NORTH DIST");
  add_quote("S1", "1", "EAST DIST");
  add_quote("S1", "2", "NORTH DIST");
  add_quote("S1", "3", "WEST DIST");
  add_quote("S2", "1", "SOUTH DIST");
  if (!big) return;
  for (int i = 1; i <= 50; ++i) {
    char line[4];
    std::snprintf(line, sizeof line, "L%02d", i);
    const bool zeta = i > 45;
    add_product("BIG", line, zeta ? "ZETA FARMS" : "ALPHA FOODS", zeta ? "Z-1" : "A-1",
                [&](PRO::Record& r) {
                  r.DESCRIP = std::string("Item ") + line;
                  r.QUAN = 850;
                });
  }
}

}  // namespace tdx::reports::testing
