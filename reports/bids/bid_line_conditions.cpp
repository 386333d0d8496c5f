// The product-line conditions of the bid listings (bid_line_conditions.h).
#include "reports/bids/bid_line_conditions.h"

#include "core/files.h"
#include "core/globals.h"
#include "files/keyed_read.h"

namespace tdx::reports::bids {

// "NET" in Glo:BidPrice also accepts a line holding "P"; any other selection needs the same text,
// so "BB" accepts only "BB".
bool net_matches(const Str<3>& net) {
  return net == Glo::BidPrice || (Glo::BidPrice == "NET" && net == "P");
}

bool first_competitor_is(const PRO::Record& line) {
  COMPBID::file.clear();
  COMPBID::rec().BID_ID = line.BID_ID;
  COMPBID::rec().LINE_NUM = line.LINE_NUM;
  (void)get_or_clear(COMPBID::file, COB::BY_ID_LINE);  // none: blank
  // A missing competitor bid reads as blank, so a line with none never matches a given
  // Glo:Competitor.
  return COMPBID::rec().MANUFAC == Glo::Competitor;
}

bool any_competitor_is(const PRO::Record& line) {
  COMPBID::file.clear();
  COMPBID::rec().BID_LINE = line.BID_LINE;
  // The range covers the first key component, the line's BID_LINE, and returns at the first bid
  // naming the competitor.
  for (KeyRange bids(COMPBID::file, COB::BY_BID_LINE, 1); bids.next();)
    if (COMPBID::rec().MANUFAC == Glo::Competitor) return true;
  return false;
}

bool competitor_won(const PRO::Record& line) {
  COMPBID::file.clear();
  COMPBID::rec().BID_ID = line.BID_ID;
  COMPBID::rec().LINE_NUM = line.LINE_NUM;
  for (KeyRange bids(COMPBID::file, COB::BY_ID_LINE, 2); bids.next();) {
    // The range spans bid id and line number, and comparing BID_LINE as well ends the scan at the
    // first record of another line.
    if (!(COMPBID::rec().BID_LINE == line.BID_LINE)) break;
    if (COMPBID::rec().AWARD_FLAG == "Y") return true;
  }
  return false;
}

bool brand_type_size_meets(const PRO::Record& line) {
  MANUF::file.clear();
  MANUF::rec().MANUF_NAME = line.MANUFAC.raw();
  // A brand not on file fails whatever GLO:TypeSize holds.
  return get_by_key(MANUF::file, MAN::BY_MANUF) && MANUF::rec().TYPE_SIZE == GLO::TypeSize;
}

void quotes_meet(const PRO::Record& line, bool& distributor, bool& dist_type_size,
                 bool awarded_only) {
  DISTBID::file.clear();
  DISTBID::rec().BID_LINE = line.BID_LINE;
  for (KeyRange quotes(DISTBID::file, BDI::BY_BID_LINE, 1); quotes.next();) {
    const BDI::Record& quote = DISTBID::rec();
    if (!Glo::Distributor.blank() && quote.DISTRIBUTOR == Glo::Distributor &&
        (!awarded_only || quote.AWARD_FLAG == "Y"))
      distributor = true;
    if (!Glo::DistTypeSize.blank()) {
      DISTRI::file.clear();
      DISTRI::rec().DISTRI_NAME = quote.DISTRIBUTOR.raw();
      (void)get_or_clear(DISTRI::file, DIS::BY_DISTRI);  // not on file: blank
      if (DISTRI::rec().TYPE_SIZE == Glo::DistTypeSize) dist_type_size = true;
    }
  }
}

bool line_meets_options(const PRO::Record& line) {
  // The brand type/size and competitor tests run first and can end the test without reading any
  // quotes.
  if (!GLO::TypeSize.blank() && !brand_type_size_meets(line)) return false;
  if (!Glo::Competitor.blank() && !first_competitor_is(line)) return false;
  const bool distributor = !Glo::Distributor.blank(), dist_type_size = !Glo::DistTypeSize.blank();
  if (!distributor && !dist_type_size) return true;
  // A selection not given starts as met, so quotes_meet only has to raise the given ones; with
  // only Glo:Distributor given, the result rests on some quote naming it.
  bool distributor_met = !distributor, dist_type_size_met = !dist_type_size;
  quotes_meet(line, distributor_met, dist_type_size_met);
  return distributor_met && dist_type_size_met;
}

}  // namespace tdx::reports::bids
