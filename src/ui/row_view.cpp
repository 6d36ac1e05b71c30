/*
 * Draws a table model's rows itself, one line each, all of one height. That height is measured
 * from the style and cached; the vertical scroll bar counts rows rather than pixels, while the
 * horizontal one counts pixels across the header's sections. The header is a child widget that
 * updateGeometries places in the top viewport margin, and its resize, count and geometry signals
 * lay the view out again. Painting, hit tests, selection and scrolling all turn viewport y into
 * rows and back through RowAt and RowTop, counted from TopRow, the scroll bar's value.
 */
#include "ui/row_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "ui/row_view_accessible.h"

TQKRowView::TQKRowView(QWidget* parent)
    : QAbstractItemView(parent), header_(new QHeaderView(Qt::Horizontal, this)) {
  InstallRowViewAccessible();
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSelectionBehavior(SelectRows);
  const auto relayout = [this] {
    updateGeometries();
    viewport()->update();
  };
  connect(header_, &QHeaderView::sectionResized, this, relayout);
  connect(header_, &QHeaderView::sectionCountChanged, this, relayout);
  connect(header_, &QHeaderView::geometriesChanged, this, relayout);
}

void TQKRowView::setModel(QAbstractItemModel* model) {
  QAbstractItemView::setModel(model);
  header_->setModel(model);
}

int TQKRowView::columnWidth(int column) const { return header_->sectionSize(column); }

int TQKRowView::RowHeight() const {
  if (row_height_ == 0) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The sample cell has text and a check indicator, so a row with a tick fits; the floor of 1
    // keeps every division by the height defined.
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    option.text = QStringLiteral("Xg");
    const QSize cell = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    row_height_ = std::max({cell.height(), fontMetrics().height(), 1});
  }
  return row_height_;
}

int TQKRowView::RowCount() const {
  return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int TQKRowView::TopRow() const { return verticalScrollBar()->value(); }

int TQKRowView::FullRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int64_t TQKRowView::RowAt(int y) const {
  const int height = RowHeight();
  // Rounds toward minus infinity: with a height of 20, y = -1 gives -1 and y = -21 gives -2, so a
  // point just above the viewport is the row above TopRow, not TopRow itself.
  const int within = y >= 0 ? y / height : -((-y + height - 1) / height);
  return int64_t{TopRow()} + within;
}

int TQKRowView::RowTop(int row) const {
  const int64_t top = int64_t{row - TopRow()} * RowHeight();
  // The product is taken in 64 bits and clamped to half the int range, so adding a height to it or
  // building a QRect from it can't overflow.
  return static_cast<int>(std::clamp<int64_t>(top, INT_MIN / 2, INT_MAX / 2));
}

QRect TQKRowView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model()) return QRect();
  return QRect(header_->sectionViewportPosition(index.column()), RowTop(index.row()),
               header_->sectionSize(index.column()), RowHeight());
}

void TQKRowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  // Pending layout runs first, so the scroll bar's range is current before its value is set.
  executeDelayedItemsLayout();
  const int row = index.row(), full = FullRows();
  QScrollBar* vertical = verticalScrollBar();
  switch (hint) {
    case PositionAtTop: vertical->setValue(row); break;
    // The scroll bar keeps values inside its range: with 10 full rows, putting row 3 at the bottom
    // gives -6, which becomes 0.
    case PositionAtBottom: vertical->setValue(row - full + 1); break;
    case PositionAtCenter: vertical->setValue(row - full / 2); break;
    case EnsureVisible:
      if (row < TopRow()) {
        // Scrolls only when needed: with TopRow 100 and 10 full rows, row 115 gives the value 106,
        // which leaves it as the last full row.
        vertical->setValue(row);
      } else if (row >= TopRow() + full) {
        vertical->setValue(row - full + 1);
      }
      break;
  }
  const int left = header_->sectionPosition(index.column());
  const int width = header_->sectionSize(index.column());
  const int shown = viewport()->width();
  const int offset = horizontalOffset();
  // A column that starts left of the view, or is wider than it, is aligned by its left edge; one
  // that ends past the right edge is scrolled just into view.
  if (left < offset || width > shown) {
    horizontalScrollBar()->setValue(left);
  } else if (left + width > offset + shown) {
    horizontalScrollBar()->setValue(left + width - shown);
  }
}

QModelIndex TQKRowView::indexAt(const QPoint& point) const {
  const int64_t row = RowAt(point.y());
  const int column = header_->logicalIndexAt(point.x());
  // Negative y is refused because RowAt gives rows above TopRow for it; a column of -1 means x
  // lies past the last section.
  if (point.y() < 0 || row >= RowCount() || column < 0) return QModelIndex();
  return model()->index(static_cast<int>(row), column, rootIndex());
}

int TQKRowView::sizeHintForColumn(int column) const {
  const int rows = RowCount();
  if (rows == 0 || header_->isSectionHidden(column)) return -1;
  // Starts at the last row when the list is scrolled past its end; a resizeContentsPrecision of 0
  // or -1 falls back to the full rows in view.
  const int first = std::min(TopRow(), rows - 1);
  const int last =
      std::min(rows - 1, first + std::max(FullRows(), header_->resizeContentsPrecision()));
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int widest = 0;
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, column, rootIndex());
    widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  return widest;
}

