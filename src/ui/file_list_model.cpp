/*
 * Presents a TQKFileList as a table whose rows are an order of record indexes: row r shows record
 * order_[r], so filtering and sorting only rebuild that vector. Lists below background_sort_rows_
 * are sorted at once on the window thread. Larger ones are sorted on sorter_'s worker, and the
 * result comes back through a queued call tagged with a ticket, so only the latest request is
 * applied. A plain sort moves persistent indexes with a layout change, while a filtered sort
 * (refill_) replaces the rows with a model reset; both emit Sorted.
 */
#include "ui/file_list_model.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "front/record_ticks.h"

TQKFileListModel::TQKFileListModel(std::vector<TQKColumn> columns, const QStringList& captions,
                                   QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), captions_(captions) {}

void TQKFileListModel::Fill(TQKFileList& list,
                            const std::function<bool(const TQKRecordFile&)>& accept) {
  // A sort still running would deliver an order over the old rows, so it is dropped first.
  DropSort();
  beginResetModel();
  list_ = &list;
  order_.clear();
  order_.reserve(list.Count());
  for (int i = 0; i < list.Count(); ++i)
    if (!accept || accept(list.Items(i))) order_.push_back(i);
  endResetModel();
}

void TQKFileListModel::Clear() {
  DropSort();
  beginResetModel();
  order_.clear();
  order_.shrink_to_fit();
  list_ = nullptr;
  endResetModel();
}

void TQKFileListModel::Sort(int column, bool descending) {
  if (list_ == nullptr) return;
  if (refill_) {  // the rows of a filter are still to come: they are to be sorted this way
    const TQKRecordFilter filter = *refill_;
    FillSorted(*list_, filter, column, descending);
    return;
  }
  DropSort();
  // A small sort runs here on a copy, so order_ stays unchanged until Reorder has mapped the
  // persistent indexes. The empty rowOf makes Reorder find their new rows itself.
  if (order_.size() < background_sort_rows_) {
    std::vector<int> order = order_;
    SortRecords(order, *list_, columns_[column], descending);
    Reorder({std::move(order), {}});
    return;
  }
  ticket_ = sorter_.Start(*list_, order_, PlanSort(*list_, columns_[column], descending),
                          PostOrder(true));
}

void TQKFileListModel::FillSorted(TQKFileList& list, const TQKRecordFilter& filter, int column,
                                  bool descending) {
  if (static_cast<size_t>(list.Count()) < background_sort_rows_ || list_ != &list) {
    Fill(list, [&filter](const TQKRecordFile& record) { return filter.Accepts(record); });
    Sort(column, descending);
    return;
  }
  // Otherwise the worker filters and sorts the whole list while the old rows stay shown. refill_
  // remembers the filter so that a Sort arriving meanwhile restarts with it.
  DropSort();
  ticket_ = sorter_.StartFiltered(list, filter, PlanSort(list, columns_[column], descending),
                                  PostOrder(false));
  refill_ = filter;
}

TQKSortWorker::Done TQKFileListModel::PostOrder(bool reorder) {
  // For a reorder, the worker also builds rowOf (record to new row), so the window thread moves
  // persistent indexes without a search; a filtered result skips this because its rows are reset.
  // For example, order {2,0,1} gives rowOf[2]=0, rowOf[0]=1 and rowOf[1]=2.
  const size_t records = reorder ? static_cast<size_t>(list_->Count()) : 0;
  return [this, records](uint64_t ticket, std::vector<int> order) {  // on the worker thread
    auto sorted = std::make_shared<TSorted>();
    sorted->rowOf.assign(records, -1);
    if (records > 0)
      for (size_t row = 0; row < order.size(); ++row)
        sorted->rowOf[order[row]] = static_cast<int>(row);
    sorted->order = std::move(order);
    QMetaObject::invokeMethod(
        this, [this, ticket, sorted] { ApplyOrder(ticket, std::move(*sorted)); },
        Qt::QueuedConnection);
  };
}

void TQKFileListModel::DropSort() {
  sorter_.Stop();
  ticket_ = 0;
  refill_.reset();
}

