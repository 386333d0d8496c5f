// The comments of a quoted line: the standard comments attached to it (PBComm, texts in StdComm)
// and its four comment fields, as the quotes join them; and the comments band in italic.
//
//   ALLCOMMENTS = line_comments(PRODBID::rec());   // standard comments, CR LF, then the fields
//   if (!ALLCOMMENTS.blank()) s = print_italic(rpt, "?COMMENTS", "?LOC:ALLCOMMENTS");
//
// A report with its own joining (two blanks between the parts, say) takes the texts from
// standard_comments() and the fields itself.
//
// REQUIRES: PBComm and StdComm open. Windows' thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/bids.h"
#include "runtime/base/status.h"
#include "runtime/report/engine.h"

namespace tdx::reports {

// The clipped texts of the line's standard comments (PBComm by PBC:ByPBIDStdID from (pb_id, 0),
// each text from StdComm by STC:AutoKey; a standard comment that no longer exists is passed over).
std::vector<std::string> standard_comments(int32_t pb_id);

// The line's comments: each standard comment clipped and followed by CR LF; then, when any of
// PRO:COMMENTS ... PRO:COMMENTS4 is given, CLIP(so far) & CLIP(COMMENTS) & CLIP(COMMENTS2) &
// CLIP(COMMENTS3) & COMMENTS4 (the fields run on without a separator).
std::string line_comments(const PRO::Record& line);

// Prints `band` with the text box `box` in italic, then sets the box back to regular.
Status print_italic(report::Report& rpt, std::string_view band, std::string_view box);

}  // namespace tdx::reports
