/*
 * Remembers dialog sizes in an INI file whose path StateFile holds. UseWindowStateOf must run
 * first: while that path is empty, nothing is read or written. PlaceDialog scales a size saved at
 * 96 dpi by the owner's DpiScalePercent and centres it with PlaceCentred inside the monitor's work
 * area. SaveDialogSize scales the restored size back by the dialog's own percentage.
 */
#include "ui_win32/window_state.h"

#include "front/window_place.h"
#include "platform/path_text.h"
#include "platform/windows/win_text.h"
#include "ui_win32/screen.h"

namespace {

std::string& StateFile() {
  static std::string file;
  return file;
}

struct TSavedSize {
  TQKSize size;
  bool maximised = false;
};

// The number saved as `key` under `name`, 0 when there is none. The file must be named by its
// full path: the profile functions look for a bare name in the Windows folder.
int ReadNumber(const char* name, const wchar_t* key) {
  return static_cast<int>(
      GetPrivateProfileIntW(Wide(name).c_str(), key, 0, Wide(StateFile()).c_str()));
}

void WriteNumber(const char* name, const wchar_t* key, int value) {
  WritePrivateProfileStringW(Wide(name).c_str(), key, std::to_wstring(value).c_str(),
                             Wide(StateFile()).c_str());
}

// True only when both Width and Height are above zero, so a missing key (read as 0) counts as
// nothing saved. A null name or an unset state file gives false before any read.
bool ReadSavedSize(const char* name, TSavedSize& saved) {
  if (name == nullptr || StateFile().empty()) return false;
  saved.size = TQKSize{ReadNumber(name, L"Width"), ReadNumber(name, L"Height")};
  saved.maximised = ReadNumber(name, L"Maximized") != 0;
  return saved.size.width > 0 && saved.size.height > 0;
}

TQKRect RectOf(const RECT& rect) {
  return TQKRect{rect.left, rect.top, rect.right, rect.bottom};
}

TQKSize SizeOf(const RECT& rect) {
  return TQKSize{rect.right - rect.left, rect.bottom - rect.top};
}

// Sizes at 96 dpi to pixels at `percent` and back, rounded.
int ToPixels(int size, int percent) {
  // Adding 50 rounds half up: 333 at 125 percent is (41625 + 50) / 100 = 416.
  return (size * percent + 50) / 100;
}

int To96Dpi(int pixels, int percent) {
  // Adding percent / 2 rounds to the nearest value, and percent must not be 0. For example, 416 at
  // 125 percent is (41600 + 62) / 125 = 333, so the round trip back to 333 holds here.
  return (pixels * 100 + percent / 2) / percent;
}

}  // namespace

void UseWindowStateOf(const std::string& configFile) {
  wchar_t full[MAX_PATH * 4] = L"";
  // GetFullPathNameW returns 0 on failure, and a size not below the buffer when the path does not
  // fit. Both leave the state file empty, which turns saving and restoring off.
  const DWORD length = GetFullPathNameW(Wide(configFile).c_str(), MAX_PATH * 4, full, nullptr);
  StateFile() = length > 0 && length < MAX_PATH * 4
                    ? JoinPath(FolderOfPath(Utf8(full)), "window-state.ini")
                    : std::string();
}

std::string WindowStateFile() {
  return StateFile();
}

int PlaceDialog(HWND dialog, HWND owner, const char* name) {
  // Left maximised the last time it was shown: its normal size is what gets placed.
  if (IsZoomed(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  RECT ownerRect{}, box{};
  GetWindowRect(owner != nullptr ? owner : GetDesktopWindow(), &ownerRect);
  GetWindowRect(dialog, &box);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST),
                  &monitor);
  TQKSize wanted = SizeOf(box);
  TSavedSize saved;
  const bool remembered = ReadSavedSize(name, saved);
  if (remembered) {
    const int percent = DpiScalePercent(owner);
    wanted = TQKSize{ToPixels(saved.size.width, percent), ToPixels(saved.size.height, percent)};
  }
  MINMAXINFO limits{};
  // Sent directly so that the dialog's own handling fills ptMinTrackSize, which PlaceCentred gets
  // as the smallest size allowed.
  SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  const TQKRect place =
      PlaceCentred(RectOf(ownerRect), wanted,
                   TQKSize{static_cast<int>(limits.ptMinTrackSize.x),
                           static_cast<int>(limits.ptMinTrackSize.y)},
                   RectOf(monitor.rcWork));
  // Neither activation nor z-order changes, and the dialog stays hidden until the caller shows it
  // with the returned command.
  SetWindowPos(dialog, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return remembered && saved.maximised ? SW_SHOWMAXIMIZED : SW_SHOW;
}

void SaveDialogSize(HWND dialog, const char* name) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (StateFile().empty() || !GetWindowPlacement(dialog, &placement)) return;
  const int percent = DpiScalePercent(dialog);
  // rcNormalPosition is the restored rectangle even while the dialog is maximised, so a maximised
  // dialog keeps its normal size.
  const TQKSize size = SizeOf(placement.rcNormalPosition);
  WriteNumber(name, L"Width", To96Dpi(size.width, percent));
  WriteNumber(name, L"Height", To96Dpi(size.height, percent));
  WriteNumber(name, L"Maximized", IsZoomed(dialog) ? 1 : 0);
}
