// How a screen reader reads a check list (TQKCheckListBox): a list whose children are its
// rows, each with its text, its description, its tick, and whether it is greyed out, and a
// toggle action on the rows that can be ticked. Window thread only.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

class QAbstractItemView;

class TQKCheckListAccessible : public QAccessibleWidget {
 public:
  explicit TQKCheckListAccessible(QAbstractItemView* view);
  // Frees the rows' interfaces this list made.
  ~TQKCheckListAccessible() override;

  int childCount() const override;
  // The interface of row `index`, made when first asked for and kept while the row is there.
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  // The current row while the list has the focus.
  QAccessibleInterface* focusChild() const override;

 private:
  QAbstractItemView* View() const;

  mutable std::vector<QAccessible::Id> rows_;  // by row; 0 where none was made yet
};
