// PageQueue: the page sink of a report run whose pages are kept to be previewed, printed, faxed
// or made into a PDF. It keeps every page in one spool file of our own compact form
// (page_spool.h, SPOOL.md) and gives the pages back by index (a PageSource).
//
// Page image files (placeable metafiles, wmf.h) are written only when a namer asks for them
// (set_image_namer): the fax server's page files and the e-mail page files, whose readers are
// outside. The namer is asked once per page with its number (1, 2, ...) on the caller's thread,
// so namers may keep their own counts; a namer's error fails that page.
//
// Writing is done on a second thread: page_done() hands the page over and returns while the
// writer encodes and appends it to the spool (creating the spool with the first page) and writes
// its page image; at most kPagesInFlight pages wait, so memory stays flat. Per page the queue
// keeps only the offset of its record, and, for the pages that have them, where their page-count
// fields stand. Everything that reads pages (page(), assign_page_of_pages(), remove_files(),
// finish()) first waits until the writer has written every page handed to it. A page that could
// not be written fails the next page_done() or finish() and every later waiting call.
//
// Page x of y: assign_page_of_pages() sets the count; from then on page() gives each page with
// its page-count fields filled in (placed as filling places a text, drawn after the page's other
// items), and the page images already written are written again with them.
//
// The queue deletes no page image: the namer's owner does. remove_files() deletes the spool.
// One thread calls the queue; the writer thread is its own. Not copyable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/engine.h"
#include "runtime/report/page_source.h"

namespace tdx::report {

using PageNamer = std::function<Result<std::string>(int page_number)>;

// "<folder>/page0001.wmf", ...
PageNamer folder_namer(std::string folder);

class PageQueue : public PageSink, public PageSource {
 public:
  static constexpr size_t kPagesInFlight = 32;
  // The pages go into `spool_file`, created with the first page (its folder must exist then).
  explicit PageQueue(std::string spool_file);
  ~PageQueue() override;
  PageQueue(const PageQueue&) = delete;
  PageQueue& operator=(const PageQueue&) = delete;

  // Each page from now on is also written as a page image under the name `namer` gives; none
  // when empty.
  void set_image_namer(PageNamer namer) { image_namer_ = std::move(namer); }
  // The formatter used for page-count fields (the report's, usually).
  void set_formatter(FieldFormatter f) { formatter_ = std::move(f); }

  Status page_done(int number, Page&& page, const std::vector<CountSlot>& slots) override;
  // Waits for the writer: the result of writing every page so far.
  Status finish() override;

  size_t size() const override { return count_; }
  Result<Page> page(size_t i) const override;
  // The folder of the first page image when page images are written, else the spool's.
  std::string folder() const override;
  const std::string& spool_file() const { return spool_file_; }

  // Fills every page-count field of every queued page with the number of queued pages.
  Status assign_page_of_pages();
  // Deletes the spool and empties the queue.
  Status remove_files();

 private:
  struct SlotPage {
    size_t index = 0;
    std::vector<CountSlot> slots;
    std::vector<TextRun> runs;  // each field's run as filled: font, colour
    std::string image;          // its page image, when one was written
  };
  class Writer;
  Status drain() const;
  void fill_counts(size_t i, Page* page) const;

  std::string spool_file_;
  PageNamer image_namer_;
  FieldFormatter formatter_ = default_field_formatter;
  size_t count_ = 0;
  std::string first_image_;
  std::vector<SlotPage> slot_pages_;  // by index
  long long assigned_count_ = 0;      // 0: page x of y not filled in
  std::unique_ptr<Writer> writer_;    // started with the first page
};

}  // namespace tdx::report
