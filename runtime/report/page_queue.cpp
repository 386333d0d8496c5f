#include "runtime/report/page_queue.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/report/page_spool.h"
#include "runtime/report/wmf.h"

namespace tdx::report {

PageNamer folder_namer(std::string folder) {
  return [folder](int n) -> Result<std::string> {
    char buf[32];
    std::snprintf(buf, sizeof buf, "page%04d.wmf", n);
    return folder.empty() ? std::string(buf) : folder + "/" + buf;
  };
}

// The thread that appends pages to the spool and writes page images, fed through a short queue;
// it also reads pages back once the caller has waited for it.
class PageQueue::Writer {
 public:
  explicit Writer(std::string spool) : spool_(std::move(spool)), thread_([this] { run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Waits while the queue is full. The result of what was written so far.
  Status add(std::string image, Page&& page) {
    std::unique_lock<std::mutex> lock(mu_);
    room_.wait(lock, [&] { return jobs_.size() < kPagesInFlight; });
    if (!status_.ok()) return status_;
    jobs_.push_back({std::move(image), std::move(page)});
    lock.unlock();
    wake_.notify_one();
    return Status();
  }
  Status drain() {
    std::unique_lock<std::mutex> lock(mu_);
    room_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    return status_;
  }
  // REQUIRES: drain() returned since the last add().
  Result<Page> read(size_t i) {
    if (i >= offsets_.size()) {
      return Status(kReportErrorCode, "page " + std::to_string(i + 1) + " was not written" +
                                          (status_.ok() ? "" : ": " + status_.text()));
    }
    if (!reader_) {
      auto r = SpoolReader::Open(spool_);
      if (!r.ok()) return r.status();
      reader_ = std::move(*r);
    }
    return reader_->page(offsets_[i]);
  }
  // Closes the spool (REQUIRES: drained); the next page would start it afresh.
  void close() {
    reader_.reset();
    out_.reset();
    offsets_.clear();
  }

 private:
  struct Job {
    std::string image;
    Page page;
  };
  Status write(const Job& job) {
    if (!out_) {
      auto w = SpoolWriter::Create(spool_);
      if (!w.ok()) return w.status();
      out_ = std::move(*w);
    }
    auto offset = out_->append(job.page);
    if (!offset.ok()) return offset.status();
    offsets_.push_back(*offset);
    return job.image.empty() ? Status() : write_wmf_file(job.page, job.image);
  }
  void run() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      const bool failed = !status_.ok();
      lock.unlock();
      room_.notify_all();
      // After a failure nothing more is written: the pages after it would not be the report.
      Status s = failed ? Status() : write(job);
      lock.lock();
      busy_ = false;
      if (!s.ok() && status_.ok()) status_ = s;
      room_.notify_all();
    }
  }
  const std::string spool_;
  std::unique_ptr<SpoolWriter> out_;     // the writer thread's
  std::unique_ptr<SpoolReader> reader_;  // the caller's, after drain()
  std::vector<uint64_t> offsets_;        // page records, in page order
  std::mutex mu_;
  std::condition_variable wake_, room_;
  std::deque<Job> jobs_;
  bool busy_ = false, stop_ = false;
  Status status_;
  std::thread thread_;
};

PageQueue::PageQueue(std::string spool_file) : spool_file_(std::move(spool_file)) {}
PageQueue::~PageQueue() = default;

Status PageQueue::drain() const { return writer_ ? writer_->drain() : Status(); }

Status PageQueue::finish() { return drain(); }

Status PageQueue::page_done(int number, Page&& page, const std::vector<CountSlot>& slots) {
  std::string image;
  if (image_namer_) {
    auto name = image_namer_(number);
    if (!name.ok()) return name.status();
    image = std::move(*name);
    if (first_image_.empty()) first_image_ = image;
  }
  if (!writer_) writer_ = std::make_unique<Writer>(spool_file_);
  if (!slots.empty()) {
    // The page-count fields' runs are taken before the page goes to the writer.
    SlotPage sp;
    sp.index = count_;
    sp.slots = slots;
    sp.image = image;
    for (const CountSlot& c : slots) {
      if (c.item < page.items.size() && std::holds_alternative<TextRun>(page.items[c.item])) {
        TextRun t = std::get<TextRun>(page.items[c.item]);
        t.text.clear();
        sp.runs.push_back(std::move(t));
      } else {
        sp.runs.emplace_back();
      }
    }
    slot_pages_.push_back(std::move(sp));
  }
  Status s = writer_->add(std::move(image), std::move(page));
  if (!s.ok()) {
    if (!slots.empty()) slot_pages_.pop_back();
    return s;
  }
  ++count_;
  return Status();
}

std::string PageQueue::folder() const {
  return folder_of(first_image_.empty() ? spool_file_ : first_image_);
}

void PageQueue::fill_counts(size_t i, Page* page) const {
  if (assigned_count_ == 0) return;
  auto it = std::lower_bound(slot_pages_.begin(), slot_pages_.end(), i,
                             [](const SlotPage& sp, size_t at) { return sp.index < at; });
  if (it == slot_pages_.end() || it->index != i) return;
  const Value count(assigned_count_);
  for (size_t k = 0; k < it->slots.size(); ++k) {
    const CountSlot& c = it->slots[k];
    const TextRun& was = it->runs[k];
    // The count goes at the end of the page: drawn after everything else, as a page image
    // (which leaves the empty field out) has it.
    page->items.push_back(place_text(formatter_(count, c.picture), was.font, was.color, c.box,
                                     false, c.justify, c.decimal_offset));
  }
}

Result<Page> PageQueue::page(size_t i) const {
  if (i >= count_) return Status(kReportErrorCode, "no page " + std::to_string(i + 1));
  (void)drain();  // a page that was not written says so below
  auto page = writer_->read(i);
  if (!page.ok()) return page.status();
  fill_counts(i, &*page);
  return page;
}

Status PageQueue::assign_page_of_pages() {
  Status written = finish();
  if (!written.ok()) return written;
  const long long count = static_cast<long long>(count_);
  if (count == assigned_count_) return Status();
  assigned_count_ = count;
  // The page images already out are written again with the count.
  for (const SlotPage& sp : slot_pages_) {
    if (sp.image.empty()) continue;
    auto page = this->page(sp.index);
    if (!page.ok()) return page.status();
    Status s = write_wmf_file(*page, sp.image);
    if (!s.ok()) return s;
  }
  return Status();
}

Status PageQueue::remove_files() {
  (void)drain();  // a page being written goes too
  if (writer_) writer_->close();
  Status result;
  if (std::remove(spool_file_.c_str()) != 0 && errno != ENOENT)
    result = Status(kReportErrorCode, "cannot delete the page spool " + spool_file_);
  count_ = 0;
  slot_pages_.clear();
  assigned_count_ = 0;
  first_image_.clear();
  return result;
}

}  // namespace tdx::report
