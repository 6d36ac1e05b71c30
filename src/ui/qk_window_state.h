// The window program's own per-user state, apart from the configuration file: the sizes the
// user gave its resizable dialogs, kept across restarts in
// $XDG_CONFIG_HOME/sweepline/window-state.ini (~/.config when unset).
#pragma once

class QString;
class QWidget;

// The state file's path.
QString WindowStateFile();

// Gives `dialog` the size saved under its object name, if any, no smaller than its layout
// needs and no larger than the screen it is on; leaves it as it is when nothing (readable)
// was saved. Window thread only.
void RestoreDialogSize(QWidget* dialog);

// Saves the size of `dialog` under its object name. Window thread only.
void SaveDialogSize(const QWidget* dialog);
