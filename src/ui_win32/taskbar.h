// The run's progress on the main window's taskbar button (ITaskbarList3): a moving bar while
// the search runs, the share done while the deletion runs, nothing when idle. Windows says
// when the button exists with the registered message "TaskbarButtonCreated" (again after
// Explorer restarts); before that, and where the taskbar has no progress (Windows before 7,
// wine), nothing is shown and nothing complains. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

class TQKTaskbarProgress {
 public:
  TQKTaskbarProgress() = default;
  ~TQKTaskbarProgress();
  TQKTaskbarProgress(const TQKTaskbarProgress&) = delete;
  TQKTaskbarProgress& operator=(const TQKTaskbarProgress&) = delete;

  // The message that says the button of a window exists.
  static UINT ButtonCreatedMessage();
  // Lets that message reach `window` even when the program runs elevated and the taskbar
  // does not. Call once the window exists.
  static void AcceptButtonCreated(HWND window);

  // The button of `window` exists (now or anew): the progress shown so far goes onto it.
  void ButtonCreated(HWND window);

  // No progress when `running` is false; else a moving bar when `permille` is negative, and
  // `permille` thousandths of a bar otherwise. Only changes reach the taskbar.
  void Show(bool running, int permille);

 private:
  void Release();
  void Apply();

  HWND window_ = nullptr;
  ITaskbarList3* taskbar_ = nullptr;
  TBPFLAG state_ = TBPF_NOPROGRESS;
  int permille_ = -1;
};
