// The award information letter: a form letter to the agency that issued a bid. One letter text
// is kept in AWARDLTR (the file's first record: agency, bid id and up to 3500 characters); the
// letter window edits it and prints it with the date, the agency's address block and a "Re:"
// line naming the bid.
//
//   AWARDINFOLETTERMNU  the letter window "Award Info Letter" (exported; no arguments, no
//                       result; GlobalResponse on return: 1 saved and printed, or printed
//                       unchanged with VCRRequest 0; 2 otherwise). The one-record edit form of
//                       letter_window.h with two lookups - the agency (AGENCYBROWSE) and the bid
//                       (BIDBROWSE); the bid's agency replaces whatever agency was typed, and a
//                       bid id not on file clears the agency too - and two spin boxes that move
//                       the printed letter: "Left Margin Adjust" and "Top Margin Adjust" in
//                       inches (-1 to 2.5, step 0.1). The offsets are read from TENDIX.INI,
//                       section "AwardLetterOffsets", keys "HorizAdj" and "VertAdj" (default 0,
//                       plain decimals such as "0.5" and "-0.2"), and written back there only
//                       when the letter was printed.
//   RunAwardInfoLetter  prints every letter record with the page body moved dx to the right and
//                       dy down (thousandths of an inch); asks the preview question (Yes
//                       preview, No print). Returns the run's response, also in GlobalResponse.
//
// The letter is printed when the window closes after Print was pressed, from the file, not
// from the window: a save that failed and was not retried prints the letter as stored.
#pragma once

#include <cstdint>

#include "reports/framework/export.h"

namespace tdx::reports::letters {

inline constexpr const char* kLetterOffsetsSection = "AwardLetterOffsets";

int32_t RunAwardInfoLetter(int32_t dx, int32_t dy);

}  // namespace tdx::reports::letters

TDX_REPORT_EXPORT void AWARDINFOLETTERMNU(void);
