// What the bid award summary (bid_award_summary.h) and the bid brand summary list
// (bid_brand_list.h) share: one option window over the lines of one bid, and the distributor
// narrowing of a line.
//
// BidLineWindow: the option window both reports open. Its controls are declared once as data
// (kBidLineWindowRows in the .cpp): Bid ID, brand, distributor, product code, division, the
// "Minority" and "Include Brand Info" boxes (Glo:Minority and Glo:Brand, 'Y' checked and 'N'
// unchecked), "&Print" and "Cancel". A report gives the title, size and help key
// (BidLineWindowTitle) and what Print runs. On top of the common option window
// (reports/framework/option_window.h):
//   - opening resets the selection globals (reset_selection_globals()); the lookups of the
//     opening pass are bid, brand, distributor and product (by code, and by brand and code);
//   - Bid ID is looked up on every acceptance and stays focused while cancelled; brand and
//     distributor only when not blank; the product code within the brand when a brand is
//     entered (the product's brand comes back with the code; a cancelled lookup blanks both);
//     F2 on any of them forces its lookup window;
//   - the two notes in brackets are grey prompts;
//   - under brand wording (GLO:Pellam) the brand prompt reads "Brand:" and the brand entry's
//     message and tip "Brand Name" (declared beside the controls);
//   - "&Print" runs the report at once, with no check of the entries and no output dialog; the
//     window stays open.
//
// LineQuotedBy(): whether a distributor quoted a line of a bid: DISTBID in BDI:BY_ID_LINE order
// from (bid, line) while bid and line stay equal (the key's collation: without regard to case),
// compared whole-field with the distributor name. A read error ends the scan as the end of the
// line's quotes (keyed_read.h). REQUIRES: DISTBID open.
//
// Windows' thread only; a window is run once per call of run(); not copyable.
#pragma once

#include <string>

#include "reports/framework/option_window.h"
#include "runtime/text/str.h"
#include "runtime/ui/window_def.h"

namespace tdx::reports::bids {

struct BidLineWindowTitle {
  std::string title;  // "Bid Award Summary Report"
  int width = 315, height = 126;
  std::string help;  // "~BidAwardSummaryReport"
};

// The window declaration for a title; an error names the faulty row.
Result<ui::WindowDef> bid_line_window_def(const BidLineWindowTitle& t);

class BidLineWindow : public OptionWindow {
 public:
  explicit BidLineWindow(BidLineWindowTitle title) : title_(std::move(title)) {}

 protected:
  ui::WindowDef window_def() override;
  std::vector<LookupField> lookup_fields() override;
  bool on_event(ui::Window& win, const ui::Event& ev) override;

 private:
  BidLineWindowTitle title_;
};

bool LineQuotedBy(const Str<24>& bid, const Str<12>& line, const Str<36>& distributor);

}  // namespace tdx::reports::bids
