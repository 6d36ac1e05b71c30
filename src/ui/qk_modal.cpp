#include "ui/qk_modal.h"

#include <QDialog>
#include <algorithm>

void FitFixedSize(QDialog* dialog, const QSize& design) {
  const QSize least = dialog->minimumSizeHint();
  const int width = std::max(design.width(), least.width());
  const int height = std::max({design.height(), least.height(), dialog->heightForWidth(width)});
  dialog->setFixedSize(width, height);
}

int ShowModalCentred(QDialog* dialog) {
  if (QWidget* owner = dialog->parentWidget()) {
    const QRect frame = owner->window()->frameGeometry();
    dialog->move(frame.center() - dialog->rect().center());
  }
  return dialog->exec();
}
