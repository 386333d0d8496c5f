// The checks of the reports addressed to one distributor: whether the distributor quoted the
// line, or any line of the bid (a DISTBID record of the bid, and line, names it).
// REQUIRES DISTBID open.
#pragma once

#include "data/bids.h"
#include "runtime/text/str.h"

namespace tdx::reports {

bool distributor_quoted(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor);
bool distributor_quoted_bid(const Str<24>& bid, const Str<36>& distributor);

}  // namespace tdx::reports
