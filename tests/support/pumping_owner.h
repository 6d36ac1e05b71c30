// An owner for worker threads in tests: it handles their messages in the test's thread, as a
// window's message loop would, and keeps the messages in the order it handled them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/worker_thread.h"

namespace sweepline::test {

class PumpingOwner : public TQKThreadOwner {
 public:
  // With `grantPathRequests`, every handled message asks for a fresh path again, so the
  // worker hands over every path; without, only the first one gets through.
  explicit PumpingOwner(bool grantPathRequests = true) : grants_(grantPathRequests) {}

  void Post(std::function<void()> task) override;
  void HandleMessage(int message, const std::string& path) override;

  // Runs the queued tasks in this thread until `message` has been handled.
  void PumpUntil(int message);
  // Waits for one queued task and runs it.
  void RunOne();
  // Waits until a task is queued, without running it.
  void WaitForTask();
  size_t Queued();

  std::vector<std::pair<int, std::string>> messages;  // in the order they were handled
  // Runs for every message after it was kept (to cancel the worker, say).
  std::function<void(int message, const std::string& path)> onMessage;

 private:
  bool grants_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace sweepline::test
