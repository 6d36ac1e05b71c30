/*
 * Shows a notice balloon from a tray icon. It removes the icon when the balloon times out, hides
 * or is clicked, or when an eight-second timer fires, whichever comes first. End then calls the
 * stored callback once. Show replaces any notice still shown. The owner's window procedure must
 * pass its messages to HandleMessage, or neither ending arrives.
 */
#include "ui_win32/tray_notice.h"

#include <cwchar>
#include <utility>

#include "platform/windows/win_text.h"

namespace {

constexpr UINT kIconId = 1;
// Windows shows a balloon for at least five seconds unless the user asks for longer.
constexpr UINT kLongestMs = 8000;

// Copies `text` into the field `field`, cut to fit.
template <size_t N>
void CopyText(wchar_t (&field)[N], const std::string& text) {
  // Copies at most N - 1 characters; wcsncpy adds no terminator when the text fills them, hence
  // the next line.
  std::wcsncpy(field, Wide(text).c_str(), N - 1);
  field[N - 1] = L'\0';
}

}  // namespace

// The owner and icon id are how the shell identifies the icon when it is added and deleted.
NOTIFYICONDATAW TQKTrayNotice::IconData() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kIconId;
  return data;
}

bool TQKTrayNotice::Show(HWND owner, HICON icon, const std::string& title,
                         const std::string& text, std::function<void()> ended) {
  Remove();
  owner_ = owner;
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_ICON | NIF_TIP | NIF_INFO | NIF_MESSAGE;
  data.uCallbackMessage = kIconMessage;
  data.hIcon = icon;
  CopyText(data.szTip, title);
  CopyText(data.szInfoTitle, title);
  CopyText(data.szInfo, text);
  data.dwInfoFlags = NIIF_INFO;
  // On failure nothing is marked shown and the callback is not stored.
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  shown_ = true;
  data.uVersion = NOTIFYICON_VERSION_4;  // the balloon's ends come as NIN_BALLOON*
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  ended_ = std::move(ended);
  // The timer ends the notice even if the shell never reports the balloon's end.
  SetTimer(owner_, kEndTimer, kLongestMs, nullptr);
  return true;
}

bool TQKTrayNotice::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns true for the messages it consumes, so the caller stops handling them.
  if (message == WM_TIMER && wParam == kEndTimer) {
    End();
    return true;
  }
  if (message != kIconMessage) return false;
  // The low word of lParam carries the balloon event under version 4.
  switch (LOWORD(lParam)) {
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONHIDE:
    case NIN_BALLOONUSERCLICK: End(); break;
    default: break;
  }
  return true;
}

void TQKTrayNotice::Remove() {
  // Nothing to remove when no notice is shown, so repeated calls are harmless.
  if (!shown_) return;
  KillTimer(owner_, kEndTimer);
  NOTIFYICONDATAW data = IconData();
  Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

void TQKTrayNotice::End() {
  // Makes End run once per notice, however many end signals arrive.
  if (!shown_) return;
  Remove();
  // Moved into a local before the call, so a Show inside the callback can store its own callback.
  if (auto ended = std::move(ended_)) ended();
}
