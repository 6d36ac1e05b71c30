#include "ui/file_list_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QEvent>
#include <QStyle>
#include <algorithm>

#include "front/qk_helper.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/modal.h"
#include "ui/row_view.h"

namespace {
// Neither dialog can be made smaller than this.
constexpr QSize kMinimumSize(600, 300);
}  // namespace

TQKFileListDialog::TQKFileListDialog(QWidget* parent, const char* viewName,
                                     const std::vector<TColumnDesign>& columns)
    : QDialog(parent) {
  std::vector<TQKColumn> kinds;
  QStringList captions;
  for (const TColumnDesign& design : columns) {
    kinds.push_back(design.column);
    captions.push_back(QString::fromUtf8(design.caption));
  }
  setMinimumSize(kMinimumSize);
  setSizeGripEnabled(true);

  list_ = new TQKRowView(this);
  list_->setObjectName(QString::fromLatin1(viewName));
  rows_ = new TQKFileListModel(kinds, captions, list_);
  list_->setModel(rows_);
  list_->viewport()->installEventFilter(this);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Long paths lose their middle, so the file name at the end stays readable; the whole path
  // is the row's tooltip.
  list_->setTextElideMode(Qt::ElideMiddle);
  QHeaderView* header = list_->header();
  header->setSectionsClickable(true);
  header->setMinimumSectionSize(0);
  header->setSectionsMovable(false);
  header->setStretchLastSection(false);
  for (const TColumnDesign& design : columns) design_widths_.push_back(design.width);
  connect(rows_, &QAbstractItemModel::layoutAboutToBeChanged, this,
          [this] { NoteCurrentPlace(); });
  connect(rows_, &TQKFileListModel::Sorted, this, [this] { KeepCurrentPlace(); });
}

// Before a sort's order comes: how far below the top row the current row is, when it is in
// view.
void TQKFileListDialog::NoteCurrentPlace() {
  current_place_ = -1;
  const QModelIndex current = list_->currentIndex();
  const QModelIndex top = list_->indexAt(QPoint(0, 0));
  if (!current.isValid() || !top.isValid()) return;
  if (list_->viewport()->rect().intersects(list_->visualRect(current)))
    current_place_ = current.row() - top.row();
}

// After it: the current row, which moved with its record, is shown as far below the top.
void TQKFileListDialog::KeepCurrentPlace() {
  const QModelIndex current = list_->currentIndex();
  const int place = current_place_;
  current_place_ = -1;
  if (place < 0 || !current.isValid()) return;
  const QModelIndex top = rows_->index(std::max(0, current.row() - place), 0);
  list_->scrollTo(top, QAbstractItemView::PositionAtTop);
}

void TQKFileListDialog::Localize(bool again) {
  if (again) {
    RetranslateComponent(this);
  } else {
    TranslateComponent(this);
  }
  FitColumns();
  FitMinimumSize();
}

// Widens a column whose (translated) caption, with room for the sort mark, or whose cells
// don't fit its design width. The paths take the rest (FitPaths).
void TQKFileListDialog::FitColumns() {
  QHeaderView* header = list_->header();
  const int sortMark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
  for (int i = 0; i < static_cast<int>(design_widths_.size()); ++i) {
    if (rows_->Column(i) == TQKColumn::Path) continue;
    int needed = std::max(design_widths_[i], header->sectionSizeHint(i) + sortMark);
    needed = std::max(needed, list_->sizeHintForColumn(i));
    header->resizeSection(i, needed);
  }
  FitPaths();
}

// The paths keep at least their design width and take the width the other columns leave, so
// they widen with the window; they are shortened in the middle.
void TQKFileListDialog::FitPaths() {
  QHeaderView* header = list_->header();
  int others = 0, path = -1;
  for (int i = 0; i < header->count(); ++i) {
    if (rows_->Column(i) == TQKColumn::Path) {
      path = i;
    } else {
      others += header->sectionSize(i);
    }
  }
  if (path >= 0)
    header->resizeSection(path,
                          std::max(design_widths_[path], list_->viewport()->width() - others));
}

bool TQKFileListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) FitPaths();
  return QDialog::eventFilter(watched, event);
}

// The dialog is never smaller than its controls need in the current language.
void TQKFileListDialog::FitMinimumSize() {
  setMinimumSize(kMinimumSize.expandedTo(FreshMinimumSize(this)));
}

void TQKFileListDialog::SortByColumn(int column) {
  sort_column_ = column;
  rows_->Sort(column, sort_descending_);
  list_->header()->setSortIndicatorShown(true);
  list_->header()->setSortIndicator(column,
                                    sort_descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  sort_descending_ = !sort_descending_;
}

void TQKFileListDialog::ShowSize(QLabel* label, int64_t bytes) {
  label->setText(QString::fromStdString(Helper->SizeInMB(bytes)) + QLatin1Char(' ') +
                 TranslateQString("MB"));
}

int TQKFileListDialog::ShowCentred() {
  FitMinimumSize();
  FitColumns();
  return ShowModalCentred(this, TQKDialogSize::Remembered);
}
