// Holds every sort of a list's rows on its worker thread (front/sort_worker.h) until the test
// lets one through, or until the sort is stopped; notes the thread each sort ran on.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "front/sort_worker.h"

class SortLatch {
 public:
  TQKSortWorker::Gate Gate() {
    return [this](const std::atomic<bool>& stop) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        thread_ = std::this_thread::get_id();
      }
      ++held_;
      while (!stop.load()) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (passes_ > 0) {
            --passes_;
            return;
          }
        }
        std::this_thread::yield();
      }
    };
  }
  // Lets one held (or the next) sort go on.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++passes_;
  }
  // How many sorts have come to the latch.
  int Held() const { return held_.load(); }
  // The thread the last of them ran on.
  std::thread::id Thread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_;
  }

 private:
  std::mutex mutex_;
  int passes_ = 0;
  std::thread::id thread_;
  std::atomic<int> held_{0};
};
