// The found-files and deleted-files lists: the rows of a table model, one line each, all of
// one height, under a header that sizes the columns and sorts by them. The view keeps nothing
// per row and lays out only the rows in view, so ten million rows open, change order and
// scroll as quickly as a hundred (Qt's tree and table views keep an item or a header section
// per row, built again whenever the rows change order). It scrolls by whole rows; the current
// row shows its focus across the whole line. Window thread only.
#pragma once

#include <QAbstractItemView>

class QHeaderView;

class TQKRowView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit TQKRowView(QWidget* parent = nullptr);

  QHeaderView* header() const { return header_; }
  int columnWidth(int column) const;
  // The height of every row.
  int RowHeight() const;

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  // The widest cell of the rows in view and of as many rows below as the header's
  // resizeContentsPrecision allows (not of every row: there may be millions).
  int sizeHintForColumn(int column) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int RowCount() const;
  int TopRow() const;
  // The rows that fit in the viewport whole, at least one.
  int FullRows() const;
  // The row at `y` in the viewport, which may lie outside the rows.
  int64_t RowAt(int y) const;
  // The top of `row` in the viewport, kept within what a QRect holds.
  int RowTop(int row) const;
  void PaintRow(QPainter& painter, const QStyleOptionViewItem& base, int row,
                const QRect& area) const;

  QHeaderView* header_;
  mutable int row_height_ = 0;  // 0: to be measured
  bool laying_out_ = false;
};
