// The scale of the monitor a window is on: sizes given in pixels at 96 dpi are multiplied by
// it. The program is aware of each monitor's scale (its manifest says so), so a window that
// moves to another monitor asks again (WM_DPICHANGED).
#pragma once

#include "platform/windows/win_api.h"

// The scale of `window`'s monitor in percent (100 at 96 dpi); the system's scale without a
// window, and on Windows before 10, which has no scale per monitor.
int DpiScalePercent(HWND window = nullptr);
