// The deleted-files dialog: the report at the end of a run, listing the records that were
// ticked and removed, with their total size. One instance, reused for every run. Window
// thread only.
#pragma once

#include "engine/qk_files.h"
#include "ui/file_list_dialog.h"

class QLabel;
class QPushButton;

class TFrmDeleted : public TQKFileListDialog {
  Q_OBJECT

 public:
  explicit TFrmDeleted(QWidget* parent);

  // Lists the records of `list` that are both ticked and deleted (sorted by name), with the
  // heading for a cancelled run when `cancelled`, shows the dialog modally, and removes the
  // rows afterwards. The heading and the size's caption say what `mode` did (deleted, or
  // moved to the Trash).
  void ShowDeletedFiles(TQKFileList& list, bool cancelled, TQKDeleteMode mode = dmRemove);

  // The sum of the sizes of the listed rows, in bytes.
  int64_t DeletedSize() const { return deleted_size_; }

 private:
  void FormCreate();
  // The heading, and below it what stayed and why (`stayed`, StayedText).
  void ShowHeading(bool cancelled, TQKDeleteMode mode, const std::string& stayed);
  void lvDeletedFilesColumnClick(int column);
  void bbtnCloseClick();

  QLabel* lblDeletedFiles;
  QLabel* lblDeletedFilesSize;
  QLabel* lblSize;
  QPushButton* bbtnClose;

  int64_t deleted_size_ = 0;
};

// The one deleted-files dialog of the program, or null before start-up has created it.
extern TFrmDeleted* FrmDeleted;