void TQKFileListModel::ApplyOrder(uint64_t ticket, TSorted sorted) {
  // A ticket other than the current one belongs to a sort that was stopped or replaced, so its
  // order is ignored.
  if (ticket != ticket_) return;
  ticket_ = 0;
  if (!refill_) {
    Reorder(std::move(sorted));
    return;
  }
  refill_.reset();
  beginResetModel();
  order_.swap(sorted.order);
  endResetModel();
  emit Sorted();
}

void TQKFileListModel::Reorder(TSorted sorted) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList persistent = persistentIndexList();
  if (!persistent.isEmpty()) {
    std::unordered_map<int, int> found;
    if (sorted.rowOf.empty()) found = FindNewRows(persistent, sorted.order);
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent) {
      // Each persistent index keeps its column and follows its record: the old order_ gives the
      // record, and rowOf or the search gives that record's new row.
      const int record = order_[index.row()];
      const int row = sorted.rowOf.empty() ? found[record] : sorted.rowOf[record];
      moved.push_back(this->index(row, index.column()));
    }
    changePersistentIndexList(persistent, moved);
  }
  order_.swap(sorted.order);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  emit Sorted();
}

// In one pass over the new order (a row for every record would cost a pause of its own with
// millions; sorts of that many rows bring their rows from the worker thread instead).
std::unordered_map<int, int> TQKFileListModel::FindNewRows(const QModelIndexList& persistent,
                                                           const std::vector<int>& order) const {
  // named marks only the records that persistent indexes point at, so the single pass touches the
  // map just for them; a record missing from the new order stays at -1.
  std::vector<bool> named(list_->Count(), false);
  std::unordered_map<int, int> newRow;
  for (const QModelIndex& index : persistent) {
    named[order_[index.row()]] = true;
    newRow.emplace(order_[index.row()], -1);
  }
  for (size_t row = 0; row < order.size(); ++row)
    if (named[order[row]]) newRow[order[row]] = static_cast<int>(row);
  return newRow;
}

std::vector<int> TQKFileListModel::SetTicks(const std::vector<int>& rows,
                                            const std::function<bool(bool)>& tick,
                                            int64_t& delta) {
  if (onBeforeTicks) onBeforeTicks();
  // The notice spans from the lowest to the highest changed row, so unchanged rows between them
  // are reported too.
  std::vector<int> changed = TickRecords(*list_, order_, rows, tick, delta);
  if (!changed.empty())
    NotifyTicks(*std::min_element(changed.begin(), changed.end()),
                *std::max_element(changed.begin(), changed.end()));
  return changed;
}

void TQKFileListModel::NotifyTicks(int first, int last) {
  const int column = static_cast<int>(std::find(columns_.begin(), columns_.end(), TQKColumn::Tick) -
                                      columns_.begin());
  emit dataChanged(index(first, column), index(last, column), {Qt::CheckStateRole});
}

int TQKFileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TQKFileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TQKFileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const TQKColumn column = columns_[index.column()];
  const TQKRecordFile& record = Record(index.row());
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(CellText(record, column));
    case Qt::CheckStateRole:
      if (column == TQKColumn::Tick) return record.Ticked ? Qt::Checked : Qt::Unchecked;
      break;
    case Qt::AccessibleTextRole:  // the tick shows no text: a screen reader hears the caption
      if (column == TQKColumn::Tick) return captions_[index.column()];
      break;
    case Qt::TextAlignmentRole:
      if (column == TQKColumn::Size) return int(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case Qt::ToolTipRole:  // the whole path, which the column may show shortened
      return QString::fromStdString(record.Path());
    default: break;
  }
  return QVariant();
}

bool TQKFileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || columns_[index.column()] != TQKColumn::Tick)
    return false;
  // Any value other than Qt::Checked unticks. TickChanged is emitted, with the size delta, only
  // when the record's tick actually changed.
  const bool ticked = value.toInt() == Qt::Checked;
  int64_t delta = 0;
  if (!SetTicks({index.row()}, [ticked](bool) { return ticked; }, delta).empty())
    emit TickChanged(index.row(), delta);
  return true;
}

Qt::ItemFlags TQKFileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (columns_[index.column()] == TQKColumn::Tick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant TQKFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size())
    return QVariant();
  if (role == Qt::DisplayRole) return captions_[section];
  if (role == Qt::TextAlignmentRole && columns_[section] == TQKColumn::Size)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

bool TQKFileListModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= captions_.size())
    return false;
  captions_[section] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}
