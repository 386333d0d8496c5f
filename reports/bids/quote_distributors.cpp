/*
 * Keeps one sorted vector of distributor entries, filled line by line from DISTBID through its
 * shared record buffer. Ids come from MFRDIST in add_line_by_link; contacts come from DISTRI in a
 * separate fill_contacts pass, which the caller runs before listing. add() is the single insertion
 * point, so both add_line functions share its ordering and duplicate handling.
 */
#include "reports/bids/quote_distributors.h"

#include <algorithm>

#include "core/files.h"
#include "files/keyed_read.h"

namespace tdx::reports {

QuotedDistributor& DistributorList::add(std::string_view name) {
  const std::string key(clip(name));
  // The binary search finds where the name belongs. For example, adding "BETA" to ["ACME",
  // "METRO"] inserts it at index 1, keeping the vector sorted.
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const QuotedDistributor& e, const std::string& k) { return e.name < k; });
  // A name already present returns its existing entry, so a distributor quoted on many lines is
  // listed once.
  if (it == entries_.end() || it->name != key)
    it = entries_.insert(it, QuotedDistributor{key, "", ""});
  return *it;
}

void DistributorList::add_line_by_link(const Str<36>& bid_line, const Str<36>& brand) {
  // The MFRDIST reads happen after the range is read: reading another file inside the range is
  // safe, but the names are collected first to keep DISTBID's sequence plain.
  std::vector<std::string> names;
  BDI::Record& bdi = DISTBID::rec();
  DISTBID::file.clear();
  bdi.BID_LINE = bid_line.raw();
  for (KeyRange line(DISTBID::file, BDI::BY_BID_LINE, 1); line.next();) {
    std::string name(bdi.DISTRIBUTOR.clipped());
    // Only adjacent repeats are skipped here; a name that comes back later is still merged by
    // add().
    if (!names.empty() && names.back() == name) continue;
    names.push_back(std::move(name));
  }
  for (const std::string& name : names) {
    QuotedDistributor& entry = add(name);
    MFRDIST::file.clear();
    MFRDIST::rec().MANUF_NAME = brand.raw();
    MFRDIST::rec().DISTRI_NAME = name;
    // When found, the id replaces whatever an earlier line set, so the last line with a record
    // decides the id.
    if (get_by_key(MFRDIST::file, MDX::BY_MANUF_DST))
      entry.id = std::string(MFRDIST::rec().MFR_DIST_ID.clipped());
  }
}

void DistributorList::add_line(const Str<24>& bid, const Str<12>& line) {
  BDI::Record& bdi = DISTBID::rec();
  DISTBID::file.clear();
  bdi.BID_ID = bid.raw();
  bdi.LINE_NUM = line.raw();
  // The raw name is passed; add() clips it, so trailing blanks do not create a second entry.
  for (KeyRange range(DISTBID::file, BDI::BY_ID_LINE, 2); range.next();) add(bdi.DISTRIBUTOR.raw());
}

void DistributorList::fill_contacts() {
  for (QuotedDistributor& e : entries_) {
    DISTRI::file.clear();
    DISTRI::rec().DISTRI_NAME = e.name;
    // A distributor missing from DISTRI keeps its current contact.
    if (get_by_key(DISTRI::file, DIS::BY_DISTRI))
      e.contact = std::string(DISTRI::rec().CONTACT1.clipped());
  }
}

std::string distributor_with_id(const QuotedDistributor& d) {
  return d.id.empty() ? d.name : "(" + d.id + ") " + d.name;
}

}  // namespace tdx::reports
