// PdfOut: writes pages of the page model straight into one PDF file, a page at a time.
//
// What the file holds, in the order it is written (PDF 1.4, our own writer):
//   - the header;
//   - as each page is added: an image object the first time a bitmap's bytes appear (the same
//     bytes on later pages reuse it), the page's content stream (deflated) and its page object;
//   - at close(): each font used (a TrueType face embedded as a subset of the characters drawn
//     with it, WinAnsi encoding, widths in whole thousandths of an em), the resources every page
//     shares, the page tree, the document information, the cross-reference table and the trailer.
//   Objects 1 to 4 are the catalog, the page tree, the shared resources and the information.
//
// Drawing follows the page model (page.h): thousandths of an inch from the paper's top-left,
// y growing downwards (each content stream starts with the matrix to PDF points). Texts are
// Windows-1252 bytes shown as they are; each run starts exactly where filling placed it, and its
// characters advance by the widths filling measured (fonts.h) rounded down to whole thousandths
// of an em, as the earlier cairo output had them (readers cut words at the same gaps). Control
// characters draw nothing, a tab is a space. A clipped run puts in the text layer only the
// characters whose middle lies inside its clip; the others are drawn as outlines under the clip, so
// what a reader extracts is what is printed. Lines have square caps; a box is filled, then
// outlined; bitmaps (DIBs) are drawn scaled into their rectangle. Each page has the size of its own
// paper.
//
// Document information (set_info) is written as given, empty texts included; without any the
// information object is empty.
//
// Memory holds one page's content at a time, plus per document a few bytes per page and object
// (offsets, page numbers), the characters used per font and the images' bytes.
// Errors are values: a failed write is reported by add_page() or close(). Not copyable; one
// thread at a time per object (objects on different threads are fine).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/base/status.h"
#include "runtime/report/page.h"

namespace tdx::report {

// Document information fields, in the numbering the PDF writer's callers use.
enum class PdfField { Title = 0, Subject = 1, Author = 2, Keywords = 3, Creator = 4, Producer = 5 };

class PdfOut {
 public:
  // Creates (or truncates) `file` and writes the header.
  static Result<std::unique_ptr<PdfOut>> Create(std::string_view file);
  ~PdfOut();
  PdfOut(const PdfOut&) = delete;
  PdfOut& operator=(const PdfOut&) = delete;

  // A Windows-1252 text. REQUIRES: before close().
  void set_info(PdfField field, std::string_view text);
  Status add_page(const Page& page);
  // Writes the rest of the file and closes it; further pages are refused.
  Status close();
  int pages() const;

 private:
  PdfOut();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tdx::report
