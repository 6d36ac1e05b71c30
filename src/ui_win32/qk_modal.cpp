/*
 * Runs a dialog modally with its own message loop. ShowModal disables the owner, centres and shows
 * the dialog, and pumps messages until EndModal marks the dialog's entry in a shared map as ended.
 * That map, keyed by the dialog's handle, is the only state the functions share. EndModal on a
 * dialog that is not in the map does nothing. A quit message seen inside the loop is posted again
 * afterwards, so the outer loop stops too.
 */
#include "ui_win32/qk_modal.h"

#include <map>

namespace {

// The dialogs shown modally now, with their result once ended.
struct TModalState {
  bool ended = false;
  // Kept when the loop ends by WM_QUIT before EndModal is called.
  INT_PTR result = IDCANCEL;
};

std::map<HWND, TModalState>& Shown() {
  static std::map<HWND, TModalState> shown;
  return shown;
}

void CentreOnOwner(HWND dialog, HWND owner) {
  RECT outer{}, box{};
  // With no owner the dialog centres on the desktop.
  GetWindowRect(owner != nullptr ? owner : GetDesktopWindow(), &outer);
  GetWindowRect(dialog, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  // Example: an owner at left 100 and 800 wide, with a dialog 300 wide, puts the dialog at x = 100
  // + (800 - 300) / 2 = 350.
  SetWindowPos(dialog, nullptr, outer.left + (outer.right - outer.left - width) / 2,
               outer.top + (outer.bottom - outer.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR ShowModal(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  // Resets any earlier state for this handle, so showing the same dialog again starts unended.
  Shown()[dialog] = TModalState{};
  if (owner != nullptr) EnableWindow(owner, FALSE);
  CentreOnOwner(dialog, owner);
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  MSG message;
  bool quit = false;
  while (!Shown()[dialog].ended) {
    // GetMessageW gives 0 for WM_QUIT and -1 on error; both leave the loop.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Gives the dialog its Tab, Enter and Escape handling.
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const INT_PTR result = Shown()[dialog].result;
  Shown().erase(dialog);
  // The owner is enabled again before the dialog hides, so activation can return to it.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
  if (owner != nullptr) SetActiveWindow(owner);
  // WM_QUIT's wParam is the exit code.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
  return result;
}

void EndModal(HWND dialog, INT_PTR result) {
  auto found = Shown().find(dialog);
  if (found == Shown().end()) return;
  found->second.ended = true;
  found->second.result = result;
  // Makes a waiting GetMessageW return, so the loop sees the ended flag.
  PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the loop
}

bool IsShownModally(HWND dialog) {
  return Shown().count(dialog) != 0;
}
