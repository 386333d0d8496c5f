/*
 * Answers whether a distributor quoted a bid line, or any line of a bid. Both checks clear the
 * DISTBID buffer so the key components they do not set start blank, load the bid (and line), and
 * then share one scan that returns true at the first record in the key range that names the
 * distributor.
 */
#include "reports/bids/distributor_lines.h"

#include "core/files.h"
#include "files/keyed_read.h"

namespace tdx::reports {

namespace {

// Walks the DISTBID records whose first `components` BY_ID_LINE components match the buffer.
bool names_distributor(int components, const Str<36>& distributor) {
  const BDI::Record& bdi = DISTBID::rec();
  // Each next() refills the record that bdi refers to. With 1 component the range spans every line
  // of the bid, and with 2 it spans only the given line.
  for (KeyRange quotes(DISTBID::file, BDI::BY_ID_LINE, components); quotes.next();)
    if (bdi.DISTRIBUTOR == distributor) return true;
  return false;
}

}  // namespace

bool distributor_quoted(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor) {
  DISTBID::file.clear();
  DISTBID::rec().BID_ID = bid.raw();
  DISTBID::rec().LINE_NUM = line.raw();
  return names_distributor(2, distributor);
}

bool distributor_quoted_bid(const Str<24>& bid, const Str<36>& distributor) {
  DISTBID::file.clear();
  DISTBID::rec().BID_ID = bid.raw();
  return names_distributor(1, distributor);
}

}  // namespace tdx::reports
