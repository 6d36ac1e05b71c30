// What the found-files and deleted-files dialogs share: a report-style list view over the
// records of a run's found-file list that holds no data of its own (owner data), so that a
// list of a million records opens at once. Its rows are indexes of records in an order of
// their own; the cells, the ticks and the tooltips are asked for when a row is drawn. The
// header sorts, long paths lose their middle (the file name stays readable) and show whole
// in the row's tooltip. Window thread only, while no worker thread uses the list.
#pragma once

#include "platform/windows/win_api.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "front/record_columns.h"

class TQKFileListView {
 public:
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
  // `list` must stay alive until Clear.
  void Fill(TQKFileList& list,
            const std::function<bool(const TQKRecordFile&)>& accept = nullptr);
  void Clear();
  int RowCount() const { return static_cast<int>(order_.size()); }
  TQKRecordFile& Record(int row);
  const TQKRecordFile& Record(int row) const;

  // Starts a showing: the next sort is ascending.
  void ResetSortDirection() { sort_descending_ = false; }
  // Sorts the rows by `column` in the direction SortDescending gives, then inverts it.
  void SortByColumn(int column);
  // Sorts again by the last column, in the direction of the last sort.
  void SortAgain();
  int SortColumn() const { return sort_column_; }
  bool SortDescending() const { return sort_descending_; }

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
  // onTicks with the last row that changed and the change of the ticked size.
  bool Notify(const NMHDR* header, LRESULT& result);
  std::function<void(int row, int64_t delta)> onTicks;
  std::function<void(int row)> onRowChange;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data);
  bool DrawPathCell(NMLVCUSTOMDRAW* draw, LRESULT& result) const;
  void GetDisplayInfo(LVITEMW& item);
  void SortAgainIn(bool descending);
  void ShowSortMark(bool descending) const;
  int TickColumn() const;
  std::vector<std::string> TextsOfColumn(TQKColumn column) const;

  HWND list_ = nullptr;
  std::vector<TColumnDesign> columns_;
  TQKFileList* records_ = nullptr;
  std::vector<int> order_;  // row -> record index
  std::wstring cell_;       // the text handed to the list view last
  int sort_column_ = 0;
  bool sort_descending_ = false;
};
