#include "runtime/report/page_queue.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/report/rowfile.h"
#include "runtime/report/wmf.h"

namespace tdx::report {

PageNamer folder_namer(std::string folder) {
  return [folder](int n) -> Result<std::string> {
    char buf[32];
    std::snprintf(buf, sizeof buf, "page%04d.wmf", n);
    return folder.empty() ? std::string(buf) : folder + "/" + buf;
  };
}

// The thread that writes page images, fed through a short queue.
class PageQueue::Writer {
 public:
  Writer() : thread_([this] { run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Waits while the queue is full. The result of what was written so far.
  Status add(std::string file, Page&& page) {
    std::unique_lock<std::mutex> lock(mu_);
    room_.wait(lock, [&] { return jobs_.size() < kPagesInFlight; });
    if (!status_.ok()) return status_;
    jobs_.push_back({std::move(file), std::move(page)});
    lock.unlock();
    wake_.notify_one();
    return Status();
  }
  Status drain() {
    std::unique_lock<std::mutex> lock(mu_);
    room_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    return status_;
  }

 private:
  struct Job {
    std::string file;
    Page page;
  };
  void run() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      room_.notify_all();
      Status s = write_wmf_file(job.page, job.file);
      lock.lock();
      busy_ = false;
      if (!s.ok() && status_.ok()) status_ = s;
      room_.notify_all();
    }
  }
  std::mutex mu_;
  std::condition_variable wake_, room_;
  std::deque<Job> jobs_;
  bool busy_ = false, stop_ = false;
  Status status_;
  std::thread thread_;
};

PageQueue::PageQueue(PageNamer namer) : namer_(std::move(namer)) {}
PageQueue::~PageQueue() = default;
PageQueue::PageQueue(PageQueue&&) noexcept = default;
PageQueue& PageQueue::operator=(PageQueue&&) noexcept = default;

void PageQueue::clear() {
  if (writer_) (void)writer_->drain();
  entries_.clear();
}

Status PageQueue::finish() { return writer_ ? writer_->drain() : Status(); }

const std::string& PageQueue::file(size_t i) const {
  if (writer_) (void)writer_->drain();
  return entries_[i].file;
}

Status PageQueue::page_done(int number, Page&& page, const std::vector<CountSlot>& slots) {
  if (!namer_) return Status(kReportErrorCode, "page queue has no namer");
  auto name = namer_(number);
  if (!name.ok()) return name.status();
  if (!writer_) writer_ = std::make_unique<Writer>();
  // The page-count fields' runs are taken before the page goes to the writer.
  Entry e;
  e.file = *name;
  e.slots = slots;
  for (const CountSlot& c : slots) {
    if (c.item < page.items.size() && std::holds_alternative<TextRun>(page.items[c.item])) {
      TextRun t = std::get<TextRun>(page.items[c.item]);
      t.text.clear();
      e.slot_runs.push_back(t);
    } else {
      e.slot_runs.emplace_back();
    }
  }
  Status s = writer_->add(*name, std::move(page));
  if (!s.ok()) return s;
  entries_.push_back(std::move(e));
  return Status();
}

std::vector<std::string> PageQueue::files() const {
  if (writer_) (void)writer_->drain();
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.file);
  return out;
}

Status PageQueue::assign_page_of_pages() {
  Status written = finish();
  if (!written.ok()) return written;
  const Value count(static_cast<long long>(entries_.size()));
  for (Entry& e : entries_) {
    if (e.slots.empty()) continue;
    auto page = read_wmf_file(e.file);
    if (!page.ok()) return page.status();
    for (size_t i = 0; i < e.slots.size(); ++i) {
      const CountSlot& c = e.slots[i];
      const TextRun& was = e.slot_runs[i];
      TextRun t = place_text(formatter_(count, c.picture), was.font, was.color, c.box, false,
                             c.justify, c.decimal_offset);
      // Written empty runs are not in the image: the count goes at the end of the page.
      page->items.push_back(std::move(t));
    }
    Status s = write_wmf_file(*page, e.file);
    if (!s.ok()) return s;
    e.slots.clear();
  }
  return Status();
}

Status PageQueue::remove_files() {
  if (writer_) (void)writer_->drain();  // a page being written is deleted too
  Status result;
  for (const Entry& e : entries_) {
    if (std::remove(e.file.c_str()) != 0 && result.ok())
      result = Status(kReportErrorCode, "cannot delete page image " + e.file);
  }
  entries_.clear();
  return result;
}

}  // namespace tdx::report
