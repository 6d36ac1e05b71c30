// The options dialog, beyond what the main window uses of it (main_window_dialogs.h): the working
// copy's operations, and what the tests and the pictures of the documentation look at.
// Window thread only, after CreateFrmOptions.
#pragma once

#include "platform/windows/win_api.h"

#include <string>

#include "config/qk_config.h"

class TQKMaskListBox;

// The dialog, or null before CreateFrmOptions.
HWND FrmOptionsHandle();

// Sets every control from `rec` (all of it but the drives and the language).
void LoadSettings(const TQKRecordConfig& rec);
// Writes every control back into the settings, disabled ones included.
void StoreSettings();

// Adds `text` to the mask list `listId` exactly as typed, unless it is empty; an entry equal
// to it without regard to case is selected instead of adding a second one. Widens the list's
// scroll extent for `text`.
void AddMask(const std::string& text, int listId);
// Removes the selected entries of the mask list `listId` and selects the entry that took the
// place of the first one removed (the last entry when that was at the end); nothing selected
// leaves nothing selected.
void RemoveSelectedMasks(int listId);

// The mask list `listId` (lbFileSearchMasks, lbFileExceptions, lbDirectoryExceptions).
const TQKMaskListBox& FrmOptionsMaskList(int listId);
