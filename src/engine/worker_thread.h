// The worker threads of a cleaning run and the owner they report to.
//
// A worker never touches a window. It talks to its owner through three messages: the done
// messages are posted (queued, the worker goes on), the current path is sent (the worker waits
// until the owner's thread has handled it, or until the worker is terminated).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Not window messages on either system: the numbers a worker hands to HandleMessage below.
enum TQKMessage : int {
  WM_SEARCH_DONE = 5274,   // posted once by the search thread as its last act
  WM_DELETE_DONE = 5275,   // posted once by the delete thread as its last act
  WM_CURRENT_PATH = 5276,  // sent: show this path ("" clears the display)
};

// The owner of worker threads: the window program's main window or the command-line program.
// It must outlive every thread that reports to it and every task it was handed.
class TQKThreadOwner {
 public:
  virtual ~TQKThreadOwner() = default;

  // Queues `task` to run later in the owner's thread and returns at once. Called from any
  // thread. A task that was queued must run eventually (or be dropped with the owner).
  virtual void Post(std::function<void()> task) = 0;

  // Runs in the owner's thread: one message of a worker. `path` is the path of
  // WM_CURRENT_PATH and empty for the done messages.
  virtual void HandleMessage(int message, const std::string& path) = 0;

  // The owner asks for a fresh WM_CURRENT_PATH (for example from a timer, when it can show
  // one). Workers send the path of the next folder they enter only while a request is open,
  // so a walk does not wait for its owner on every folder when nobody looks. Any thread.
  void RequestPath() { path_wanted_.store(true, std::memory_order_relaxed); }
  bool TakePathRequest() { return path_wanted_.exchange(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> path_wanted_{true};
};

// A worker thread, created suspended.
//
// Lifetime: the owner creates it, calls Resume, may call Terminate from its own thread at any
// time, and destroys it after the done message. Destruction terminates a thread that still
// runs and waits for it; a worker waiting inside a send is released by Terminate, so
// destroying a thread from the owner's thread never deadlocks.
class TQKThread {
 public:
  explicit TQKThread(TQKThreadOwner& owner);
  virtual ~TQKThread();
  TQKThread(const TQKThread&) = delete;
  TQKThread& operator=(const TQKThread&) = delete;

  // Starts the thread body (once).
  void Resume();
  // Asks the thread to stop at its next check, and releases a send it is waiting in.
  void Terminate();
  bool Terminated() const { return terminated_->load(std::memory_order_relaxed); }
  // Blocks until the thread body has returned (at once when it never started).
  void WaitFor();

 protected:
  // The thread body.
  virtual void Execute() = 0;

  // Derived destructors call this first, so the body never runs on a half-destroyed object.
  void TerminateAndWait();

  // Queues `message` for the owner.
  void PostMessage(int message);
  // Hands `path` to the owner's WM_CURRENT_PATH handling and waits until it has run there, or
  // until Terminate. The handling may still run after a Terminate released the wait; it then
  // works on its own copy of the path.
  void SendCurrentPath(const std::string& path);
  // SendCurrentPath when the owner has asked for a path since the last one.
  void OfferCurrentPath(const std::string& path);

  TQKThreadOwner& Owner() { return owner_; }

 private:
  struct SendState;

  TQKThreadOwner& owner_;
  std::shared_ptr<std::atomic<bool>> terminated_;
  std::shared_ptr<SendState> pending_;  // the send the worker waits in, if any
  std::thread thread_;
};
