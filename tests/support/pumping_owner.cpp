/*
 * Worker threads Post tasks into a mutex-guarded queue and wake the waiting pump. The test's
 * thread runs them one at a time through RunOne, and PumpUntil repeats that until the last
 * recorded message matches.
 */
#include "support/pumping_owner.h"

namespace sweepline::test {

void PumpingOwner::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
  posted_.notify_all();
}

void PumpingOwner::HandleMessage(int message, const std::string& path) {
  messages.emplace_back(message, path);
  if (onMessage) onMessage(message, path);
  // With grants on, each handled message asks for a path again, so the worker can hand over the
  // next one.
  if (grants_) RequestPath();
}

void PumpingOwner::PumpUntil(int message) {
  while (messages.empty() || messages.back().first != message) RunOne();
}

void PumpingOwner::RunOne() {
  std::unique_lock<std::mutex> lock(mutex_);
  posted_.wait(lock, [&] { return !tasks_.empty(); });
  auto task = std::move(tasks_.front());
  tasks_.pop_front();
  // The lock is released before the task runs, so a task may Post again without blocking on the
  // mutex.
  lock.unlock();
  task();
}

void PumpingOwner::WaitForTask() {
  std::unique_lock<std::mutex> lock(mutex_);
  posted_.wait(lock, [&] { return !tasks_.empty(); });
}

size_t PumpingOwner::Queued() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

}  // namespace sweepline::test
