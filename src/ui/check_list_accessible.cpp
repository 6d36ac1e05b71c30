/*
 * Gives a check list an accessible tree. TQKCheckListAccessible stands for the view and makes a
 * TQKCheckListItem for a row when a screen reader first asks for it. Each item holds a persistent
 * model index, so it follows its record through inserts and removals. child() keeps the registered
 * ids by row and replaces an item whose row is gone or now sits at another index. The list deletes
 * the interfaces it registered when it is destroyed.
 */
#include "ui/check_list_accessible.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>

#include "ui/view_item_accessible.h"

namespace {

// One row of a check list as a screen reader reads it.
class TQKCheckListItem : public TQKViewItemAccessible {
 public:
  TQKCheckListItem(QAbstractItemView* view, const QModelIndex& index)
      : TQKViewItemAccessible(view), index_(index) {}

  int Row() const { return index_.row(); }

  bool isValid() const override { return View() && index_.isValid(); }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return QString();
    if (kind == QAccessible::Name) return index_.data(Qt::DisplayRole).toString();
    if (kind == QAccessible::Description)
      return index_.data(Qt::AccessibleDescriptionRole).toString();
    return QString();
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

 protected:
  QModelIndex Index() const override { return index_; }

 private:
  // A persistent index becomes invalid when its row is removed, which makes isValid false.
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
  // The id vector grows on demand and is padded with 0 for rows never asked for.
  if (rows_.size() <= static_cast<size_t>(index)) rows_.resize(index + 1, 0);
  QAccessible::Id& id = rows_[index];
  if (id != 0) {
    auto* made = static_cast<TQKCheckListItem*>(QAccessible::accessibleInterface(id));
    // A live item still at this index is reused. For example, after row 1 is removed, the item
    // stored at index 3 now reports Row 2, so it is deleted and a fresh item is made for index 3.
    if (made != nullptr && made->isValid() && made->Row() == index) return made;
    if (made != nullptr) QAccessible::deleteAccessibleInterface(id);  // its row went or moved
  }
  auto* item = new TQKCheckListItem(View(), View()->model()->index(index, 0));
  id = QAccessible::registerAccessibleInterface(item);
  return item;
}

int TQKCheckListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* item = dynamic_cast<const TQKCheckListItem*>(child);
  // Only a valid item whose parent is this list has an index here.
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
