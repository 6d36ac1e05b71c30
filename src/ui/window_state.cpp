/*
 * Keeps dialog sizes in an INI file under the user's generic configuration folder, keyed by each
 * dialog's object name. Dialogs that share an object name therefore share one entry.
 */
#include "ui/window_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

QString SizeKey(const QWidget* dialog) {
  return dialog->objectName() + QStringLiteral("/size");
}

}  // namespace

QString WindowStateFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/sweepline/window-state.ini");
}

QSize SavedDialogSize(const QWidget* dialog) {
  const QSettings state(WindowStateFile(), QSettings::IniFormat);
  const QSize saved = state.value(SizeKey(dialog)).toSize();
  // A missing value converts to an invalid size; an empty size is rejected too.
  return saved.isValid() && !saved.isEmpty() ? saved : QSize();
}

void SaveDialogSize(const QWidget* dialog) {
  const QString file = WindowStateFile();
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSettings state(file, QSettings::IniFormat);
  state.setValue(SizeKey(dialog), dialog->size());
}
