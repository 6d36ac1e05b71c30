// The command-line program as the owner of a worker thread. The worker's messages are queued
// and handled by the main thread while it runs the worker; Ctrl-C cancels the worker as a
// window's Cancel button does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "engine/worker_thread.h"

class InterruptCatcher;

class CliOwner : public TQKThreadOwner {
 public:
  // With `showProgress`, the folder the worker is in is drawn on one self-overwriting line of
  // standard error, when standard error is a terminal.
  explicit CliOwner(bool showProgress);

  // Any thread.
  void Post(std::function<void()> task) override;
  // Main thread (called from Run).
  void HandleMessage(int message, const std::string& path) override;

  // Starts `thread` and handles its messages until `doneMessage` has been handled. A Ctrl-C
  // (or SIGTERM) meanwhile terminates the thread, which still ends with its done message;
  // when that does not come within a short grace period, the process ends at once with exit
  // status 130. Returns false when Ctrl-C cut the run short. Main thread only; one run at a time; `thread` must have
  // been created with this owner and not started.
  bool Run(TQKThread& thread, int doneMessage);

 private:
  void RunQueuedTasks();
  void ShowProgress(const std::string& path);
  // Terminates the running thread once Ctrl-C has been pressed.
  void TakeInterrupt();
  // Ends the process with exit status 130 at once, for a worker that has not stopped within
  // the grace period after Ctrl-C (it may be stuck in the kernel).
  [[noreturn]] void EndWithoutWorker();

  const bool showProgress_;
  TQKThread* running_ = nullptr;
  InterruptCatcher* catcher_ = nullptr;  // while Run runs
  bool interrupted_ = false;
  std::chrono::steady_clock::time_point interruptedAt_;
  int terminalWidth_ = 0;
  bool progressShown_ = false;
  int lastMessage_ = 0;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};
