#include "ui/modal.h"

#include <QDialog>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "front/window_place.h"
#include "ui/window_state.h"

QSize FreshMinimumSize(QDialog* dialog) {
  // Hidden controls don't tell their layouts that their texts changed.
  for (QWidget* control : dialog->findChildren<QWidget*>()) control->updateGeometry();
  for (QLayout* layout : dialog->findChildren<QLayout*>()) layout->invalidate();
  return dialog->minimumSizeHint();
}

void FitDesignSize(QDialog* dialog, const QSize& design) {
  const QSize least = FreshMinimumSize(dialog);
  const int width = std::max(design.width(), least.width());
  const int height = std::max({design.height(), least.height(), dialog->heightForWidth(width)});
  dialog->resize(width, height);
}

namespace {

TQKRect RectOf(const QRect& rect) {
  return TQKRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Centres `dialog` at the size `wanted` on the window it belongs to (on its screen without
// one): no smaller than its layout needs, within the screen's free area.
void PlaceOnScreen(QDialog* dialog, const QSize& wanted) {
  const QScreen* screen = dialog->screen();
  if (screen == nullptr) return;
  const QRect work = screen->availableGeometry();
  const QWidget* owner = dialog->parentWidget();
  const QRect around = owner != nullptr ? owner->window()->frameGeometry() : work;
  const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
  const TQKRect place =
      PlaceCentred(RectOf(around), TQKSize{wanted.width(), wanted.height()},
                   TQKSize{least.width(), least.height()}, RectOf(work));
  dialog->resize(place.right - place.left, place.bottom - place.top);
  dialog->move(place.left, place.top);
}

}  // namespace

int ShowModalCentred(QDialog* dialog, TQKDialogSize size) {
  const bool remembered = size == TQKDialogSize::Remembered;
  const QSize saved = remembered ? SavedDialogSize(dialog) : QSize();
  PlaceOnScreen(dialog, saved.isValid() ? saved : dialog->size());
  const int result = dialog->exec();
  if (remembered) SaveDialogSize(dialog);
  return result;
}
