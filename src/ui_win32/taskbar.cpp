/*
 * Keeps the wanted state and value in fields whether or not a taskbar object exists. ButtonCreated
 * makes the object anew and Apply pushes the stored values, so progress set before the button
 * existed appears once it does. Show calls Apply only on a change.
 */
#include "ui_win32/taskbar.h"

TQKTaskbarProgress::~TQKTaskbarProgress() {
  Release();
}

UINT TQKTaskbarProgress::ButtonCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

void TQKTaskbarProgress::AcceptButtonCreated(HWND window) {
  ChangeWindowMessageFilterEx(window, ButtonCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

void TQKTaskbarProgress::ButtonCreated(HWND window) {
  // Drops any earlier object, since the message can come again after Explorer restarts.
  Release();
  window_ = window;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ITaskbarList3, reinterpret_cast<void**>(&taskbar_)))) {
    taskbar_ = nullptr;
    return;
  }
  // HrInit must succeed before the other calls are used.
  if (FAILED(taskbar_->HrInit())) {
    Release();
    return;
  }
  Apply();
}

void TQKTaskbarProgress::Show(bool running, int permille) {
  // Example: Show(true, 250) gives TBPF_NORMAL with 250; Show(true, -5) gives TBPF_INDETERMINATE
  // with -1; Show(false, 250) gives TBPF_NOPROGRESS with -1.
  const TBPFLAG state =
      !running ? TBPF_NOPROGRESS : permille < 0 ? TBPF_INDETERMINATE : TBPF_NORMAL;
  const int shown = state == TBPF_NORMAL ? permille : -1;
  if (state == state_ && shown == permille_) return;
  state_ = state;
  permille_ = shown;
  Apply();
}

void TQKTaskbarProgress::Release() {
  if (taskbar_ != nullptr) taskbar_->Release();
  taskbar_ = nullptr;
}

void TQKTaskbarProgress::Apply() {
  if (taskbar_ == nullptr) return;
  taskbar_->SetProgressState(window_, state_);
  if (state_ == TBPF_NORMAL) taskbar_->SetProgressValue(window_, permille_, 1000);
}
