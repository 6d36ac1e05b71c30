// Stands in for the found-files, deleted-files and options dialogs until their units exist
// (each unit that lands takes its part out of this file): no review means no deletion.
#include "ui_win32/qk_frm_dialogs.h"

void CreateFrmOptions(HWND, TQKConfig&) {}
void ShowFrmOptions() {}
void LocalizeFrmOptions() {}

void CreateFrmSelect(HWND) {}
bool ShowFoundFiles(TQKFileList&, TQKDeleteMode) { return false; }
void LocalizeFrmSelect() {}

void CreateFrmDeleted(HWND) {}
void ShowDeletedFiles(TQKFileList&, bool, TQKDeleteMode) {}
void LocalizeFrmDeleted() {}
