/*
 * Scale taken from the screen's dpi: 144 dpi gives 150.
 */
#include "ui_win32/qk_screen.h"

#include <windows.h>

int DpiScalePercent() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi * 100 / 96;
}
