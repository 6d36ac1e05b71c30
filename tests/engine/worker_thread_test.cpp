/*
 * Tests the worker thread base through a subclass that hands a list of paths to an owner and then
 * posts a done message, while the test pumps the owner's messages. Sending waits until the owner
 * handles each path, offering lets a path through only when the owner has asked, and destruction
 * must terminate and join even while the worker waits inside a send.
 */
#include "engine/worker_thread.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pumping_owner.h"

namespace {

using sweepline::test::PumpingOwner;

class PathSender : public TQKThread {
 public:
  PathSender(TQKThreadOwner& owner, std::vector<std::string> paths, bool offer)
      : TQKThread(owner), paths_(std::move(paths)), offer_(offer) {}
  // The destructor body runs before the members are destroyed, so the worker has stopped before
  // paths_ goes.
  ~PathSender() override { TerminateAndWait(); }

 protected:
  void Execute() override {
    for (const auto& p : paths_) {
      // Checked before each path, so a terminated worker sends nothing more and goes straight to
      // posting done.
      if (Terminated()) break;
      if (offer_)
        OfferCurrentPath(p);
      else
        SendCurrentPath(p);
    }
    // Posted after the loop, so it comes after every path the owner handled.
    PostMessage(WM_SEARCH_DONE);
  }

 private:
  std::vector<std::string> paths_;
  bool offer_;
};

TEST(WorkerThread, SendWaitsForOwnerAndPostComesLast) {
  PumpingOwner owner(false);
  PathSender thread(owner, {"/a", "/b"}, false);
  thread.Resume();
  owner.PumpUntil(WM_SEARCH_DONE);
  // Two paths, then the done message.
  ASSERT_EQ(3u, owner.messages.size());
  EXPECT_EQ(WM_CURRENT_PATH, owner.messages[0].first);
  EXPECT_EQ("/a", owner.messages[0].second);
  EXPECT_EQ("/b", owner.messages[1].second);
  EXPECT_EQ(WM_SEARCH_DONE, owner.messages[2].first);
}

TEST(WorkerThread, DestroyingWhileWorkerWaitsInSendDoesNotDeadlock) {
  PumpingOwner owner(false);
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
  PumpingOwner owner(false);
  PathSender thread(owner, {"/1", "/2", "/3", "/4"}, true);
  thread.Resume();
  owner.PumpUntil(WM_SEARCH_DONE);
  // The initial request lets exactly one path through; nobody asked again.
  ASSERT_EQ(2u, owner.messages.size());
  EXPECT_EQ("/1", owner.messages[0].second);
}

TEST(WorkerThread, NeverStartedThreadIsDestroyedAtOnce) {
  PumpingOwner owner(false);
  PathSender thread(owner, {"/a"}, false);
  // Resume is never called, so the destructor's TerminateAndWait meets a thread that never ran;
  // the test passes only if that returns.
  EXPECT_FALSE(thread.Terminated());
}

}  // namespace
