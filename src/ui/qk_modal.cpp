#include "ui/qk_modal.h"

#include <QDialog>

int ShowModalCentred(QDialog* dialog) {
  if (QWidget* owner = dialog->parentWidget()) {
    const QRect frame = owner->window()->frameGeometry();
    dialog->move(frame.center() - dialog->rect().center());
  }
  return dialog->exec();
}