QModelIndex TQKRowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = RowCount();
  if (rows == 0) return QModelIndex();
  const QModelIndex current = currentIndex();
  // With no current cell, any move lands on the first column of the first row.
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= FullRows(); break;
    case MovePageDown: row += FullRows(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft:
    case MoveRight:  // the whole row is current: the columns scroll instead
      horizontalScrollBar()->triggerAction(action == MoveLeft
                                               ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
      return current;
  }
  // Clamped to the rows, keeping the column: with 50 rows, a page down of 10 from row 45 stops at
  // row 49.
  return model()->index(std::clamp(row, 0, rows - 1), current.column(), rootIndex());
}

int TQKRowView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TQKRowView::verticalOffset() const { return TopRow() * RowHeight(); }

bool TQKRowView::isIndexHidden(const QModelIndex& index) const {
  return header_->isSectionHidden(index.column());
}

void TQKRowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int rows = RowCount(), columns = model() != nullptr ? model()->columnCount(rootIndex()) : 0;
  if (rows == 0 || columns == 0) return;
  const QRect area = rect.normalized();
  const auto clamped = [rows](int64_t row) {
    return static_cast<int>(std::clamp<int64_t>(row, 0, rows - 1));
  };
  // Takes the rows under the rect's top and bottom edges, clamped to the list, across every
  // column, so a drag selects whole rows whatever its x: with a height of 20 and TopRow 0, y from
  // 5 to 45 selects rows 0 to 2.
  const QItemSelection rows_in_rect(model()->index(clamped(RowAt(area.top())), 0, rootIndex()),
                                    model()->index(clamped(RowAt(area.bottom())), columns - 1,
                                                   rootIndex()));
  selectionModel()->select(rows_in_rect, command);
}

QRegion TQKRowView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  // One row past the full rows takes in the partly shown row at the bottom.
  const int top = TopRow(), bottom = top + FullRows() + 1;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
    if (first > last) continue;
    const int left = std::min(header_->sectionViewportPosition(range.left()),
                              header_->sectionViewportPosition(range.right()));
    const int right = std::max(visualRect(range.topLeft()).right(),
                               visualRect(range.bottomRight()).right());
    region += QRect(left, RowTop(first), right - left + 1, (last - first + 1) * RowHeight());
  }
  return region;
}

void TQKRowView::updateGeometries() {
  // Placing the header and setting the margins can raise its geometriesChanged signal, which calls
  // here again; the flag stops that recursion.
  if (laying_out_) return;
  laying_out_ = true;
  const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
  setViewportMargins(0, headerHeight, 0, 0);
  const QRect shown = viewport()->geometry();
  header_->setGeometry(shown.left(), shown.top() - headerHeight, shown.width(), headerHeight);
  const int full = FullRows();
  // The top row's range ends where the last row sits at the bottom: 100 rows with 10 full gives 0
  // to 90.
  verticalScrollBar()->setRange(0, std::max(0, RowCount() - full));
  verticalScrollBar()->setPageStep(full);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, std::max(0, header_->length() - shown.width()));
  horizontalScrollBar()->setPageStep(shown.width());
  horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
  header_->setOffset(horizontalOffset());
  laying_out_ = false;
  QAbstractItemView::updateGeometries();
}

// Vertical scrolling moves no pixels: every row is drawn again from the new TopRow, so the whole
// viewport is repainted, and a horizontal move also shifts the header.
void TQKRowView::scrollContentsBy(int dx, int) {
  if (dx != 0) header_->setOffset(horizontalOffset());
  viewport()->update();
}

void TQKRowView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QStyleOptionViewItem base;
  initViewItemOption(&base);
  const QRect area = event->rect();
  const int64_t first = std::max<int64_t>(0, RowAt(area.top()));
  // With no rows, last is -1 and nothing is painted.
  const int64_t last = std::min<int64_t>(RowCount() - 1, RowAt(area.bottom()));
  for (int64_t row = first; row <= last; ++row)
    PaintRow(painter, base, static_cast<int>(row), area);
}

// The row's background (selected or not), its cells, and the focus across the whole row.
void TQKRowView::PaintRow(QPainter& painter, const QStyleOptionViewItem& base, int row,
                          const QRect& area) const {
  const QModelIndex root = rootIndex();
  // The background spans the header's whole length, shifted by the horizontal scroll, so it lies
  // under every column.
  const QRect line(-horizontalOffset(), RowTop(row), header_->length(), RowHeight());
  QStyleOptionViewItem option = base;
  option.rect = line;
  option.index = model()->index(row, 0, root);
  if (selectionModel()->isRowSelected(row, root)) option.state |= QStyle::State_Selected;
  style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
  // Goes in visual order and maps to the logical column, so moved sections paint where the header
  // shows them; cells outside the damaged area are skipped.
  for (int visual = 0; visual < header_->count(); ++visual) {
    const int column = header_->logicalIndex(visual);
    if (header_->isSectionHidden(column)) continue;
    const QModelIndex index = model()->index(row, column, root);
    QStyleOptionViewItem cell = base;
    cell.rect = visualRect(index);
    if (!cell.rect.intersects(area)) continue;
    if (selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
    if (!(index.flags() & Qt::ItemIsEnabled)) cell.state &= ~QStyle::State_Enabled;
    itemDelegateForIndex(index)->paint(&painter, cell, index);
  }
  // The focus frame takes the whole-row rect, with a background that matches the row's selection.
  if (hasFocus() && currentIndex().row() == row) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.backgroundColor = palette().color(
        (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void TQKRowView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // A font or style change drops the cached height, so the next RowHeight measures again.
    row_height_ = 0;
    updateGeometries();
  }
  QAbstractItemView::changeEvent(event);
}
