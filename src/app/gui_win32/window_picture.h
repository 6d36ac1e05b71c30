// A picture of a window as the screen shows it, frame included, saved as a PNG file.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// Copies what the screen shows of `window` (it must be visible and painted) into the PNG file
// `path` (UTF-8). False when the picture can't be taken or written.
bool SaveWindowPicture(HWND window, const std::string& path);
