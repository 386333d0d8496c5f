/*
 * Builds two pieces of a bid line for the price sheets. The first is a DISTBID key-range scan that
 * tells whether the distributor quoted the line. The second turns the specification line's
 * requirement flags into one text of marker phrases.
 */
#include "reports/bids/line_pieces.h"

#include "core/files.h"
#include "files/keyed_read.h"

namespace tdx::reports {

bool distributor_quoted(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor) {
  BDI::Record& bdi = DISTBID::rec();
  DISTBID::file.clear();
  bdi.BID_ID = bid.raw();
  bdi.LINE_NUM = line.raw();
  // The two components hold the scan to the bid and line loaded into the cleared buffer above, and
  // the first match ends it.
  for (KeyRange quotes(DISTBID::file, BDI::BY_ID_LINE, 2); quotes.next();)
    if (bdi.DISTRIBUTOR == distributor) return true;
  return false;
}

std::string requirement_messages(const SPE::Record& spe) {
  std::string text;
  if (spe.CN_LABEL == "Y") text += " *** CN Label Required ***";
  if (spe.SPEC_SHEET == "Y") text += " *** Specification Sheet Required ***";
  if (spe.USDA == "Y") text += " *** USDA ***";
  // Example: a GRADE of "A" followed by blanks adds " *** Grade A ***". A line with no flag set
  // yields an empty string.
  if (!spe.GRADE.blank()) text += " *** Grade " + std::string(spe.GRADE.clipped()) + " ***";
  return text;
}

}  // namespace tdx::reports
