// The rows of the found-files and deleted-files lists: a view over the records of a
// found-file list in an order of its own. Rows refer to records by index; no record is
// copied, and a tick changed in the list is written straight into its record. The rows are
// sorted on a worker thread (front/sort_worker.h) while they stay in use.
// Window thread only, while no other worker thread uses the list.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/qk_files.h"
#include "front/record_columns.h"
#include "front/sort_worker.h"

class TQKFileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `columns` in display order; `captions` their English header captions (the window's
  // translation replaces them through setHeaderData).
  TQKFileListModel(std::vector<TQKColumn> columns, const QStringList& captions,
                   QObject* parent = nullptr);
  ~TQKFileListModel() override { DropSort(); }

  // Shows the records of `list` that `accept` lets through (all without it), in index order.
  // `list` must stay alive until Clear. A sort that still runs is dropped.
  void Fill(TQKFileList& list,
            const std::function<bool(const TQKRecordFile&)>& accept = nullptr);
  // Removes every row.
  void Clear();

  // Orders the rows by `column` (see SortRecords); selections and the current row follow
  // their records, and Sorted is emitted. From kBackgroundSortRows rows on, the sort runs on
  // a worker thread: until it is done the rows keep the order they have and ticks may
  // change, then its order is applied in this thread. A newer Sort, Fill or Clear drops an
  // older sort's order.
  void Sort(int column, bool descending);
  // Shows the records of `list` that `filter` lets through, sorted by `column`: Fill, then
  // Sort, but from kBackgroundSortRows records of `list` on both run on the worker thread,
  // and the rows shown stay until the new ones come (with no selection, as after Fill).
  void FillSorted(TQKFileList& list, const TQKRecordFilter& filter, int column, bool descending);
  // Whether a sort runs whose order is still to come.
  bool Sorting() const { return ticket_ != 0; }

  // Another limit in place of kBackgroundSortRows (tests sort a few rows in the background).
  void SetBackgroundSortRows(size_t rows) { background_sort_rows_ = rows; }
  // Runs on the worker thread before each sort (tests hold a sort there): see TQKSortWorker.
  void SetSortGate(TQKSortWorker::Gate gate) { sorter_.SetGate(std::move(gate)); }

  TQKColumn Column(int column) const { return columns_[column]; }
  TQKRecordFile& Record(int row) { return list_->Items(order_[row]); }
  const TQKRecordFile& Record(int row) const { return list_->Items(order_[row]); }

  // Sets the tick of each of `rows` (display rows) to `tick(current tick)`. Returns the rows
  // whose tick changed, in the order of `rows`; `delta` gets the sum of the sizes that became
  // ticked minus the sum of those that became unticked.
  std::vector<int> SetTicks(const std::vector<int>& rows, const std::function<bool(bool)>& tick,
                            int64_t& delta);
  // Runs before SetTicks writes a tick: whatever reads the ticks on another thread ends first.
  std::function<void()> onBeforeTicks;
  // The records' ticks changed elsewhere: every row shows its tick again.
  void RefreshTicks() {
    if (rowCount() > 0) NotifyTicks(0, rowCount() - 1);
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The tick column's check state; anything else is refused.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role) override;

 signals:
  // The tick of `row` was changed through setData (a click on a check box): `delta` as in
  // SetTicks.
  void TickChanged(int row, int64_t delta);
  // The rows of a Sort or a FillSorted were applied.
  void Sorted();

 private:
  // A sort's rows, and for a re-sort on the worker thread each record's new row (-1: not
  // shown), made there so that this thread finds the new rows of the selection and of the
  // current row without a pass over every row.
  struct TSorted {
    std::vector<int> order;
    std::vector<int> rowOf;
  };

  void NotifyTicks(int first, int last);
  // Hands the worker's order to this thread; with each record's new row when `reorder`.
  TQKSortWorker::Done PostOrder(bool reorder);
  // Applies `sorted`, the result of the sort with `ticket`, unless a newer one replaced it.
  void ApplyOrder(uint64_t ticket, TSorted sorted);
  // Shows the rows in `sorted.order` (the same records in another order).
  void Reorder(TSorted sorted);
  // The new rows in `order` of the records at the rows of `persistent`.
  std::unordered_map<int, int> FindNewRows(const QModelIndexList& persistent,
                                           const std::vector<int>& order) const;
  // Stops the sort that runs, if any; its order will not come.
  void DropSort();

  std::vector<TQKColumn> columns_;
  QStringList captions_;
  TQKFileList* list_ = nullptr;
  std::vector<int> order_;  // display row -> record index
  TQKSortWorker sorter_;
  uint64_t ticket_ = 0;  // of the sort whose order is to come; 0: none
  std::optional<TQKRecordFilter> refill_;  // that order brings the rows of this filter
  size_t background_sort_rows_ = kBackgroundSortRows;
};
