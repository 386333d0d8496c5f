// ReadAhead: a thread of its own that reads blocks ahead of the thread that uses them, so that
// the back office's database and driver work on the second core while a step writes the
// catalog.
//
// The thread calls read() for one block after another, keeping at most kBlocksAhead waiting,
// until a block for which last() is true. next() gives them in order, waiting when none is
// ready; a block stays valid until the following next(). on_thread(f) runs f on the reading
// thread between two reads (after the read in progress) and waits for it: the reading thread
// is the only one that touches what read() uses, f included. The destructor stops the thread
// after the read in progress. Memory is bounded by the blocks.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tdx::transfer {

template <typename Block>
class ReadAhead {
 public:
  static constexpr size_t kBlocksAhead = 2;

  ReadAhead(std::function<std::unique_ptr<Block>()> read, std::function<bool(const Block&)> last)
      : read_(std::move(read)), last_(std::move(last)), thread_([this] { run(); }) {}
  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // REQUIRES: no block for which last() is true was given yet.
  Block& next() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return !ready_.empty(); });
    current_ = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    cv_.notify_all();
    return *current_;
  }

  void on_thread(std::function<void()> f) {
    std::unique_lock<std::mutex> lock(m_);
    request_ = std::move(f);
    cv_.notify_all();
    cv_.wait(lock, [this] { return !request_; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock,
               [this] { return stop_ || request_ || (!ended_ && ready_.size() < kBlocksAhead); });
      if (stop_) return;
      if (request_) {
        lock.unlock();
        request_();
        lock.lock();
        request_ = nullptr;
        cv_.notify_all();
        continue;
      }
      lock.unlock();
      std::unique_ptr<Block> b = read_();
      lock.lock();
      ended_ = last_(*b);
      ready_.push_back(std::move(b));
      cv_.notify_all();
    }
  }

  std::function<std::unique_ptr<Block>()> read_;
  std::function<bool(const Block&)> last_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::unique_ptr<Block>> ready_;
  std::unique_ptr<Block> current_;  // the block given last
  std::function<void()> request_;
  bool ended_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts when the rest is ready
};

}  // namespace tdx::transfer
