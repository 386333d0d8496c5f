// The history of a quoted line: who won the same line on the previous bid (SPE:HIST_BID_ID,
// SPE:HIST_LINE_NUM) - our brand, when that bid's awarded line has the same product code, or
// else the awarded competitor of the previous line - printed in the history band, with the
// competitor's notes after it on request.
//
// The layout's history band is "?HISTORY" with the fields HST:MANUFAC, HST:PACK, HST:PRODCODE,
// HST:QTY, HST:PRICE, HST:DISTRIBUTOR, the delivered and FOB rows "?HistDelLabel",
// "?LOC:HISTDEL", "?HistFobLabel", "?LOC:HISTFOB" (hidden at start) and the competitor notes
// band "?HISTNOTES" (COB:COMMENTS). The report resolves the HST: and LOC:HIST names through
// resolve() and calls print() once per line:
//
//   LineHistory history_;
//   VarRef resolve(std::string_view n) { ...; if (VarRef r = history_.resolve(n); r.valid()) ... }
//   if (Glo::History != 0) s = history_.print(rpt, *view(), {GLO::HistFOB != 0, true, 20});
//
// print() reads PRODBID, DISTBID and COMPBID (the caller has them open) and puts the view's
// position back before anything prints, so the run reads on from the quoted line and a page that
// starts inside the history shows the quoted bid in its header. Windows' thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/base/status.h"
#include "runtime/base/value.h"
#include "runtime/report/engine.h"
#include "runtime/text/str.h"
#include "runtime/view/view.h"

namespace tdx::reports {

struct HistoryOptions {
  bool del_fob = false;          // "DEL && FOB History": the delivered and FOB rows
  bool competitor_notes = true;  // the notes band after a competitor's history with notes
  size_t price_width = 20;       // characters of PRO:HIST_PRICE / COB:PRICE kept (at most 60)
};

class LineHistory {
 public:
  // HST:MANUFAC, HST:PRODCODE, HST:PACK, HST:PRICE, HST:DISTRIBUTOR, HST:QTY, LOC:HISTDEL,
  // LOC:HISTFOB; an invalid VarRef for any other name.
  VarRef resolve(std::string_view name);

  // Finds and prints the history of the line now in the view's buffers (PRODBID, SPECSBID);
  // nothing when the line has no previous bid or nobody won it. The delivered and FOB rows are
  // hidden again afterwards. The first error of the report or of restoring the view.
  Status print(report::Report& rpt, view::View& view, const HistoryOptions& options);

 private:
  Str<36> MANUFAC, DISTRIBUTOR;
  Str<14> PRODCODE;
  Str<10> PACK;
  Str<60> PRICE;
  int32_t QTY = 0;
  Str<30> HISTDEL, HISTFOB;
};

}  // namespace tdx::reports
