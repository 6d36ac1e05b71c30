// How wide a text is in a control's font. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// The width of `text` (UTF-8) in pixels, drawn in the font of `control`.
int TextWidth(HWND control, const std::string& text);
