/*
 * Gives TQKRowView a screen-reader table whose children are its cells, numbered row × columns +
 * column. Each cell is a TQKRowViewCell that holds only its row and column and reads the model
 * through the view whenever asked. Cells are registered with QAccessible the first time their
 * place is asked for and stay in cells_ until the table is destroyed, which deletes them.
 * Selection goes through the view's selection model and is by whole rows; columns are never
 * selected.
 */
#include "ui/row_view_accessible.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <map>

#include "ui/row_view.h"
#include "ui/view_item_accessible.h"

namespace {

// The cell at a row and a column: it reads what is there now, so it stays right when the
// rows change order, and reports itself invalid once the rows end above it.
class TQKRowViewCell : public TQKViewItemAccessible, public QAccessibleTableCellInterface {
 public:
  TQKRowViewCell(TQKRowView* view, int row, int column)
      : TQKViewItemAccessible(view), row_(row), column_(column) {}

  bool isValid() const override {
    // The cell turns invalid once the model has fewer rows or columns than its place.
    return View() && View()->model() != nullptr && row_ < View()->model()->rowCount() &&
           column_ < View()->model()->columnCount();
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return QString();
    const QModelIndex index = Index();
    if (kind == QAccessible::Description)
      return index.data(Qt::AccessibleDescriptionRole).toString();
    if (kind != QAccessible::Name) return QString();
    const QString spoken = index.data(Qt::AccessibleTextRole).toString();
    // The model's screen-reader text wins; an empty one falls back to the shown text.
    return spoken.isEmpty() ? index.data(Qt::DisplayRole).toString() : spoken;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    // False for a cell past the rows, without asking the selection model.
    return isValid() && View()->selectionModel()->isSelected(Index());
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  QAccessibleInterface* table() const override { return parent(); }

 protected:
  // Places are the model's top-level rows, under no parent.
  QModelIndex Index() const override { return View()->model()->index(row_, column_); }
  // The whole row is current: every cell of the current row has the focus.
  bool IsCurrent() const override { return View()->currentIndex().row() == row_; }

 private:
  int row_, column_;
};

class TQKRowViewTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TQKRowViewTable(TQKRowView* view) : QAccessibleWidget(view, QAccessible::Table) {}
  ~TQKRowViewTable() override {
    for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (index < 0 || index >= childCount()) return nullptr;
    // With 5 columns, child 12 is row 2, column 2.
    return cellAt(index / columns, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const TQKRowViewCell*>(child);
    // Gives -1 for anything that isn't one of this table's cells, or whose place has gone.
    if (cell == nullptr || !cell->isValid() || cell->parent() != this) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Screen coordinates are mapped into the viewport, where indexAt works.
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
  }
  // The current cell while the list has the focus.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = View()->currentIndex();
    return View()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column())
                                                   : nullptr;
  }

  // Made when first asked for, and kept (a cell reads whatever is at its place).
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    // operator[] adds a zero id for a new place, marking it as not yet made. Entries are never
    // removed, so places past the current rows stay and report themselves invalid.
    QAccessible::Id& id = cells_[{row, column}];
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(new TQKRowViewCell(View(), row, column));
    return QAccessible::accessibleInterface(id);
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int column) const override {
    return View()->model()->headerData(column, Qt::Horizontal).toString();
  }
  QString rowDescription(int) const override { return QString(); }
  int columnCount() const override { return View()->model()->columnCount(); }
  int rowCount() const override { return View()->model()->rowCount(); }

  // Selection is by whole rows, so each selected row counts every column.
  int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
      for (int column = 0; column < columnCount(); ++column) cells.push_back(cellAt(row, column));
    return cells;
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
      rows.push_back(index.row());
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override {
    return View()->selectionModel()->isRowSelected(row, QModelIndex());
  }
  bool selectRow(int row) override { return ChangeRow(row, QItemSelectionModel::Select); }
  bool unselectRow(int row) override { return ChangeRow(row, QItemSelectionModel::Deselect); }
  bool selectColumn(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Nothing to do on model changes: cells read their place live.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  TQKRowView* View() const { return static_cast<TQKRowView*>(widget()); }

  bool ChangeRow(int row, QItemSelectionModel::SelectionFlags how) {
    // Refused for rows outside the list, or when the list allows no selection.
    if (row < 0 || row >= rowCount() ||
        View()->selectionMode() == QAbstractItemView::NoSelection)
      return false;
    // In single-selection mode, selecting a row clears the rest first.
    if (View()->selectionMode() == QAbstractItemView::SingleSelection &&
        how == QItemSelectionModel::Select)
      how |= QItemSelectionModel::Clear;
    View()->selectionModel()->select(View()->model()->index(row, 0),
                                     how | QItemSelectionModel::Rows);
    return true;
  }

  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QAccessibleInterface* RowViewAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TQKRowView::staticMetaObject.className())) return nullptr;
  return new TQKRowViewTable(static_cast<TQKRowView*>(object));
}

}  // namespace

void InstallRowViewAccessible() {
  // The static is initialized only once, so only the first call installs the factory.
  static const bool installed = (QAccessible::installFactory(RowViewAccessibleFactory), true);
  (void)installed;
}
