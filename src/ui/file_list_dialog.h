// What the found-files and deleted-files dialogs share: a list of records in report style
// with column headers that sort it, the sort state kept between showings, the size label,
// and the size limits.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "ui/file_list_model.h"

class QLabel;
class TQKRowView;

class TQKFileListDialog : public QDialog {
 public:
  // Translates the dialog (again: re-translates it after a language switch), then widens the
  // columns whose captions don't fit.
  void Localize(bool again);

  // The index of the column that the last sort used.
  int SortColumn() const { return sort_column_; }
  // The direction that the next sort uses.
  bool SortDescending() const { return sort_descending_; }

 protected:
  struct TColumnDesign {
    TQKColumn column;
    const char* caption;  // English
    int width;            // pixels at 96 dpi
  };

  // Builds the list view named `viewName` with its columns; the derived dialog lays it out.
  TQKFileListDialog(QWidget* parent, const char* viewName,
                    const std::vector<TColumnDesign>& columns);

  TQKRowView* List() const { return list_; }
  TQKFileListModel* Rows() const { return rows_; }

  // Starts a showing: the next sort is ascending.
  void ResetSortDirection() { sort_descending_ = false; }
  // Sorts the rows by `column` in the direction SortDescending gives, then inverts it. The
  // rows take their new order once the worker thread has it (TQKFileListModel::Sort); a
  // current row that was in view stays where it was in the view.
  void SortByColumn(int column);
  // Shows `bytes` in `label` as megabytes: "12.5 MB".
  static void ShowSize(QLabel* label, int64_t bytes);
  // Centres the dialog on its parent window, shows it modally at the size the user last gave
  // it (saved again when it closes) and returns its result.
  int ShowCentred();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TQKRowView* list_;
  TQKFileListModel* rows_;
  void FitColumns();
  void FitPaths();
  void FitMinimumSize();
  void NoteCurrentPlace();
  void KeepCurrentPlace();

  std::vector<int> design_widths_;
  int current_place_ = -1;  // the current row's distance from the top row before a sort; -1: none
  int sort_column_ = 0;
  bool sort_descending_ = false;
};
