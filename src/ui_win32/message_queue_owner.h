// The owner side of the worker threads, built on a window's message queue: a posted task is
// a message to that window, run when its thread's message loop (or a modal dialog's) hands
// the message to the window.
#pragma once

#include "platform/windows/win_api.h"

#include "engine/worker_thread.h"

class TQKWin32ThreadOwner : public TQKThreadOwner {
 public:
  // The message that carries a task (lParam: the task, owned by the message).
  static constexpr UINT kTaskMessage = WM_APP + 1;

  // Set once the window exists (its WM_INITDIALOG).
  void SetOwnerWindow(HWND window) { window_ = window; }

  // Queues `task` onto the window's thread. Any thread.
  void Post(std::function<void()> task) override;

  // The window's procedure passes every message here first; true when it was a task (which
  // has run then) or the path-request timer.
  bool RunTask(UINT message, WPARAM wParam, LPARAM lParam);

  // While on, asks the workers for a fresh current path about 30 times a second. Window
  // thread only.
  void SetPathRequests(bool on);

 private:
  HWND window_ = nullptr;
};
