// A small bid for the price authorization tests, written straight into the data files of the
// test's folder (the helpers of distquote_fixture.h).
//
// Bid P1 (agency COUNTY SCHOOLS, sales representative SAM SELLER, palletized) offers:
//   line 1 (CN label; history Q0/1)  ALPHA FOODS A-1 with a UPC code, award number AW-1,
//          extension pricing, comment fields; quoted by VALLEY DIST, then METRO DIST
//   line 2 (approved brands)         ALPHA FOODS A-2, a comment field; quoted by METRO DIST
//   line 3                           BRAVO BRANDS B-1, extension pricing without an award
//          number; quoted by nobody
// MFRDIST gives ALPHA FOODS' id "M-77" for METRO DIST; VALLEY DIST has none. IDLE DIST is a
// distributor that quoted nothing on P1. The previous bid Q0's line 1 was won by the competitor
// ACME COMP, with notes. ALPHA FOODS has an address, a first contact, a broker number and
// comments; BRAVO BRANDS an address and a contact, no comments.
#pragma once

#include <string>

#include "tests/reports/bids/distquote_fixture.h"

namespace tdx::reports::testing {

inline void add_quote(const char* bid, const char* line, const char* dist) {
  BDI::Record& r = DISTBID::rec();
  r.BID_ID = bid;
  r.LINE_NUM = line;
  r.BID_LINE = std::string(Str<24>(bid).raw()) + line;
  r.DISTRIBUTOR = dist;
  add(DISTBID::file);
}

inline void add_spec(const char* bid, const char* line, const char* spec, int32_t alt_seq) {
  SPECSBID::rec().BID_ID = bid;
  SPECSBID::rec().LINE_NUM = line;
  SPECSBID::rec().PRODUCT_SPEC = spec;
  SPECSBID::rec().ALT_SEQ = alt_seq;
}

inline void add_brand(const char* name, const char* address, const char* city, const char* contact,
                      const char* comments) {
  MAN::Record& m = MANUF::rec();
  m.MANUF_NAME = name;
  m.ADDRESS = address;
  m.CITY = city;
  m.STATE = "NC";
  m.ZIP = "28601";
  m.CONTACT1 = contact;
  m.TERMS = "Net 30";
  m.BROKERNO = "BR-9";
  MANUF::file.memo(MAN::COMMENTS_MEMO) = comments;
  add(MANUF::file);
}

// Writes the data set; `company` false leaves COMPANY empty.
inline void write_price_auth_fixture(bool company = true) {
  fresh(COMPANY::file);
  if (company) {
    COMPANY::rec().COMPANY = "BROKER AND SONS";
    COMPANY::rec().CITY = "Charlotte";
    COMPANY::rec().STATE = "NC";
    COMPANY::rec().ZIP = "28202";
    add(COMPANY::file);
  }
  COMPANY::file.close();

  fresh(AGENCY::file);
  AGENCY::rec().AGENCY_NAME = "COUNTY SCHOOLS";
  AGENCY::rec().CITY = "Lincolnton";
  add(AGENCY::file);
  AGENCY::file.close();

  fresh(SALESREP::file);
  SAL::Record& rep = SALESREP::rec();
  rep.SALES_REP = "SAM SELLER";
  rep.ADDRESS = "5 Rep Road";
  rep.CITY = "Gastonia";
  rep.STATE = "NC";
  rep.ZIP = "28052";
  rep.CONTACT = "Sam Desk";
  add(SALESREP::file);
  SALESREP::file.close();

  fresh(MANUF::file);
  add_brand("BRAVO BRANDS", "20 Bravo Blvd", "Boone", "Bo Bravo", "");
  add_brand("ALPHA FOODS", "10 Alpha Way", "Hickory", "Al Alpha", "Alpha ships weekly.");
  MANUF::file.close();

  fresh(DISTRI::file);
  for (const char* d : {"METRO DIST", "VALLEY DIST", "IDLE DIST"}) {
    DISTRI::rec().DISTRI_NAME = d;
    add(DISTRI::file);
  }
  DISTRI::file.close();

  fresh(MFRDIST::file);
  MFRDIST::rec().MANUF_NAME = "ALPHA FOODS";
  MFRDIST::rec().DISTRI_NAME = "METRO DIST";
  MFRDIST::rec().MFR_DIST_ID = "M-77";
  add(MFRDIST::file);
  MFRDIST::file.close();

  fresh(PRODUCT::file);
  for (const char* code : {"A-1", "A-2", "B-1"}) {
    PRODUCT::rec().MANUFAC = code[0] == 'A' ? "ALPHA FOODS" : "BRAVO BRANDS";
    PRODUCT::rec().PROD_CODE = code;
    PRODUCT::rec().DISCONTINUED = "N";
    if (std::string(code) == "A-1") PRODUCT::rec().UPC_CODE = "012345678905";
    add(PRODUCT::file);
  }
  PRODUCT::file.close();

  fresh(HEADBID::file);
  for (const char* bid : {"Q0", "P1"}) {
    HEADBID::rec().BID_ID = bid;
    HEADBID::rec().BID_AGENCY = "COUNTY SCHOOLS";
    HEADBID::rec().SALES_REP = "SAM SELLER";
    HEADBID::rec().PALLETIZE = "Y";
    HEADBID::rec().MINIOR_BID = "N";
    add(HEADBID::file);
  }
  HEADBID::file.close();

  fresh(SPECSBID::file);
  add_spec("P1", "1", "Beef patty", 10);
  SPECSBID::rec().CN_LABEL = "Y";
  SPECSBID::rec().HIST_BID_ID = "Q0";
  SPECSBID::rec().HIST_LINE_NUM = "1";
  add(SPECSBID::file);
  add_spec("P1", "2", "Fish portion", 20);
  SPECSBID::rec().APPROVED_BRANDS = "ALPHA or equal";
  add(SPECSBID::file);
  add_spec("P1", "3", "Milk carton", 30);
  add(SPECSBID::file);
  add_spec("Q0", "1", "Last year", 10);
  add(SPECSBID::file);
  SPECSBID::file.close();

  fresh(PRODBID::file);
  add_offer({1, "P1", "1", "ALPHA FOODS", "A-1", "P", "CS", false, true});
  PRODBID::rec().MFRAWARD = "AW-1";
  PRODBID::rec().COMMENTS = "Price firm.";
  add(PRODBID::file);
  add_offer({2, "P1", "2", "ALPHA FOODS", "A-2"});
  PRODBID::rec().COMMENTS = "Samples due.";
  add(PRODBID::file);
  add_offer({3, "P1", "3", "BRAVO BRANDS", "B-1", "P", "CS", false, true});
  add(PRODBID::file);
  add_offer({4, "Q0", "1", "ALPHA FOODS", "A-9"});
  PRODBID::rec().QUAN = 555;
  add(PRODBID::file);
  PRODBID::file.close();

  fresh(DISTBID::file);
  add_quote("P1", "1", "VALLEY DIST");
  add_quote("P1", "1", "METRO DIST");
  add_quote("P1", "2", "METRO DIST");
  DISTBID::file.close();

  fresh(COMPBID::file);
  COB::Record& cb = COMPBID::rec();
  cb.BID_ID = "Q0";
  cb.LINE_NUM = "1";
  cb.MANUFAC = "ACME COMP";
  cb.PROD_CODE = "AC-55";
  cb.PRICE = "35.90 CS";
  cb.AWARD_FLAG = "Y";
  COMPBID::file.memo(COB::COMMENTS_MEMO) = "Acme won on price.";
  add(COMPBID::file);
  COMPBID::file.close();

  fresh(StdComm::file);
  StdComm::file.close();
  fresh(PBComm::file);
  PBComm::file.close();
  fresh(MDPRODS::file);
  MDPRODS::file.close();
}

}  // namespace tdx::reports::testing
