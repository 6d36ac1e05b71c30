// The deleted-files dialog, beyond what the main window uses of it (main_window_dialogs.h): what
// the tests and the pictures of the documentation look at. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

// The dialog, or null before CreateFrmDeleted.
HWND FrmDeletedHandle();
