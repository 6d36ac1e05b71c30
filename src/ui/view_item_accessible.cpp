/*
 * Answers a screen reader's questions about one list-view item, using the view and the model index
 * the derived class supplies. The parent, the screen rectangle and the state flags come from the
 * view, and the toggle action writes the check state back to the model. rect and state test
 * isValid first, and the actions go through state.
 */
#include "ui/view_item_accessible.h"

QAccessibleInterface* TQKViewItemAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(view_);
}

QRect TQKViewItemAccessible::rect() const {
  if (!isValid()) return QRect();
  // visualRect is in viewport coordinates, so it is shifted by the viewport's screen origin. For
  // example, an item at (0, 40) in a viewport whose origin is at (100, 200) reads as (100, 240).
  return view_->visualRect(Index()).translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State TQKViewItemAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  const QModelIndex index = Index();
  const Qt::ItemFlags flags = index.flags();
  const QVariant tick = index.data(Qt::CheckStateRole);
  state.disabled = !(flags & Qt::ItemIsEnabled) || !view_->isEnabled();
  // The flag alone is not enough; the model must also return a check state for the item.
  state.checkable = (flags & Qt::ItemIsUserCheckable) && tick.isValid();
  state.checked = tick.toInt() == Qt::Checked;
  state.selectable = (flags & Qt::ItemIsSelectable) != 0;
  state.focusable = state.selectable;
  state.selected = view_->selectionModel()->isSelected(index);
  state.focused = view_->hasFocus() && IsCurrent();
  state.invisible =
      !view_->isVisible() || !view_->viewport()->rect().intersects(view_->visualRect(index));
  return state;
}

QStringList TQKViewItemAccessible::actionNames() const {
  const QAccessible::State now = state();
  if (now.checkable && !now.disabled) return {toggleAction()};
  return {};
}

void TQKViewItemAccessible::doAction(const QString& name) {
  // Goes through actionNames again, so a toggle asked of a greyed or untickable item does nothing.
  if (name != toggleAction() || actionNames().isEmpty()) return;
  const QModelIndex index = Index();
  const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  view_->model()->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
