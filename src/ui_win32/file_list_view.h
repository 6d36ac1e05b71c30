// What the found-files and deleted-files dialogs share: a report-style list view over the
// records of a run's found-file list that holds no data of its own (owner data), so that a
// list of a million records opens at once. Its rows are indexes of records in an order of
// their own; the cells, the ticks and the tooltips are asked for when a row is drawn. The
// header sorts, long paths lose their middle (the file name stays readable) and show whole
// in the row's tooltip. Large lists are sorted and filtered on a worker thread
// (front/sort_worker.h): the rows keep the order they have until the new one comes, which a
// message to the list view hands to the window thread. Window thread only, but for the
// worker's end of a sort.
#pragma once

#include "platform/windows/win_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "front/record_columns.h"
#include "front/sort_worker.h"

class TQKFileListView {
 public:
  // The view that Attach set up on `list`, or null (tests reach a dialog's view this way).
  static TQKFileListView* Of(HWND list);

  struct TColumnDesign {
    TQKColumn column;
    const char* caption;  // English; the window's translation translates it
    int width;            // pixels at 96 dpi
  };

  // Sets up the list view `list` with `columns`; with a tick column, the rows have check
  // boxes.
  void Attach(HWND list, const std::vector<TColumnDesign>& columns);
  HWND Handle() const { return list_; }

  // Shows the records of `list` that `accept` lets through (all without it), in index order.
  // `list` must stay alive until Clear. A sort that still runs is dropped.
  void Fill(TQKFileList& list,
            const std::function<bool(const TQKRecordFile&)>& accept = nullptr);
  // Shows the records of `list` that `filter` lets through, sorted again as last sorted: Fill,
  // then SortAgain, but from kBackgroundSortRows records on both run on the worker thread,
  // and the rows shown stay until the new ones come (with no selection, as after Fill).
  void FillSorted(TQKFileList& list, const TQKRecordFilter& filter);
  // Removes every row; a sort that still runs is stopped before this returns.
  void Clear();
  int RowCount() const { return static_cast<int>(order_.size()); }
  TQKRecordFile& Record(int row);
  const TQKRecordFile& Record(int row) const;

  // Starts a showing: the next sort is ascending.
  void ResetSortDirection() { sort_descending_ = false; }
  // Sorts the rows by `column` in the direction SortDescending gives, then inverts it; the
  // header shows the new sort at once. From kBackgroundSortRows rows on, the sort runs on the
  // worker thread: until it is done the rows keep their order and take ticks and a
  // selection. When the order is applied, the current row's record is the only selected row
  // and in view, and onSorted is called. A newer sort, Fill, FillSorted or Clear drops an
  // older sort's order.
  void SortByColumn(int column);
  // Sorts again by the last column, in the direction of the last sort.
  void SortAgain();
  int SortColumn() const { return sort_column_; }
  bool SortDescending() const { return sort_descending_; }
  // Whether a sort runs whose order is still to come.
  bool Sorting() const { return ticket_ != 0; }
  std::function<void()> onSorted;

  // Another limit in place of kBackgroundSortRows (tests sort a few rows in the background).
  void SetBackgroundSortRows(size_t rows) { background_sort_rows_ = rows; }
  // Runs on the worker thread before each sort (tests hold a sort there): see TQKSortWorker.
  void SetSortGate(TQKSortWorker::Gate gate) { background_->sorter.SetGate(std::move(gate)); }

  // Sets the tick of each of `rows` to `tick(its tick)`; returns the rows that changed, and
  // the change of the ticked size in `delta`, and reports a change to onTicks.
  std::vector<int> SetTicks(const std::vector<int>& rows, const std::function<bool(bool)>& tick,
                            int64_t& delta);
  // The records' ticks changed elsewhere: the rows show them again.
  void RefreshTicks() const;
  std::vector<int> SelectedRows() const;
  std::vector<int> AllRows() const;
  // Makes `row` the only selected row and the current one.
  void SelectOnly(int row) const;
  // No row selected, none current.
  void ClearSelection() const;

  // Widens the columns whose translated captions or whose kind and group texts don't fit,
  // and gives the path column the room the others leave (it shortens the paths).
  void FitColumns() const;

  // Handles a notification of the list view (its WM_NOTIFY); true when it was one of the
  // view's own, with the dialog's answer in `result`. A row that became selected is reported
  // to onRowChange. Tick changes (a click on a check box, Space on the selected rows,
  // LVM_SETITEMSTATE with a state image) are written into the records and reported to
  // onTicks with the rows that changed and the change of the ticked size.
  bool Notify(const NMHDR* header, LRESULT& result);
  std::function<void(const std::vector<int>& rows, int64_t delta)> onTicks;
  std::function<void(int row)> onRowChange;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data);
  bool DrawPathCell(NMLVCUSTOMDRAW* draw, LRESULT& result) const;
  void GetDisplayInfo(LVITEMW& item);
  void SortAgainIn(bool descending);
  // Hands the worker's order to the window thread: kept in background_, announced by a
  // message to the list view.
  TQKSortWorker::Done PostOrder();
  // The message's end: applies the order of the sort with `ticket` unless a newer one
  // replaced it.
  void TakeOrder(uint64_t ticket);
  // Shows the rows in `order`; the current row's record stays the current row.
  void Reorder(std::vector<int> order);
  // Stops the sort that runs, if any; its order will not come.
  void DropSort();
  void ShowSortMark(bool descending) const;
  int TickColumn() const;
  struct TKeyTexts {
    std::vector<std::string> kinds, groups;
  };
  TKeyTexts KeyTexts() const;

  HWND list_ = nullptr;
  std::vector<TColumnDesign> columns_;
  TQKFileList* records_ = nullptr;
  std::vector<int> order_;  // row -> record index
  std::wstring cell_;       // the text handed to the list view last
  int sort_column_ = 0;
  bool sort_descending_ = false;
  uint64_t ticket_ = 0;  // of the sort whose order is to come; 0: none
  std::optional<TQKRecordFilter> refill_;  // that order brings the rows of this filter
  size_t background_sort_rows_ = kBackgroundSortRows;
  // The worker and the last order it finished, until the window thread takes it. On the heap,
  // so that a view can be replaced by a fresh one (a dialog made again starts afresh).
  struct TBackground {
    std::mutex mutex;
    uint64_t ticket = 0;
    std::vector<int> order;
    TQKSortWorker sorter;  // last: stopped before what its sort writes goes
  };
  std::unique_ptr<TBackground> background_ = std::make_unique<TBackground>();
};
