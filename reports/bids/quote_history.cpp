/*
 * Fills LineHistory's fields by searching PRODBID, DISTBID and COMPBID through their shared record
 * buffers. These are the same buffers the view uses for the quoted line, so print() saves the view
 * position first and restores it before printing. resolve() hands the layout pointers into these
 * fields, so the band shows whatever the last print() stored. The delivered and FOB rows are shown
 * for a single print only and hidden again at the end of every call, whatever happened before.
 */
#include "reports/bids/quote_history.h"

#include <string>

#include "core/files.h"
#include "files/keyed_read.h"
#include "reports/bids/quote_line.h"
#include "reports/framework/named_vars.h"

namespace tdx::reports {

namespace {
// The four controls of the delivered and FOB rows, which are always shown together and hidden
// together.
constexpr const char* kDelFobRows[] = {"?HistDelLabel", "?LOC:HISTDEL", "?HistFobLabel",
                                       "?LOC:HISTFOB"};
}  // namespace

VarRef LineHistory::resolve(std::string_view name) {
  return find_named_var(name, {
                                  {"HST:MANUFAC", text_var(MANUFAC)},
                                  {"HST:PRODCODE", text_var(PRODCODE)},
                                  {"HST:PACK", text_var(PACK)},
                                  {"HST:PRICE", text_var(PRICE)},
                                  {"HST:DISTRIBUTOR", text_var(DISTRIBUTOR)},
                                  {"HST:QTY", VarRef::Long(&QTY)},
                                  {"LOC:HISTDEL", text_var(HISTDEL)},
                                  {"LOC:HISTFOB", text_var(HISTFOB)},
                              });
}

Status LineHistory::print(report::Report& rpt, view::View& view, const HistoryOptions& options) {
  const SPE::Record& spe = SPECSBID::rec();
  PRO::Record& pro = PRODBID::rec();
  const Str<24> hist_bid = spe.HIST_BID_ID.raw();
  const Str<12> hist_line = spe.HIST_LINE_NUM.raw();
  if (hist_bid.blank()) return Status::Ok();  // no previous bid to look at
  // The width is capped at 60, the size of PRICE; for example, price_width 80 keeps only 60
  // characters.
  const size_t width = options.price_width < 60 ? options.price_width : 60;
  const view::ViewPosition pos = view.save_position();
  bool found = false, competitor = false;
  Status s;

  // 1. Our brand.
  PRODCODE = pro.PBCODE.raw();
  PRODBID::file.clear();
  pro.BID_ID = hist_bid.raw();
  // Every line of the previous bid is scanned, not only hist_line, because our award is matched by
  // product code and may sit on another line number.
  for (KeyRange bid(PRODBID::file, PRO::BY_ID_LINE, 1); bid.next();) {
    // The first awarded line with the same code wins; break leaves that record in the buffer for
    // the copies below.
    if (pro.PBCODE == PRODCODE && flag_yes(pro.AWARD_FLAG)) {
      found = true;
      break;
    }
  }
  if (found) {
    MANUFAC = pro.MANUFAC.raw();
    QTY = pro.QUAN;
    PRICE = pro.HIST_PRICE.raw().substr(0, width);
    PACK = pro.PACK.raw().substr(0, 10);
    // DISTRIBUTOR stays blank when no DISTBID record of that line is awarded.
    DISTRIBUTOR = "";
    BDI::Record& bdi = DISTBID::rec();
    DISTBID::file.clear();
    bdi.BID_ID = pro.BID_ID.raw();
    bdi.LINE_NUM = pro.LINE_NUM.raw();
    for (KeyRange line(DISTBID::file, BDI::BY_ID_LINE, 2); line.next();) {
      if (flag_yes(bdi.AWARD_FLAG)) {
        DISTRIBUTOR = bdi.DISTRIBUTOR.raw();
        break;
      }
    }
    if (options.del_fob) {
      HISTDEL = std::string(pro.PRICE.clipped()) + " " + std::string(pro.UNIT.raw());
      HISTFOB = std::string(pro.FPRICE.clipped()) + " " + std::string(pro.FUNIT.raw());
      for (const char* label : kDelFobRows)
        if (s.ok()) s = rpt.set_hidden(label, false);
    }
  } else {
    // 2. A competitor.
    COB::Record& cob = COMPBID::rec();
    COMPBID::file.clear();
    cob.BID_ID = hist_bid.raw();
    cob.LINE_NUM = hist_line.raw();
    // A competitor is looked for only on the previous line itself (hist_bid, hist_line).
    for (KeyRange line(COMPBID::file, COB::BY_ID_LINE, 2); line.next();) {
      if (flag_yes(cob.AWARD_FLAG)) {
        found = competitor = true;
        break;
      }
    }
    if (found) {
      PRODBID::file.clear();
      pro.BID_ID = cob.BID_ID.raw();
      pro.LINE_NUM = cob.LINE_NUM.raw();
      // The quantity comes from our own PRODBID line with the competitor's bid and line, or 0 when
      // there is no such line.
      QTY = get_by_key(PRODBID::file, PRO::BY_ID_LINE) ? static_cast<int32_t>(pro.QUAN) : 0;
      MANUFAC = cob.MANUFAC.raw();
      PRODCODE = cob.PROD_CODE.raw();
      PRICE = cob.PRICE.raw().substr(0, width);
      DISTRIBUTOR = cob.DISTRI.raw();
      PACK = cob.PACK.raw().substr(0, 10);
    }
  }
  // 3. The quoted line back in the view's buffers before anything prints.
  if (Status r = view.restore_position(pos); !r.ok() && s.ok()) s = r;
  // 4. The history and a competitor's notes.
  if (found && s.ok()) {
    s = rpt.print("?HISTORY");
    // COMPBID's buffer still holds the awarded competitor, so its memo is the one whose notes are
    // checked and printed.
    if (s.ok() && competitor && options.competitor_notes &&
        !is_blank(COMPBID::file.memo(COB::COMMENTS_MEMO)))
      s = rpt.print("?HISTNOTES");
  }
  // 5. Delivered and FOB rows hidden again.
  for (const char* label : kDelFobRows) {
    // Each row is hidden even after a failure, so the next line starts with the rows hidden; only
    // the first error is returned.
    Status h = rpt.set_hidden(label, true);
    if (s.ok()) s = h;
  }
  return s;
}

}  // namespace tdx::reports
