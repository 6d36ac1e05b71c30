/*
 * Sizes and shows the program's dialogs. FitDesignSize grows a dialog from its design size to what
 * its laid-out texts need. ShowModalCentred runs a dialog modally over its owner's window, and
 * restores and saves the dialog's size when asked to.
 */
#include "ui/qk_modal.h"

#include <QDialog>
#include <QLayout>
#include <QWidget>
#include <algorithm>

#include "ui/qk_window_state.h"

void FitDesignSize(QDialog* dialog, const QSize& design) {
  // Controls on hidden pages don't tell their layouts that their texts changed.
  for (QWidget* control : dialog->findChildren<QWidget*>()) control->updateGeometry();
  for (QLayout* layout : dialog->findChildren<QLayout*>()) layout->invalidate();
  const QSize least = dialog->minimumSizeHint();
  const int width = std::max(design.width(), least.width());
  // heightForWidth covers word-wrapped labels that need more lines at the chosen width; when it
  // returns -1, std::max ignores it.
  const int height = std::max({design.height(), least.height(), dialog->heightForWidth(width)});
  dialog->resize(width, height);
}

int ShowModalCentred(QDialog* dialog, TQKDialogSize size) {
  const bool remembered = size == TQKDialogSize::Remembered;
  if (remembered) RestoreDialogSize(dialog);
  if (QWidget* owner = dialog->parentWidget()) {
    const QRect frame = owner->window()->frameGeometry();
    dialog->move(frame.center() - dialog->rect().center());
  }
  const int result = dialog->exec();
  if (remembered) SaveDialogSize(dialog);
  return result;
}
