// Showing a window made at start-up modally, the way each of the program's dialogs is shown:
// its owner is disabled, the dialog is centred on the owner within the owner's monitor and
// shown, and a message loop runs until the dialog ends itself with EndModal; then the owner is
// enabled again, and the dialog is hidden (not destroyed) for the next time. Window thread
// only.
#pragma once

#include "platform/windows/win_api.h"

// Shows `dialog` modally over its owner and returns the result it ended with (IDCANCEL when
// the program's message loop ended meanwhile). With `rememberAs`, the dialog opens at the size
// it was last given (in this run or an earlier one) under that name, and saves its size when
// it ends.
INT_PTR ShowModal(HWND dialog, const char* rememberAs = nullptr);

// Ends the modal showing of `dialog` with `result`.
void EndModal(HWND dialog, INT_PTR result);

// Whether `dialog` is being shown modally now.
bool IsShownModally(HWND dialog);

// A dialog's answer to WM_NOTIFY: `handle(header, result)` says whether it took the
// notification; its result is then left for the dialog manager and TRUE returned, else FALSE
// (the default handling).
template <typename Handler>
INT_PTR AnswerNotify(HWND dialog, LPARAM lParam, Handler handle) {
  LRESULT result = 0;
  if (!handle(reinterpret_cast<const NMHDR*>(lParam), result)) return FALSE;
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}
