#include "ui/check_list_accessible.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>

namespace {

// One row of a check list as a screen reader reads it.
class TQKCheckListItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TQKCheckListItem(QAbstractItemView* view, const QModelIndex& index)
      : view_(view), index_(index) {}

  int Row() const { return index_.row(); }

  bool isValid() const override { return view_ && index_.isValid(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(view_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return QString();
    if (kind == QAccessible::Name) return index_.data(Qt::DisplayRole).toString();
    if (kind == QAccessible::Description)
      return index_.data(Qt::AccessibleDescriptionRole).toString();
    return QString();
  }

  QRect rect() const override {
    if (!isValid()) return QRect();
    return view_->visualRect(index_).translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const Qt::ItemFlags flags = index_.flags();
    const QVariant tick = index_.data(Qt::CheckStateRole);
    state.disabled = !(flags & Qt::ItemIsEnabled) || !view_->isEnabled();
    state.checkable = (flags & Qt::ItemIsUserCheckable) && tick.isValid();
    state.checked = tick.toInt() == Qt::Checked;
    state.selectable = (flags & Qt::ItemIsSelectable) != 0;
    state.focusable = state.selectable;
    state.selected = view_->selectionModel()->isSelected(index_);
    state.focused = view_->hasFocus() && view_->currentIndex() == index_;
    state.invisible =
        !view_->isVisible() || !view_->viewport()->rect().intersects(view_->visualRect(index_));
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Only a row that can be ticked now offers the toggle.
  QStringList actionNames() const override {
    const QAccessible::State now = state();
    if (now.checkable && !now.disabled) return {toggleAction()};
    return {};
  }

  void doAction(const QString& name) override {
    if (name != toggleAction() || actionNames().isEmpty()) return;
    const bool ticked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    view_->model()->setData(index_, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAbstractItemView> view_;
  QPersistentModelIndex index_;
};

}  // namespace

TQKCheckListAccessible::TQKCheckListAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

TQKCheckListAccessible::~TQKCheckListAccessible() {
  for (QAccessible::Id id : rows_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView* TQKCheckListAccessible::View() const {
  return static_cast<QAbstractItemView*>(widget());
}

int TQKCheckListAccessible::childCount() const { return View()->model()->rowCount(); }

QAccessibleInterface* TQKCheckListAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  if (rows_.size() <= static_cast<size_t>(index)) rows_.resize(index + 1, 0);
  QAccessible::Id& id = rows_[index];
  if (id != 0) {
    auto* made = static_cast<TQKCheckListItem*>(QAccessible::accessibleInterface(id));
    if (made != nullptr && made->isValid() && made->Row() == index) return made;
    if (made != nullptr) QAccessible::deleteAccessibleInterface(id);  // its row went or moved
  }
  auto* item = new TQKCheckListItem(View(), View()->model()->index(index, 0));
  id = QAccessible::registerAccessibleInterface(item);
  return item;
}

int TQKCheckListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* item = dynamic_cast<const TQKCheckListItem*>(child);
  if (item == nullptr || !item->isValid() || item->parent() != this) return -1;
  return item->Row();
}

QAccessibleInterface* TQKCheckListAccessible::childAt(int x, int y) const {
  const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
  return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TQKCheckListAccessible::focusChild() const {
  const QModelIndex current = View()->currentIndex();
  return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}
