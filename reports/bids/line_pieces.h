// Pieces of a bid line that the price sheets print the same way.
//
//   distributor_quoted   whether the distributor quoted the line (a DISTBID record of the bid
//                        and line names it); DISTBID must be open.
//   requirement_messages the specification line's requirements as one text: " *** CN Label
//                        Required ***", " *** Specification Sheet Required ***", " *** USDA ***"
//                        and " *** Grade G ***", in that order, each only when it applies.
#pragma once

#include <string>

#include "data/bids.h"
#include "runtime/text/str.h"

namespace tdx::reports {

bool distributor_quoted(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor);
std::string requirement_messages(const SPE::Record& spe);

}  // namespace tdx::reports
