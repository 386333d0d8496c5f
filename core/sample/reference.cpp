// Sample reference files: agencies with their distributors, sales representatives and regions,
// competitors, bid types, standard comments, the company record and the two letters.
#include "data/reference.h"

#include <cstdio>

#include "core/sample/world.h"
#include "data/letters.h"

namespace tdx::core::sample {
namespace {

// Per-agency details for the first agencies of the world, taken by position. An empty ship_address
// means no shipping block, and the shipping city, state and zip are then left blank too.
struct AgencyRow {
  const char* address;
  const char* city;
  const char* state;
  const char* zip;
  const char* ship_address;
  int area;
  const char* type_size;
  const char* contact;
  const char* title;
  const char* comments;
};

// The first three agencies, by index. Every later agency takes one fixed generic row built inside
// write_reference.
const AgencyRow kAgencies[] = {
    {"400 School House Rd", "Lincolnton", "NC", "28092", "Central Warehouse, 12 Depot St", 704,
     "SC", "Ruth Ellison", "Food Service Director",
     "Bids must be delivered sealed; faxed bids are not accepted. Samples due at opening."},
    {"6900 Capitol Sq", "Richmond", "VA", "23219", "Receiving Dock B, 1 Supply Way", 804, "ST",
     "Howard Grimes", "Procurement Officer", ""},
    {"250 River Rd", "Riverside", "MD", "21601", "", 410, "HO", "Dr. Amy Stone",
     "Nutrition Services", "Non-profit hospital district; tax exempt certificate on file."},
};

// An agency only the directories show (on no bid): no city, comments of the memo's full 240
// characters, two distributors.
const AgencyRow kDirectoryOnlyAgency = {
    "30 Courthouse Sq",
    "",
    "PA",
    "17331",
    "Central Kitchen, 4 Mill St",
    717,
    "SR",
    "Joan Whitaker",
    "Nutrition Program Manager",
    "Home-delivered and congregate meals in three counties. Bids are opened in public each May; "
    "late bids are returned unopened. Entrees must meet the sodium limits of the aging office. "
    "Deliveries to the central kitchen, Monday to Thursday only."};
const char* const kDirectoryOnlyAgencyName = "Tri-County Senior Meals";

// Cycled by index, so when there are more standard comments than entries, the texts repeat under
// new IDs.
const char* kStdComments[] = {
    "Price includes delivery to each school site.",
    "Product is CN labeled; CN statement enclosed.",
    "Specification sheet attached.",
    "Allowance paid on case volume reported by distributor.",
    "Substitute pack size available on request.",
    "Price firm through the guarantee date shown.",
};

// The description of bid type i is entry i mod 4.
const char* kBidTypeNames[] = {"Annual contract", "Semi-annual contract", "Quarterly bid",
                               "Spot purchase"};

// Memo text with CRLF line ends and a blank line between paragraphs, stored as the first agency's
// award letter.
const char* kAwardLetter =
    "We are pleased to confirm the products awarded to our brands on the bid referenced "
    "above. Please find the award details enclosed for your records.\r\n\r\n"
    "Our distributors have been informed of the award and will contact your receiving "
    "department to schedule the first deliveries. Product specification sheets and CN "
    "labels are available on request.\r\n\r\n"
    "Thank you for the opportunity to serve your program. Should you have any questions about "
    "the awarded items, pricing or delivery, please call our office.\r\n\r\n"
    "Sincerely,\r\n\r\nDana Whitfield\r\nHarbor Point Food Brokers";

// Same CRLF layout, stored as the third agency's letter for extended descriptions.
const char* kExtLetter =
    "As requested, here are the complete descriptions of the products we discussed for your "
    "upcoming menu cycle. Each description gives the pack, the preparation and the nutrition "
    "contribution of the item.\r\n\r\n"
    "Samples can be arranged through our office.\r\n\r\nSincerely,\r\n\r\nDana Whitfield";

}  // namespace

// Writes the company record, regions, sales reps, competitors, bid type codes, standard comments,
// agencies, the award letter and the extended-description letter, stopping at the first failure.
// The world needs at least three agencies and four distributors because of fixed indexes below.
// Reps are assigned regions by taking the rep index mod the region count, so the region list must
// not be empty when there are reps.
Status write_reference(const std::string& dir, const World& w, std::ostream& progress) {
  // Exactly one company record; its fixed comments fill COMMENT1 to COMMENT7.
  TDX_SAMPLE_TRY((write_file<COM::Record>(dir, COM::Decl(), progress, [&](auto& out) {
    out.clear();
    auto& r = out.rec();
    r.COMPANY = "Harbor Point Food Brokers";
    r.ADDRESS = "1200 Harbor Point Blvd, Suite 300";
    r.CITY = "Baltimore";
    r.STATE = "MD";
    r.ZIP = "21230";
    r.PHONE = "(410)555-0100";
    r.FAX = "(410)555-0101";
    r.CONTACT = "Dana Whitfield";
    r.COMMENT1 = "Prices are F.O.B. shipping point or delivered as stated.";
    r.COMMENT2 = "Allowances are subject to brand approval.";
    r.COMMENT3 = "Quotations are valid through the guarantee dates shown.";
    r.COMMENT4 = "Catch-weight items are billed on actual weight.";
    r.COMMENT5 = "Minimum drop shipment quantities apply.";
    r.COMMENT6 = "All orders are subject to product availability.";
    r.COMMENT7 = "Thank you for the opportunity to quote.";
    return out.add();
  })));

  TDX_SAMPLE_TRY((write_file<REG::Record>(dir, REG::Decl(), progress, [&](auto& out) {
    for (const auto& name : w.regions) {
      out.clear();
      out.rec().REGION = name;
      // The memo is "Region " plus the name, so a region named North gets "Region North.".
      out.memo(REG::COMMENTS_MEMO) = "Region " + name + ".";
      TDX_SAMPLE_TRY(out.add());
    }
    return Status();
  })));

  TDX_SAMPLE_TRY((write_file<SAL::Record>(dir, SAL::Decl(), progress, [&](auto& out) {
    for (size_t i = 0; i < w.reps.size(); ++i) {
      out.clear();
      auto& r = out.rec();
      // Rep i takes region i mod the region count, so with three regions rep 4 goes to the second
      // region.
      r.REGION = w.regions[i % w.regions.size()];
      r.SALES_REP = w.reps[i];
      // Street number 10+i and phone suffix 110+i vary by rep. E-mail numbering is 1-based, so rep
      // 0 is rep1@.
      r.ADDRESS = std::to_string(10 + i) + " Harbor Point Blvd";
      r.CITY = "Baltimore";
      r.STATE = "MD";
      r.ZIP = "21230";
      r.PHONE = phone(410, 555, 110 + static_cast<int>(i));
      r.FAX = "(410)555-0101";
      r.EMAIL = "rep" + std::to_string(i + 1) + "@harborpoint.example";
      r.CONTACT = w.reps[i];
      TDX_SAMPLE_TRY(out.add());
    }
    return Status();
  })));

  TDX_SAMPLE_TRY((write_file<CMP::Record>(dir, CMP::Decl(), progress, [&](auto& out) {
    for (const auto& name : w.competitors) {
      out.clear();
      out.rec().NAME = name;
      out.memo(CMP::COMMENTS_MEMO) = "Competes on price in K-12 and corrections bids.";
      TDX_SAMPLE_TRY(out.add());
    }
    return Status();
  })));

  TDX_SAMPLE_TRY((write_file<COD::Record>(dir, COD::Decl(), progress, [&](auto& out) {
    for (size_t i = 0; i < w.bid_types.size(); ++i) {
      out.clear();
      // Every bid type shares code type BIDT, the type BROWSEBIDTYPECODES lists when the buffer's
      // ID is blank.
      out.rec().ID = "BIDT";
      out.rec().VALUE = w.bid_types[i];
      out.rec().DESCRIPTION = kBidTypeNames[i % std::size(kBidTypeNames)];
      TDX_SAMPLE_TRY(out.add());
    }
    return Status();
  })));

  TDX_SAMPLE_TRY((write_file<STC::Record>(dir, STC::Decl(), progress, [&](auto& out) {
    for (int i = 0; i < w.std_comments; ++i) {
      out.clear();
      // IDs run from 1 to std_comments. With zero or a negative count, no row is written and the
      // file is still created by write_file.
      out.rec().ID = i + 1;
      out.rec().COMMENTS = kStdComments[i % std::size(kStdComments)];
      TDX_SAMPLE_TRY(out.add());
    }
    return Status();
  })));

  TDX_SAMPLE_TRY((write_file<AGE::Record>(dir, AGE::Decl(), progress, [&](auto& out) {
    for (size_t i = 0; i < w.agencies.size(); ++i) {
      const Agency& a = w.agencies[i];
      // Agencies past the third all share one generic row; only their name, phones, size code,
      // distributors and e-mail differ.
      AgencyRow row = i < std::size(kAgencies) ? kAgencies[i] : AgencyRow{"1 Government Plaza",
                                                                          "Springfield",
                                                                          "IL",
                                                                          "62701",
                                                                          "Warehouse, 5 Supply Rd",
                                                                          217,
                                                                          "SC",
                                                                          "Purchasing Agent",
                                                                          "Buyer",
                                                                          ""};
      out.clear();
      auto& r = out.rec();
      r.AGENCY_NAME = a.name;
      r.ADDRESS = row.address;
      r.CITY = row.city;
      r.STATE = row.state;
      r.ZIP = row.zip;
      r.SADDRESS = row.ship_address;
      // The shipping city, state and zip copy the main ones only when a ship address exists. The
      // third listed agency has none, so its shipping block stays empty.
      r.SCITY = *row.ship_address ? row.city : "";
      r.SSTATE = *row.ship_address ? row.state : "";
      r.SZIP = *row.ship_address ? row.zip : "";
      // Fax, main and contact phones end in 2900, 2000 and 2100 plus the index mod 1000, so agency
      // 1 gets 2901, 2001 and 2101.
      r.FAX_PHONE = phone(row.area, 555, 2900 + static_cast<int>(i % 1000));
      r.CORP_PHONE = phone(row.area, 555, 2000 + static_cast<int>(i % 1000));
      // Listed agencies keep their own size code. Generated ones take SC, CO or HO by index mod 3,
      // so agency 4 gets CO.
      r.TYPE_SIZE = i < std::size(kAgencies) ? row.type_size
                                             : (i % 3 == 0 ? "SC" : (i % 3 == 1 ? "CO" : "HO"));
      r.CONTACT1 = row.contact;
      r.TITLE1 = row.title;
      r.PHONE1 = phone(row.area, 555, 2100 + static_cast<int>(i % 1000));
      // Only the first agency gets a second contact.
      if (i == 0) {
        r.CONTACT2 = "Carl Jennings";
        r.TITLE2 = "Warehouse Supervisor";
        r.PHONE2 = phone(row.area, 555, 2200);
      }
      // Only five distributor fields exist, so an agency's distributors past the fifth are not
      // written.
      Str<36>* dist[] = {&r.DIST1, &r.DIST2, &r.DIST3, &r.DIST4, &r.DIST5};
      for (size_t k = 0; k < a.distributors.size() && k < 5; ++k)
        *dist[k] = w.distributors[a.distributors[k]];
      r.EMAIL = "purchasing" + std::to_string(i + 1) + "@agency.example";
      out.memo(AGE::COMMENTS_MEMO) = row.comments;
      TDX_SAMPLE_TRY(out.add());
    }
    // The directory-only agency is written last, with fixed phone suffixes 2990, 2090 and 2190.
    // CITY and SCITY are not set, so both stay as clear() left them. Its two distributors are
    // world distributors 1 and 3.
    const AgencyRow& row = kDirectoryOnlyAgency;
    out.clear();
    auto& r = out.rec();
    r.AGENCY_NAME = kDirectoryOnlyAgencyName;
    r.ADDRESS = row.address;
    r.STATE = row.state;
    r.ZIP = row.zip;
    r.SADDRESS = row.ship_address;
    r.SSTATE = row.state;
    r.SZIP = row.zip;
    r.FAX_PHONE = phone(row.area, 555, 2990);
    r.CORP_PHONE = phone(row.area, 555, 2090);
    r.TYPE_SIZE = row.type_size;
    r.CONTACT1 = row.contact;
    r.TITLE1 = row.title;
    r.PHONE1 = phone(row.area, 555, 2190);
    r.DIST1 = w.distributors[1];
    r.DIST2 = w.distributors[3];
    r.EMAIL = "meals@tricounty.example";
    out.memo(AGE::COMMENTS_MEMO) = row.comments;
    return out.add();
  })));

  // One award letter, for the first agency, under a fixed bid id.
  TDX_SAMPLE_TRY((write_file<AWA::Record>(dir, AWA::Decl(), progress, [&](auto& out) {
    out.clear();
    out.rec().AGENCY = w.agencies[0].name;
    out.rec().BID_ID = "LCPS-2024-009";
    out.memo(AWA::LETTER_MEMO) = kAwardLetter;
    return out.add();
  })));

  // The extended-description letter goes to the third agency. BID_ID is not set, so it stays as
  // clear() left it.
  return write_file<EXT::Record>(dir, EXT::Decl(), progress, [&](auto& out) {
    out.clear();
    out.rec().AGENCY = w.agencies[2].name;
    out.memo(EXT::LETTER_MEMO) = kExtLetter;
    return out.add();
  });
}

}  // namespace tdx::core::sample
