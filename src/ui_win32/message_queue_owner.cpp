/*
 * Carries tasks from any thread to the owner window's thread as heap-allocated functions inside
 * posted messages. Ownership passes with the message and ends in RunTask. RunTask also answers the
 * path timer.
 */
#include "ui_win32/message_queue_owner.h"

#include <memory>

namespace {
constexpr UINT_PTR kPathTimer = 0x5A17;
constexpr UINT kPathRequestMs = 33;
}  // namespace

void TQKWin32ThreadOwner::Post(std::function<void()> task) {
  auto* message = new std::function<void()>(std::move(task));
  // When posting fails, nobody will receive the message, so the task is freed here.
  if (!PostMessageW(window_, kTaskMessage, 0, reinterpret_cast<LPARAM>(message))) delete message;
}

bool TQKWin32ThreadOwner::RunTask(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPathTimer) {
    RequestPath();
    return true;
  }
  if (message != kTaskMessage) return false;
  // The unique_ptr frees the task after it runs, even if it throws.
  std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
  (*task)();
  return true;
}

void TQKWin32ThreadOwner::SetPathRequests(bool on) {
  if (on) {
    // Asks once at once and then about every 33 ms (about 30 times a second).
    RequestPath();
    SetTimer(window_, kPathTimer, kPathRequestMs, nullptr);
  } else {
    KillTimer(window_, kPathTimer);
  }
}
