// The found-files dialog: the review of a run's found files before deletion. The user ticks
// the entries to delete; ticks go straight into the records. One instance, reused for every
// run. Window thread only.
#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/qk_files.h"
#include "front/group_summary.h"
#include "ui/file_list_dialog.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmSelect : public TQKFileListDialog {
  Q_OBJECT

 public:
  explicit TFrmSelect(QWidget* parent);

  // Lists every record of `list` (in its order, then sorted by name once a worker thread has
  // the order: TQKFileListModel::Sort), shows the dialog modally, and removes the
  // rows afterwards. True only when the dialog was closed with "Next" (Cancel, Escape and
  // the close box give false). The records' ticks
  // keep whatever the user set, whatever the result. The heading and Next's tooltip say what
  // `mode` will do to the ticked entries.
  bool ShowFoundFiles(TQKFileList& list, TQKDeleteMode mode = dmRemove);

  // The sum of the sizes of the ticked rows, in bytes.
  int64_t TickedSize() const { return ticked_size_; }
  // From this many records on, the summary by group is counted on a thread of its own while
  // the dialog opens (tests count a few records so).
  void SetBackgroundSummaryRows(int rows) { background_summary_rows_ = rows; }
  // Runs on that thread once the summary is counted, before it is handed over (tests hold it
  // there).
  void SetSummaryGate(std::function<void()> gate) { summary_gate_ = std::move(gate); }
  // The path of the row that last reported a change while the dialog was showing.
  const std::string& CurrentPath() const { return current_path_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ShowTickedSize(int64_t bytes);
  void lvSelectFilesChange(int row);
  void RowsTicked(const std::vector<int>& rows, int64_t delta);
  void lvSelectFilesSorted();
  void lvSelectFilesColumnClick(int column);
  bool lvSelectFilesKeyDown(QKeyEvent* event);
  void btnEnableAllClick();
  void btnDisableAllClick();
  void piPropertiesClick();
  void SetTicks(const std::vector<int>& rows, bool (*tick)(bool));
  std::vector<int> AllRows() const;

  // The summary by group above the list, and the filters of the list.
  void BuildGroups();
  void ShowGroups(const std::vector<TQKGroupSummary>& lines);
  // The summary of a long list comes from its thread: taken (waited for, if need be) before
  // any tick changes and when it is done; then the size, the summary and the group filter
  // show it.
  void TakeGroups();
  void ShowSummary();
  void lvGroupsChange(QTreeWidgetItem* item);
  void ApplyFilters();

  QLabel* lblTickedFiles;
  QTreeWidget* lvGroups;
  QComboBox* cbGroupFilter;
  QLineEdit* edNameFilter;
  QLabel* lblGroupFilter;
  QLabel* lblNameFilter;
  QLabel* lblTickedFilesSize;
  QLabel* lblSize;
  QPushButton* btnEnableAll;
  QPushButton* btnDisableAll;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QMenu* pmFiles;
  QAction* piProperties;

  int64_t ticked_size_ = 0;
  std::string current_path_;
  TQKFileList* list_ = nullptr;  // while the dialog shows it
  bool showing_groups_ = false;  // the summary is being filled, not ticked by the user
  std::vector<TQKGroupSummary> groups_;  // the summary, kept up to date with every tick
  std::future<std::vector<TQKGroupSummary>> pending_groups_;  // the summary being counted
  int background_summary_rows_ = static_cast<int>(kBackgroundSortRows);
  std::function<void()> summary_gate_;
  bool first_order_pending_ = false;     // the opening's sort has not been applied yet
};

// The one found-files dialog of the program, or null before start-up has created it.
extern TFrmSelect* FrmSelect;
