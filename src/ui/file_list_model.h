// The rows of the found-files and deleted-files lists: a view over the records of a
// found-file list in an order of its own. Rows refer to records by index; no record is
// copied, and a tick changed in the list is written straight into its record.
// Window thread only, while no worker thread uses the list.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

#include "engine/qk_files.h"
#include "front/record_columns.h"

class TQKFileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // `columns` in display order; `captions` their English header captions (the window's
  // translation replaces them through setHeaderData).
  TQKFileListModel(std::vector<TQKColumn> columns, const QStringList& captions,
                   QObject* parent = nullptr);

  // Shows the records of `list` that `accept` lets through (all without it), in index order.
  // `list` must stay alive until Clear.
  void Fill(TQKFileList& list,
            const std::function<bool(const TQKRecordFile&)>& accept = nullptr);
  // Removes every row.
  void Clear();

  // Orders the rows by `column` (see SortRecords). Selections and the current row follow
  // their records.
  void Sort(int column, bool descending);

  TQKColumn Column(int column) const { return columns_[column]; }
  TQKRecordFile& Record(int row) { return list_->Items(order_[row]); }
  const TQKRecordFile& Record(int row) const { return list_->Items(order_[row]); }

  // Sets the tick of each of `rows` (display rows) to `tick(current tick)`. Returns the last
  // row whose tick changed, or -1; `delta` gets the sum of the sizes that became ticked
  // minus the sum of those that became unticked.
  int SetTicks(const std::vector<int>& rows, const std::function<bool(bool)>& tick, int64_t& delta);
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
  // A tick was changed through setData (a click on a check box): `delta` as in SetTicks.
  void TickChanged(int row, int64_t delta);

 private:
  void NotifyTicks(int first, int last);

  std::vector<TQKColumn> columns_;
  QStringList captions_;
  TQKFileList* list_ = nullptr;
  std::vector<int> order_;  // display row -> record index
};
