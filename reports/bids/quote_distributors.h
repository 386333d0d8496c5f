// The distributors of a brand's quoted lines, collected line by line while a brand prints and
// listed at the brand's end: each distributor once, in name order, with what the report shows
// beside it (the brand's id for that distributor, or the distributor's contact).
//
//   DistributorList dists_;
//   dists_.add_line_by_link(pro.BID_LINE, pro.MANUFAC);       // per line (DISTBID, MFRDIST)
//   for (const QuotedDistributor& d : dists_.entries())       // at the brand's end
//     SPECMSG = distributor_with_id(d);                        // "(M-77) METRO DIST"
//   dists_.clear();
//
// REQUIRES: DISTBID open for the add_line functions, MFRDIST for add_line_by_link, DISTRI for
// fill_contacts. Windows' thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/str.h"

namespace tdx::reports {

struct QuotedDistributor {
  std::string name;     // clipped distributor name, the entry's key
  std::string id;       // clipped brand's id for the distributor (MDX:MFR_DIST_ID), or blank
  std::string contact;  // clipped DIS:CONTACT1, or blank
};

class DistributorList {
 public:
  // The entry of `name` (compared clipped, case as given), added blank when new; the list stays
  // in name order.
  QuotedDistributor& add(std::string_view name);

  // The distributors of the line whose DISTBID records carry the link `bid_line`
  // (BDI:BY_BID_LINE), a record naming the same distributor as the one before it passed over.
  // Each one's id is MDX:MFR_DIST_ID of (brand, distributor) by MDX:BY_MANUF_DST; an entry keeps
  // the id it had when there is no such record.
  void add_line_by_link(const Str<36>& bid_line, const Str<36>& brand);

  // The distributors of the line (bid, line) by BDI:BY_ID_LINE; ids and contacts stay blank.
  void add_line(const Str<24>& bid, const Str<12>& line);

  // Each entry's contact from DISTRI (DIS:BY_DISTRI, DIS:CONTACT1) when the distributor exists.
  void fill_contacts();

  const std::vector<QuotedDistributor>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

 private:
  std::vector<QuotedDistributor> entries_;  // sorted by name
};

// "(" & id & ") " & name when the id is given, else the name alone.
std::string distributor_with_id(const QuotedDistributor& d);

}  // namespace tdx::reports
