/*
 * Small helpers for the dialogs: reading and setting control texts as UTF-8, showing byte counts
 * in MB and laying out a caption with its size label. LimitTrackSize also sets a minimum dialog
 * size that grows with the DPI scale.
 */
#include "ui_win32/qk_file_list_dialog.h"

#include <algorithm>

#include "i18n/gnugettext.h"
#include "platform/windows/win_text.h"
#include "system/qk_helper.h"
#include "ui_win32/qk_screen.h"

void ShowSize(HWND dialog, int id, int64_t bytes) {
  SetControlText(dialog, id, Helper->SizeInMB(bytes) + " " + TranslateText("MB"));
}

void PlaceSizeLabel(HWND dialog, int captionId, int sizeId) {
  HWND caption = GetDlgItem(dialog, captionId);
  HWND size = GetDlgItem(dialog, sizeId);
  RECT place{};
  GetWindowRect(caption, &place);
  // Converts the rectangle's two corners from screen to dialog client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  const std::wstring text = Wide(ControlText(dialog, captionId));
  HDC dc = GetDC(caption);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(caption, dc);
  const int height = place.bottom - place.top;
  // The caption shrinks to the width of its text, so the size label can sit right after it.
  SetWindowPos(caption, nullptr, place.left, place.top, extent.cx, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The gap is 8 pixels at 100%; at 150% it is 8*150/100 = 12.
  const int left = place.left + extent.cx + 8 * DpiScalePercent() / 100;
  RECT dialogRect{};
  GetClientRect(dialog, &dialogRect);
  SetWindowPos(size, nullptr, left, place.top, std::max<int>(0, dialogRect.right / 3), height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void LimitTrackSize(MINMAXINFO* limits) {
  // 600×300 at 100%; at 125% this becomes 750×375.
  limits->ptMinTrackSize.x = 600 * DpiScalePercent() / 100;
  limits->ptMinTrackSize.y = 300 * DpiScalePercent() / 100;
}

std::string ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // One more character than the length, for the terminating null GetWindowTextW writes.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  // Trimmed to the count actually copied, which may be shorter than the reported length.
  text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
  return Utf8(text);
}

void SetControlText(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextW(dialog, id, Wide(text).c_str());
}
