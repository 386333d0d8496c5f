/*
 * Builds the comment text of a quoted line by walking PBComm's range for the line's PB_ID and
 * fetching each text from StdComm, then running the line's own fields on after them. Both reads go
 * through the files' shared record buffers, so those buffers hold the last records read
 * afterwards. print_italic wraps a single band print in a font switch of one box.
 */
#include "reports/bids/quote_comments.h"

#include "core/files.h"
#include "files/keyed_read.h"
#include "runtime/text/str.h"

namespace tdx::reports {

std::vector<std::string> standard_comments(int32_t pb_id) {
  std::vector<std::string> texts;
  PBC::Record& pbc = PBComm::rec();
  PBComm::file.clear();
  pbc.PB_ID = pb_id;
  pbc.STD_ID = 0;
  // The range starts at (pb_id, 0), so the standard comments come in STD_ID order.
  for (KeyRange line(PBComm::file, PBC::ByPBIDStdID, 1); line.next();) {
    StdComm::file.clear();
    StdComm::rec().ID = static_cast<int32_t>(pbc.STD_ID);
    if (get_by_key(StdComm::file, STC::AutoKey))
      texts.emplace_back(StdComm::rec().COMMENTS.clipped());
  }
  return texts;
}

std::string line_comments(const PRO::Record& line) {
  std::string all;
  for (const std::string& text : standard_comments(static_cast<int32_t>(line.PB_ID)))
    all = std::string(clip(all)) + text + "\r\n";
  if (!line.COMMENTS.blank() || !line.COMMENTS2.blank() || !line.COMMENTS3.blank() ||
      !line.COMMENTS4.blank()) {
    all = std::string(clip(all)) + std::string(line.COMMENTS.clipped()) +
          std::string(line.COMMENTS2.clipped()) + std::string(line.COMMENTS3.clipped()) +
          std::string(line.COMMENTS4.raw());
  }
  return all;
}

Status print_italic(report::Report& rpt, std::string_view band, std::string_view box) {
  report::FontStyle italic;
  italic.italic = true;
  Status s = rpt.set_font_style(box, italic);
  if (s.ok()) s = rpt.print(band);
  // The box is set back to regular even when the print failed; the print's error is returned
  // first, otherwise the reset's.
  Status back = rpt.set_font_style(box, report::FontStyle{});
  return s.ok() ? back : s;
}

}  // namespace tdx::reports
