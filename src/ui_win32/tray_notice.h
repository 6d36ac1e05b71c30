// A notice from the notification area: an icon of the program with a balloon (a toast on
// Windows 10 and later) showing a title and a text. The icon goes again when the balloon
// closes, is clicked, or after a few seconds at the latest, whichever comes first; then the
// owner hears of it. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <functional>
#include <string>

class TQKTrayNotice {
 public:
  // The message the notification area sends to the owner about the icon, and the owner's
  // timer that ends the notice at the latest.
  static constexpr UINT kIconMessage = WM_APP + 2;
  static constexpr UINT_PTR kEndTimer = 0x7E4D;

  TQKTrayNotice() = default;
  ~TQKTrayNotice() { Remove(); }
  TQKTrayNotice(const TQKTrayNotice&) = delete;
  TQKTrayNotice& operator=(const TQKTrayNotice&) = delete;

  // Shows `title` and `text` (UTF-8) with `icon` from an icon owned by `owner`; `ended` is
  // called once the notice is over. False when the notification area did not take the icon
  // (`ended` is then not called).
  bool Show(HWND owner, HICON icon, const std::string& title, const std::string& text,
            std::function<void()> ended);

  // The owner's window procedure passes its messages here first; true when it was about the
  // notice.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  NOTIFYICONDATAW IconData() const;
  void Remove();
  void End();

  HWND owner_ = nullptr;
  bool shown_ = false;
  std::function<void()> ended_;
};
