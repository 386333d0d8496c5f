// PageQueue: the page sink that writes each finished page as a page image file and lists the
// files in page order (the page queue that previewing, printing, faxing and PDF writing consume).
//
// The file name of each page comes from a namer callback, asked once per page with the page
// number (1, 2, ...); the fax and e-mail namers plug in here. The default namer gives
// "<folder>/page0001.wmf". The queue remembers, per page, where the page-count fields stand,
// and assign_page_of_pages() fills them in once the count is known by rewriting those page
// images. The queue deletes no file: the procedure that made the pages decides (remove_files()).
//
// Page images are written on a second thread: page_done() names the page (on the caller's
// thread, so namers may keep their own counts) and hands a copy to the writer, which encodes and
// writes it while the report fills the next pages; at most kPagesInFlight pages wait, so memory
// stays flat. Everything that reads the files (file(), files(), assign_page_of_pages(),
// remove_files(), finish()) first waits until the writer has written every page handed to it.
// A page that could not be written fails the next page_done() or finish() and every later
// waiting call. One thread calls the queue; the writer thread is its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/engine.h"

namespace tdx::report {

using PageNamer = std::function<Result<std::string>(int page_number)>;

PageNamer folder_namer(std::string folder);

class PageQueue : public PageSink {
 public:
  static constexpr size_t kPagesInFlight = 32;
  explicit PageQueue(PageNamer namer);
  ~PageQueue() override;
  PageQueue(PageQueue&&) noexcept;
  PageQueue& operator=(PageQueue&&) noexcept;
  void set_namer(PageNamer namer) { namer_ = std::move(namer); }
  // The formatter used for page-count fields (the report's, usually).
  void set_formatter(FieldFormatter f) { formatter_ = std::move(f); }

  Status page_done(int number, Page&& page, const std::vector<CountSlot>& slots) override;
  // Waits for the writer: the result of writing every page so far.
  Status finish() override;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& file(size_t i) const;
  std::vector<std::string> files() const;

  // Fills every page-count field of every queued page with the number of queued pages.
  Status assign_page_of_pages();
  // Deletes the page files and empties the queue.
  Status remove_files();
  void clear();

 private:
  struct Entry {
    std::string file;
    std::vector<CountSlot> slots;
    std::vector<TextRun> slot_runs;  // the run as first written: font, colour
  };
  class Writer;
  PageNamer namer_;
  FieldFormatter formatter_ = default_field_formatter;
  std::vector<Entry> entries_;
  std::unique_ptr<Writer> writer_;  // started with the first page
};

}  // namespace tdx::report
