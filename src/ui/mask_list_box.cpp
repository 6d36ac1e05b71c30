/*
 * Keeps wildcard masks in a QListWidget. Each entry shows the mask as UTF-8 text and stores the
 * original bytes under Qt::UserRole, which Masks reads back. InsertSorted places entries by binary
 * search with MaskLess, and MarkEntry colours the entries that TMask rejects. updateGeometries
 * replaces Qt's horizontal scroll range with scroll_width_, which only WidenFor changes.
 */
#include "ui/mask_list_box.h"

#include <QScrollBar>
#include <algorithm>

#include "engine/Masks.h"
#include "front/qk_helper.h"

namespace {

std::string MaskOf(const QListWidgetItem* entry) {
  // Reads the stored bytes, not the displayed text, so a mask that was not valid UTF-8 comes back
  // byte for byte.
  return entry->data(Qt::UserRole).toByteArray().toStdString();
}

}  // namespace

bool MaskLess(const QString& a, const QString& b) {
  const int caseless = QString::compare(a, b, Qt::CaseInsensitive);
  // Masks that differ only in case still get a fixed order: QString's < compares UTF-16 units, so
  // "A.TXT" sorts before "a.txt".
  return caseless != 0 ? caseless < 0 : a < b;
}

TQKMaskListBox::TQKMaskListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);  // an entry's status tip shows while the mouse is over it
  viewport()->setMouseTracking(true);
}

int TQKMaskListBox::InsertSorted(const std::string& mask) {
  const QString text = QString::fromStdString(mask);
  int row = 0;
  int end = count();
  // Upper-bound search, so a new mask lands after the masks it equals. Entries "a", "b", "c" with
  // "b" inserted: middle 1 is not less, so row becomes 2; middle 2 is "c", so end becomes 2. The
  // result is row 2.
  while (row < end) {  // the first entry that sorts after `text`
    const int middle = (row + end) / 2;
    if (MaskLess(text, item(middle)->text())) {
      end = middle;
    } else {
      row = middle + 1;
    }
  }
  auto* entry = new QListWidgetItem(text);
  entry->setData(Qt::UserRole, QByteArray::fromStdString(mask));
  insertItem(row, entry);
  // Checked at once, so an invalid mask is red from the moment it appears.
  MarkEntry(entry);
  return row;
}

int TQKMaskListBox::IndexOfMask(const QString& text) const {
  for (int row = 0; row < count(); ++row)
    if (QString::compare(item(row)->text(), text, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

std::vector<std::string> TQKMaskListBox::Masks() const {
  std::vector<std::string> masks;
  for (int row = 0; row < count(); ++row) masks.push_back(MaskOf(item(row)));
  return masks;
}

void TQKMaskListBox::SelectOnly(int row) {
  if (row < 0) {
    // Clearing the selection model also drops the current index, so no entry stays current.
    selectionModel()->clear();
    return;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QList<int> TQKMaskListBox::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows << index.row();
  // Sorted here because selectedIndexes follows no row order that callers could rely on.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TQKMaskListBox::WidenFor(const QString& text) {
  // FitScrollWidth derives the new extent from the text's pixel width and the old extent; an
  // unchanged extent needs no new layout.
  const int widened = FitScrollWidth(fontMetrics().horizontalAdvance(text), scroll_width_);
  if (widened == scroll_width_) return;
  scroll_width_ = widened;
  updateGeometries();
}

void TQKMaskListBox::MarkInvalidMasks() {
  for (int row = 0; row < count(); ++row) MarkEntry(item(row));
}

// The extent is ours, not the content's: an entry wider than the extent is cut off. The bar
// shows exactly while the extent is wider than the list, whatever the range Qt computed.
void TQKMaskListBox::updateGeometries() {
  // The base call recomputes Qt's own range, which the lines below overwrite. With an extent of
  // 500 and a viewport of 300, the bar shows with range 0..200 and page step 300.
  QListWidget::updateGeometries();
  const int page = viewport()->width();
  const Qt::ScrollBarPolicy policy =
      scroll_width_ > page ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
  horizontalScrollBar()->setRange(0, std::max(0, scroll_width_ - page));
  horizontalScrollBar()->setPageStep(page);
}

void TQKMaskListBox::MarkEntry(QListWidgetItem* entry) {
  try {
    // Building a TMask validates the mask. On success the colour and tip go back to their
    // defaults, which undoes an earlier mark.
    TMask mask(MaskOf(entry));
    entry->setData(Qt::ForegroundRole, QVariant());
    entry->setData(Qt::StatusTipRole, QVariant());
  } catch (const EMaskException& error) {
    entry->setForeground(QColor(Qt::red));
    // The tip holds the exception's text, so a new MarkInvalidMasks pass after a language switch
    // renews it.
    entry->setData(Qt::StatusTipRole, QString::fromStdString(error.what()));
  }
}
