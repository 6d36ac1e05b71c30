// The window program's own per-user state, apart from the configuration file: the sizes the
// user gave its resizable dialogs, kept across restarts in
// $XDG_CONFIG_HOME/sweepline/window-state.ini (~/.config when unset).
#pragma once

#include <QSize>

class QString;
class QWidget;

// The state file's path.
QString WindowStateFile();

// The size saved under the object name of `dialog`; an invalid size when nothing (readable)
// was saved. Window thread only.
QSize SavedDialogSize(const QWidget* dialog);

// Saves the size of `dialog` under its object name. Window thread only.
void SaveDialogSize(const QWidget* dialog);
