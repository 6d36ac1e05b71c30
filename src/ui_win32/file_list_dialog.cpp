/*
 * Helpers shared by the found-files and deleted-files dialogs: they read and write control texts
 * as UTF-8 through the wide Win32 calls, show byte counts as translated megabytes, place a size
 * label beside its caption and set the dialog's smallest track size, with pixel sizes scaled by
 * the screen's DPI percent.
 */
#include "ui_win32/file_list_dialog.h"

#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "platform/windows/win_text.h"
#include "ui_win32/screen.h"
#include "ui_win32/text_width.h"

void ShowSize(HWND dialog, int id, int64_t bytes) {
  SetControlText(dialog, id, Helper->SizeInMB(bytes) + " " + TranslateText("MB"));
}

void PlaceSizeLabel(HWND dialog, int captionId, int sizeId) {
  HWND caption = GetDlgItem(dialog, captionId);
  HWND size = GetDlgItem(dialog, sizeId);
  RECT place{};
  GetWindowRect(caption, &place);
  // GetWindowRect gives screen coordinates; the RECT is passed as its two corner POINTs so that
  // both are mapped into the dialog's client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  const int width = TextWidth(caption, ControlText(dialog, captionId));
  const int height = place.bottom - place.top;
  SetWindowPos(caption, nullptr, place.left, place.top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The gap is 8 pixels at 96 dpi, scaled: at 150 percent, 8 * 150 / 100 = 12 pixels.
  const int left = place.left + width + 8 * DpiScalePercent() / 100;
  // As wide as the largest size it may show, so that it ends before the buttons.
  const int sizeWidth = TextWidth(size, "8888888.88 " + TranslateText("MB"));
  SetWindowPos(size, nullptr, left, place.top, sizeWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void LimitTrackSize(MINMAXINFO* limits) {
  limits->ptMinTrackSize.x = 600 * DpiScalePercent() / 100;
  limits->ptMinTrackSize.y = 300 * DpiScalePercent() / 100;
}

std::string ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // One wide character more than the length, for the null that GetWindowTextW writes; the resize
  // then keeps only the count it returns.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
  return Utf8(text);
}

void SetControlText(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextW(dialog, id, Wide(text).c_str());
}
