// The product-line conditions of the listings over many bids (bid listing, bid summary, bid
// detail listing): what a bid's product line is tested against when the option window names a
// brand type/size, a competitor, a distributor, a distributor type/size or a bid price type.
//
//   net_matches(net)          the line's bid price type PRO:NET against Glo:BidPrice. The
//                             windows offer "NET", "BB" and "OI", but a net-priced line holds
//                             "P" ("NET BB OI" on the pages), so "NET" selects those lines too;
//                             any other value is compared as it is.
//   first_competitor_is(line) the line's first competitor bid (COB:BY_ID_LINE, in key order; none
//                             counts as blank) names Glo:Competitor in COB:MANUFAC.
//   any_competitor_is(line)   some competitor bid of the line (COB:BY_BID_LINE) names
//                             Glo:Competitor in COB:MANUFAC.
//   competitor_won(line)      some competitor bid of the line (COB:BY_ID_LINE from bid and line,
//                             while COB:BID_LINE is the line's) is awarded (COB:AWARD_FLAG "Y").
//   brand_type_size_meets(line) the line's brand is on file (MAN:BY_MANUF) with MAN:TYPE_SIZE
//                             equal to GLO:TypeSize.
//   quotes_meet(line, ...)    the line's distributor quotes (DISTBID by BDI:BY_BID_LINE): marks
//                             `distributor` when one names Glo:Distributor (and, with
//                             `awarded_only`, is awarded: BDI:AWARD_FLAG "Y"), `dist_type_size`
//                             when one names a distributor whose DIS:TYPE_SIZE is
//                             Glo:DistTypeSize (a distributor not on file counts as blank).
//                             Only the given selections are tested; marks are only ever set.
//   line_meets_options(line)  one line against the brand type/size (GLO:TypeSize: the line's
//                             brand must be on file with that MAN:TYPE_SIZE), the competitor,
//                             the distributor and the distributor type/size, each when given.
//
// Comparisons are whole-field, case-sensitive, trailing blanks ignored. The reads go through
// files/keyed_read.h (a read error is reported there and reads as no record).
// REQUIRES: the files a function reads open (MANUF, COMPBID, DISTBID, DISTRI). Windows' thread
// only.
#pragma once

#include "data/bids.h"
#include "runtime/text/str.h"

namespace tdx::reports::bids {

bool net_matches(const Str<3>& net);
bool first_competitor_is(const PRO::Record& line);
bool any_competitor_is(const PRO::Record& line);
bool competitor_won(const PRO::Record& line);
bool brand_type_size_meets(const PRO::Record& line);
void quotes_meet(const PRO::Record& line, bool& distributor, bool& dist_type_size,
                 bool awarded_only = false);
bool line_meets_options(const PRO::Record& line);

}  // namespace tdx::reports::bids
