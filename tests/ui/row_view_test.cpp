// The list view of the found-files and deleted-files dialogs on its own, over a model of many
// rows: moving the current row by keyboard, selecting a range with Shift beyond the rows in
// view, scrolling by whole rows down to the last, and measuring columns without reading every
// row.
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <set>

#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// `rows` rows of three columns: "r<row>", a number, a tick.
class Rows : public QAbstractTableModel {
 public:
  explicit Rows(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 3;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    rows_read_.insert(index.row());
    if (role == Qt::DisplayRole && index.column() < 2)
      return index.column() == 0 ? QStringLiteral("r%1").arg(index.row()) : QVariant(index.row());
    if (role == Qt::CheckStateRole && index.column() == 2) return Qt::Unchecked;
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return QStringLiteral("c%1").arg(section);
    return QVariant();
  }
  size_t RowsRead() const { return rows_read_.size(); }
  void ForgetReads() { rows_read_.clear(); }

 private:
  int rows_;
  mutable std::set<int> rows_read_;
};

class RowView : public testing::Test {
 protected:
  void SetUp() override {
    view_.setModel(&rows_);
    view_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_.resize(300, 200);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    view_.setFocus();
  }

  int TopRow() const { return view_.indexAt(QPoint(0, 0)).row(); }
  bool InView(int row) const {
    const QRect rect = view_.visualRect(rows_.index(row, 0));
    return rect.top() >= 0 && rect.bottom() < view_.viewport()->height();
  }

  Rows rows_{100000};
  TQKRowView view_;
};

TEST_F(RowView, KeysMoveTheCurrentRowAndKeepItInView) {
  const int page = view_.viewport()->height() / view_.RowHeight();
  const struct {
    Qt::Key key;
    int from, to;
  } cases[] = {
      {Qt::Key_Down, 0, 1},        {Qt::Key_Up, 5, 4},
      {Qt::Key_Up, 0, 0},          {Qt::Key_PageDown, 0, page},
      {Qt::Key_PageUp, 500, 500 - page}, {Qt::Key_End, 7, 99999},
      {Qt::Key_Home, 99999, 0},    {Qt::Key_Down, 99999, 99999},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(testing::Message() << QTest::toString(step.key) << " from " << step.from);
    view_.setCurrentIndex(rows_.index(step.from, 0));
    QTest::keyClick(&view_, step.key);
    EXPECT_EQ(step.to, view_.currentIndex().row());
    EXPECT_TRUE(InView(step.to));
    EXPECT_EQ(QList<QModelIndex>({rows_.index(step.to, 0)}),
              view_.selectionModel()->selectedRows(0));
  }
}

// Shift with a click selects every row between the row clicked first, long scrolled out of
// view, and the row clicked now; every column of them.
TEST_F(RowView, ShiftClickSelectsTheRowsBetweenBeyondTheView) {
  ClickRow(&view_, 2);
  view_.scrollTo(rows_.index(5000, 0), QAbstractItemView::PositionAtTop);
  ClickRow(&view_, 5003, Qt::ShiftModifier);
  const QModelIndexList selected = view_.selectionModel()->selectedRows(1);
  ASSERT_EQ(5002, selected.size());
  EXPECT_EQ(2, selected.front().row());
  EXPECT_EQ(5003, selected.back().row());
  EXPECT_EQ(5003, view_.currentIndex().row());
  EXPECT_EQ(5000, TopRow()) << "a click on a row in view does not scroll";
}

// The scroll bar counts rows: each of its steps shows one row more at the top, and at its end
// the last row shows whole at the bottom.
TEST_F(RowView, TheScrollBarMovesByWholeRowsDownToTheLast) {
  QScrollBar* bar = view_.verticalScrollBar();
  for (int value : {0, 1, 777, 54321}) {
    bar->setValue(value);
    EXPECT_EQ(value, TopRow());
    EXPECT_EQ(0, view_.visualRect(rows_.index(value, 0)).top());
  }
  bar->setValue(bar->maximum());
  EXPECT_TRUE(InView(99999));
  EXPECT_FALSE(InView(bar->maximum() - 1));
}

// Nothing reads every row: a repaint reads the rows in view, the width of a column those and
// the header's precision of rows below.
TEST_F(RowView, PaintingAndMeasuringReadOnlyTheRowsInViewAndAFewMore) {
  view_.verticalScrollBar()->setValue(60000);
  rows_.ForgetReads();
  view_.viewport()->repaint();
  const size_t rowsShown = view_.viewport()->height() / view_.RowHeight() + 1;
  EXPECT_LE(rows_.RowsRead(), rowsShown);
  EXPECT_GT(rows_.RowsRead(), 0u);
  rows_.ForgetReads();
  EXPECT_GT(view_.sizeHintForColumn(0), 0);
  EXPECT_LE(rows_.RowsRead(),
            rowsShown + static_cast<size_t>(view_.header()->resizeContentsPrecision()));
}

}  // namespace
