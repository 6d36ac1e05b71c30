// The found-files dialog, beyond what the main window uses of it (main_window_dialogs.h): what
// the tests and the pictures of the documentation look at. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <cstdint>
#include <string>

// The dialog, or null before CreateFrmSelect.
HWND FrmSelectHandle();
// The sum of the sizes of the ticked records, in bytes.
int64_t FrmSelectTickedSize();
// The path of the row that last became selected while the dialog was showing.
const std::string& FrmSelectCurrentPath();
