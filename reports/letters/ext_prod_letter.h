// The extended product description letter: one stored letter text to an agency, followed by the
// full descriptions of the products the user has marked. The letter is the first record of
// EXTPRLTR (agency and up to 2940 characters); the marks are QProdMark (core/globals.h), kept
// by the Mark Products window (mark_products.h) for as long as the main module runs.
//
//   EXTPRODDESCLETTERMNU  the letter window "Extended Product Description Letter" (exported; no
//                         arguments, no result; GlobalResponse as the award letter's window).
//                         The one-record edit form of letter_window.h with the agency lookup
//                         (AGENCYBROWSE), "&Mark Products" opening the Mark Products window, and
//                         "Products Marked:" showing how many products are marked (RECMARKED),
//                         counted when the window opens and after each visit to Mark Products.
//   RunExtProdDescLetter  prints every letter record - the date, the agency's address block and
//                         the letter - each followed by the marked products in ascending order
//                         of product code (then brand): "Re:" with the brand, "/" and the code,
//                         the description, and the extended description in eight lines of 70
//                         characters (ExtendedDescriptionLines()). A marked product that is no
//                         longer on file is left out without a message. Asks the preview
//                         question (Yes preview, No print).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reports/framework/export.h"

namespace tdx::reports::letters {

// Characters 1-70, 71-140, ... 491-560 of an extended description (blank where it is shorter).
std::array<std::string, 8> ExtendedDescriptionLines(std::string_view description);

int32_t RunExtProdDescLetter();

}  // namespace tdx::reports::letters

TDX_REPORT_EXPORT void EXTPRODDESCLETTERMNU(void);
