/*
 * Measures text by selecting the control's font into its device context, and puts the old object
 * back before releasing the context.
 */
#include "ui_win32/text_width.h"

#include "platform/windows/win_text.h"

int TextWidth(HWND control, const std::string& text) {
  const std::wstring wide = Wide(text);
  HDC dc = GetDC(control);
  // A null from WM_GETFONT means the control draws in the system font.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return extent.cx;
}
