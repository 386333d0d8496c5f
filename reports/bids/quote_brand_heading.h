// The brand heading of a quote: the letter-style block that opens each brand of a bid (the
// distributor quote, the price authorization, the blanket bid, the special distributor quote),
// and the brand break that decides when one is due.
//
//   BrandBreak brands_;
//   if (brands_.due(pro.MANUFAC)) {                          // first line or another brand
//     if (brands_.started()) close_brand(rpt);                 // the report's own brand end
//     locate_bid_agency(HEADBID::rec());                       // AGENCY's buffer
//     AGECSZ = agency_city_line(AGENCY::rec());
//     COMMENTS1 = bid_notes_line(HEADBID::file.memo(HEA::NOTES_MEMO));
//     ... brand_comment_lines(MANUF::file.memo(MAN::COMMENTS_MEMO)) ...
//     place_brand_heading(rpt, "?HEADERGROUP", "?MFRHDR", -250);
//     rpt.print("?MFRHDR"); brands_.start(pro.MANUFAC);
//   }
//
// REQUIRES: AGENCY open for locate_bid_agency(). Windows' thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/bids.h"
#include "data/reference.h"
#include "runtime/base/status.h"
#include "runtime/report/engine.h"
#include "runtime/text/str.h"

namespace tdx::reports {

// The brand of the heading printed last, and whether one was printed in this run.
class BrandBreak {
 public:
  // True when a heading is due for a line of `brand`: none printed yet, or another brand.
  bool due(const Str<36>& brand) const { return !started_ || !(brand == last_); }
  // A heading of `brand` was printed.
  void start(const Str<36>& brand) {
    last_ = brand.raw();
    started_ = true;
  }
  bool started() const { return started_; }
  const Str<36>& last() const { return last_; }

 private:
  Str<36> last_;
  bool started_ = false;
};

// The bid's agency into AGENCY's buffer: the first record at or after HEA:BID_AGENCY by
// AGE:BY_AGENCY, when its first 30 characters are those of the bid's agency; otherwise the
// buffer is cleared (the agency prints blank). True when found.
bool locate_bid_agency(const HEA::Record& bid);

// CLIP(AGE:CITY) & ", " & AGE:STATE & " " & AGE:ZIP (AGECSZ).
std::string agency_city_line(const AGE::Record& agency);

// The bid's notes on one line: CLIP(characters 1-60) & " " & characters 61-120 (COMMENTS1).
std::string bid_notes_line(const std::string& notes);

// True when characters 1-240 of the brand's comments are not blank.
bool brand_comments_given(const std::string& comments);
// Characters 1-60, 61-120, 121-180 and 181-240 of the brand's comments, each blank-padded to 60.
std::array<std::string, 4> brand_comment_lines(const std::string& comments);

// Places the heading band `band` before it prints: hides the page header's group `group` (the
// heading shows the bid itself) and moves the band up by `raise` (thousandths, negative) into
// the group's room when the heading begins a page, so every page's letterhead sits at the same
// place. A heading in mid-page stays where the previous line ended: moved up there it would print
// over that line. When it begins a page the page is ended first, so the raised band cannot fit
// again over the previous line's end. The caller prints the band next.
Status place_brand_heading(report::Report& rpt, std::string_view group, std::string_view band,
                           int raise);

}  // namespace tdx::reports
