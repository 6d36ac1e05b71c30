// What the main window uses of the found-files, deleted-files and options dialogs. Each is
// one window made at start-up, hidden, owned by the main window, and shown modally when
// asked; each re-translates itself on a language switch. Their units (qk_frm_select,
// qk_frm_deleted, qk_frm_options) implement these. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include "config/qk_config.h"

class TQKFileList;

// Options dialog: edits `config`, which must outlive it. True when the user left it with OK
// (the settings then hold what the dialog showed).
void CreateFrmOptions(HWND owner, TQKConfig& config);
bool ShowFrmOptions();
void LocalizeFrmOptions();

// Found-files dialog: the review of a run's found entries; the ticks are written into the
// records. True when the user went on with "Next".
void CreateFrmSelect(HWND owner);
bool ShowFoundFiles(TQKFileList& list, TQKDeleteMode mode);
void LocalizeFrmSelect();

// Deleted-files dialog: the report of a run.
void CreateFrmDeleted(HWND owner);
void ShowDeletedFiles(TQKFileList& list, bool cancelled, TQKDeleteMode mode);
void LocalizeFrmDeleted();
