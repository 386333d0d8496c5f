#include "reports/bids/distributor_lines.h"

#include "core/files.h"
#include "files/keyed_read.h"

namespace tdx::reports {

bool distributor_quoted(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor) {
  BDI::Record& bdi = DISTBID::rec();
  DISTBID::file.clear();
  bdi.BID_ID = bid.raw();
  bdi.LINE_NUM = line.raw();
  for (KeyRange quotes(DISTBID::file, BDI::BY_ID_LINE, 2); quotes.next();)
    if (bdi.DISTRIBUTOR == distributor) return true;
  return false;
}

}  // namespace tdx::reports
