/*
 * Gives a window's scale in percent. It uses GetDpiForWindow where user32 exports it, and the
 * screen's device context when there is no window, no such function or a zero result. For example,
 * 120 dpi gives 120 * 100 / 96 = 125.
 */
#include "ui_win32/screen.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// GetDpiForWindow, which Windows 10 brought; null before.
GetDpiForWindowFunction WindowDpiService() {
  // Looked up once; later calls reuse the stored pointer.
  static const auto service = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return service;
}

}  // namespace

int DpiScalePercent(HWND window) {
  UINT dpi = 0;
  if (WindowDpiService() != nullptr && window != nullptr) dpi = WindowDpiService()(window);
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
  }
  return static_cast<int>(dpi * 100 / 96);
}
