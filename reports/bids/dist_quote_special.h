// The distributor price quote in special format: the "Bid Pricing" form the broker sends to a
// brand for one bid, one form per brand offering products on the bid (or for the one brand
// chosen): heading, a ruled grid of the brand's lines with their bracket prices, then the
// distributors quoted on those lines.
//
// DISTQUOTERPTSPECIALMNU (dist_quote_special_window.cpp) is the exported option window
// "Distributor Quote Report (Special Format)"; it fills the selection globals and the remarks,
// lets FAXREPORT choose the output and calls RunDistQuoteSpecial():
//
//   selections   Glo:BID_ID (required), Glo:Manufac (blank: every brand of the bid),
//                BeginDate2 ("Date to MF"), EndDate2 ("Need By"), the remarks
//                (SpecDistrQuoteRemarks());
//   output       always the page queue, page x of y filled on every page before it is
//                previewed, printed, faxed or made into a PDF; preview, print, fax, PDF and
//                e-mail as FAXREPORT left the output globals (reports/framework/routing.h);
//   settings     the display strings come from "CPCSRPTS.INI"; the window reads the remarks
//                from ".\TENDIX.INI" [SpecDistrQuote] SpecialRmks (default "NONE") and never
//                writes them back;
//   outcome      GlobalResponse 1 when the run completed (or was printed from the preview),
//                2 when cancelled or empty. While it runs Glo:Manufac holds the brand of the
//                form being printed; the value the user entered is back when it returns,
//                however the run ended.
//
// The brand filter tests the brand as the user entered it (a copy taken when the run starts),
// never Glo:Manufac itself, which moves from brand to brand while the run reads.
//
// Runs on the windows' thread, one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/str.h"

namespace tdx::reports {

// The view's filter text: the bid, and the brand when one was entered (the name
// kSelectedBrandName, which the run binds to its copy of the brand entered).
inline constexpr const char* kSelectedBrandName = "LOC:SELECTEDBRAND";
inline constexpr const char* kDistQuoteSpecialFilter =
    "PRO:BID_ID=GLO:BID_ID AND (LOC:SELECTEDBRAND='' OR (LOC:SELECTEDBRAND<>'' AND "
    "PRO:MANUFAC=LOC:SELECTEDBRAND))";

// Where the remarks are kept between runs, and what the window shows without the key.
inline constexpr const char* kSpecialRemarksSection = "SpecDistrQuote";
inline constexpr const char* kSpecialRemarksKey = "SpecialRmks";
inline constexpr const char* kSpecialRemarksDefault = "NONE";
// The display strings of this report are read from here, not from ".\TENDIX.INI".
inline constexpr const char* kSpecialDisplayStringsFile = "CPCSRPTS.INI";

// GLO:SPECDISTRQUOTERMKS: the remarks printed on the form (299 characters), module state.
CStr<300>& SpecDistrQuoteRemarks();

// The brand's special notes: the first 240 characters of its comments in four pieces of 60,
// each clipped, joined with two blanks before every later piece that is not blank; blank when
// those 240 characters are.
std::string SpecialNotes(const std::string& comments);

// The report procedure. Returns GlobalResponse.
int32_t RunDistQuoteSpecial();

}  // namespace tdx::reports
