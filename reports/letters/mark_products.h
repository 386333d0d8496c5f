// MarkProducts: the "Mark Products" window of the extended product description letter. It lists
// PRODUCT in the order of PRD:BY_PROD_CODE (product code, without regard to case), one row per
// product - the mark ("X" when marked), the product code, the description and the brand - and
// changes the marks in QProdMark (core/globals.h):
//   "&Mark / UnMark" (or a double click on a row)  marks the selected product, or unmarks it;
//   "C&lear all Marks"                             removes every mark;
//   "Close"                                        closes; GlobalResponse = 2.
// A mark names the product by its code and its brand, so marking one brand's product never
// marks another brand's product with the same code.
//
// The list is loaded a page at a time: it holds only the rows it shows, read from the file
// around the current position. Scrolling one row, one page, or to the top or bottom reads the
// records needed in key order; dragging the scroll box to the top or the bottom shows the first
// or the last page, a drag that ends anywhere else leaves the list where it is. While the window
// is open it takes the main frame's navigation buttons (core/frame.h): 2004 last page, 2005
// first page, 2006 next page, 2007 prior page, 2008 next record, 2009 prior record (enabled,
// with their tips), 2010 enabled without a movement, 2011 disabled, 2000 retipped "Insert a new
// Record".
//
// A read error other than the end of the data shows standard message 35 naming "PRODUCT" and
// closes the window; an error positioning the list shows message 36.
#pragma once

#include <cstdint>

namespace tdx::reports::letters {

void MarkProducts();

}  // namespace tdx::reports::letters
