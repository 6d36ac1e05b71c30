// One item of a list view as a screen reader reads it: a leaf whose parent is the view, with
// its place on the screen, its state (greyed out, tick, selection, focus, in view) and, when
// it can be ticked now, a toggle action. What the item is (its index, role and texts) the
// derived class says. Window thread only.
#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>

class TQKViewItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit TQKViewItemAccessible(QAbstractItemView* view) : view_(view) {}

  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::State state() const override;

  // Only an item that can be ticked now offers the toggle.
  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  QAbstractItemView* View() const { return view_; }
  // The model index the item reads; valid while isValid() holds.
  virtual QModelIndex Index() const = 0;
  // Whether the item is the view's current one.
  virtual bool IsCurrent() const { return view_->currentIndex() == Index(); }

 private:
  QPointer<QAbstractItemView> view_;
};
