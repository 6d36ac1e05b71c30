// The sizes the user gave the resizable dialogs, and whether they were maximised, kept across
// runs in "window-state.ini" beside the configuration file in use: an installed copy keeps it
// in the user's own settings folder, a portable copy in its own folder. A size is kept at
// 96 dpi and scaled to the monitor the dialog opens on. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

// The state file of the configuration file `configFile`; set once at start-up.
void UseWindowStateOf(const std::string& configFile);
std::string WindowStateFile();

// Places the hidden `dialog` centred on `owner` (the desktop without one), within the work
// area of the owner's monitor: at the size saved under `name` when `name` is given and a size
// was saved, else at its present size. Returns how to show it: SW_SHOWMAXIMIZED when it was
// saved maximised, else SW_SHOW.
int PlaceDialog(HWND dialog, HWND owner, const char* name);

// Saves the size `dialog` has when not maximised, and whether it is maximised, under `name`.
void SaveDialogSize(HWND dialog, const char* name);
