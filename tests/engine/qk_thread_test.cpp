/*
 * Tests the base worker-thread class, using QueueOwner (a queue that the test thread drains on
 * demand) and PathSender (a worker that sends or offers each of its paths and then posts
 * WM_SEARCH_DONE). A sent path blocks the worker until the owner has handled it. An offered path
 * goes through only after the owner has asked for one. Destroying the thread terminates it and
 * joins it, even while the worker is blocked in a send.
 */
#include "engine/qk_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// An owner with its own queue, drained by the test thread on demand.
class QueueOwner : public TQKThreadOwner {
 public:
  // Tasks are only queued here. They run when the test calls RunOne, so the worker can be held at
  // a chosen point.
  void Post(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }
  void HandleMessage(int message, const std::string& path) override {
    messages.push_back({message, path});
  }
  // Runs queued tasks until `message` has been handled.
  void PumpUntil(int message) {
    while (messages.empty() || messages.back().first != message) RunOne();
  }
  // Waits for a task and unlocks before running it, so a task that posts again does not deadlock
  // on the mutex.
  void RunOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    posted_.wait(lock, [&] { return !tasks_.empty(); });
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
  }
  // Returns once something is queued but runs nothing, leaving the worker blocked in its send.
  void WaitForTask() {
    std::unique_lock<std::mutex> lock(mutex_);
    posted_.wait(lock, [&] { return !tasks_.empty(); });
  }
  size_t Queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
  }

  std::vector<std::pair<int, std::string>> messages;

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

class PathSender : public TQKThread {
 public:
  PathSender(TQKThreadOwner& owner, std::vector<std::string> paths, bool offer)
      : TQKThread(owner), paths_(std::move(paths)), offer_(offer) {}
  // Terminating and joining here, before the members are destroyed, keeps paths_ alive for as long
  // as Execute can still read it.
  ~PathSender() override { TerminateAndWait(); }

 protected:
  void Execute() override {
    for (const auto& p : paths_) {
      // The check between paths lets destruction end the loop early.
      if (Terminated()) break;
      if (offer_)
        OfferCurrentPath(p);
      else
        SendCurrentPath(p);
    }
    // WM_SEARCH_DONE is posted after the loop whether or not the thread was terminated, so it is
    // always the last message.
    PostMessage(WM_SEARCH_DONE);
  }

 private:
  std::vector<std::string> paths_;
  bool offer_;
};

TEST(WorkerThread, SendWaitsForOwnerAndPostComesLast) {
  QueueOwner owner;
  PathSender thread(owner, {"/a", "/b"}, false);
  thread.Resume();
  owner.PumpUntil(WM_SEARCH_DONE);
  ASSERT_EQ(3u, owner.messages.size());
  EXPECT_EQ(WM_CURRENT_PATH, owner.messages[0].first);
  EXPECT_EQ("/a", owner.messages[0].second);
  EXPECT_EQ("/b", owner.messages[1].second);
  EXPECT_EQ(WM_SEARCH_DONE, owner.messages[2].first);
}

TEST(WorkerThread, DestroyingWhileWorkerWaitsInSendDoesNotDeadlock) {
  QueueOwner owner;
  {
    PathSender thread(owner, {"/a", "/b", "/c"}, false);
    thread.Resume();
    owner.WaitForTask();  // the worker now waits inside its first send
  }                       // destruction terminates and joins without pumping
  // The handling still runs afterwards, on its own copy of the path.
  while (owner.Queued() > 0) owner.RunOne();
  ASSERT_FALSE(owner.messages.empty());
  EXPECT_EQ("/a", owner.messages.front().second);
}

TEST(WorkerThread, OfferSendsOnlyWhenTheOwnerAsked) {
  QueueOwner owner;
  PathSender thread(owner, {"/1", "/2", "/3", "/4"}, true);
  thread.Resume();
  owner.PumpUntil(WM_SEARCH_DONE);
  // The initial request lets exactly one path through; nobody asked again.
  ASSERT_EQ(2u, owner.messages.size());
  EXPECT_EQ("/1", owner.messages[0].second);
}

// A thread that was never resumed is destroyed without blocking and reports that it was not
// terminated.
TEST(WorkerThread, NeverStartedThreadIsDestroyedAtOnce) {
  QueueOwner owner;
  PathSender thread(owner, {"/a"}, false);
  EXPECT_FALSE(thread.Terminated());
}

}  // namespace
