/*
 * Runs a private message loop per modal dialog, with Shown() mapping each dialog to its end flag
 * and result. EndModal sets the flag and posts a message to wake the loop. The loop then reads the
 * result, erases the entry and restores the owner.
 */
#include "ui_win32/modal.h"

#include <map>

#include "ui_win32/window_state.h"

namespace {

// The dialogs shown modally now, with their result once ended.
struct TModalState {
  bool ended = false;
  INT_PTR result = IDCANCEL;
};

std::map<HWND, TModalState>& Shown() {
  static std::map<HWND, TModalState> shown;
  return shown;
}

}  // namespace

INT_PTR ShowModal(HWND dialog, const char* rememberAs) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  Shown()[dialog] = TModalState{};
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(dialog, PlaceDialog(dialog, owner, rememberAs));
  SetForegroundWindow(dialog);
  MSG message;
  bool quit = false;
  while (!Shown()[dialog].ended) {
    // GetMessageW gives 0 for WM_QUIT and -1 on error; both stop the loop with the IDCANCEL
    // default result.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Dialog keys such as Tab, Enter and Esc are handled by IsDialogMessageW and must not be
    // dispatched again.
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const INT_PTR result = Shown()[dialog].result;
  Shown().erase(dialog);
  if (rememberAs != nullptr) SaveDialogSize(dialog, rememberAs);
  if (owner != nullptr) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
  if (owner != nullptr) SetActiveWindow(owner);
  // The WM_QUIT this loop took is posted again so the program's main loop ends too.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
  return result;
}

void EndModal(HWND dialog, INT_PTR result) {
  auto found = Shown().find(dialog);
  if (found == Shown().end()) return;
  found->second.ended = true;
  found->second.result = result;
  // GetMessageW may be blocked; a message makes it return so the loop rechecks `ended`.
  PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the loop
}

bool IsShownModally(HWND dialog) {
  return Shown().count(dialog) != 0;
}
