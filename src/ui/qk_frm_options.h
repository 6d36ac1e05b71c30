// The options dialog: every setting but the drives and the language. The controls are the
// working copy: each showing loads them from the settings, "&Default" loads them from the
// factory defaults, and only "&OK" writes them back into the settings (the configuration
// file is written when the program ends). Hints show in the dialog's status bar only, never
// as tool tips. One instance, reused; window thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

#include "config/qk_config.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QLayout;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class TQKCheckListBox;
class TQKMaskListBox;

class TFrmOptions : public QDialog {
  Q_OBJECT

 public:
  // Builds and translates the dialog over `config`, which must outlive it (FormCreate).
  TFrmOptions(QWidget* parent, TQKConfig& config);

  // Centres the dialog on its parent window and shows it modally at the size the user last
  // gave it (FormShow loads the controls from the settings); returns the dialog's result.
  int ShowModal();

  // Translates the dialog (again: re-translates it after a language switch), then enables
  // the browser items of the installed browsers only and marks the invalid masks anew.
  void Localize(bool again);

  // Sets every control from `rec` (all of it but the drives and the language).
  void LoadSettings(const TQKRecordConfig& rec);
  // Writes every control back into the settings, disabled ones included.
  void StoreSettings();

  // Adds `text` to `listBox` exactly as typed, unless it is empty; an entry equal to it
  // without regard to case is selected instead of adding a second one. Widens the list box's
  // scroll extent for `text`.
  void AddMask(const QString& text, TQKMaskListBox* listBox);
  // Removes the selected entries of `listBox` and selects the entry that took the place of
  // the first one removed (the last entry when that was at the end); nothing selected
  // leaves nothing selected.
  void RemoveSelectedMasks(TQKMaskListBox* listBox);

  // The text of the status bar's panel: two blanks, then the hint of the control under the
  // mouse.
  QString StatusText() const;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  QWidget* BuildGeneralTab();
  QWidget* BuildAdvancedTab();
  QLayout* BuildTemporaryAgeRow(QWidget* page);
  QGroupBox* BuildMaskGroup(const char* name, const char* caption, TQKMaskListBox* listBox,
                            QPushButton* add, QPushButton* remove);
  void ConnectHandlers();
  void EnableInstalledBrowsers();
  // Each check box and the full name of the flag setting it ticks (FlagSettingNamed).
  std::vector<std::pair<QCheckBox*, const char*>> FlagBoxes() const;
  void ShowHintInStatusBar(const QString& hint);
  // Asks for a mask with the input box; the empty text when cancelled.
  QString AskForMask(const char* title, const char* prompt);

  // Event handlers.
  void FormShow();
  void bbtnOKClick();
  void btnDefaultClick();
  void rbtnRemoveClick();
  void rbtnMoveToRecycleBinClick();
  void rbtnShredClick();
  void btnAddFileSearchMaskClick();
  void btnRemoveFileSearchMaskClick();
  void btnAddFileExceptionsClick();
  void btnRemoveFileExceptionsClick();
  void btnAddDirectoryExceptionsClick();
  void btnRemoveDirectoryExceptionsClick();

  TQKConfig& config_;
  // The caches' keep-list of the record loaded last: not shown, stored back by OK, so that
  // Default and OK restore it too.
  TStringList cacheKeepList_;

  QTabWidget* pgcOptions;
  QRadioButton* rbtnRemove;
  QRadioButton* rbtnMoveToRecycleBin;
  QRadioButton* rbtnShred;
  QCheckBox* cbConformationDialog;
  TQKCheckListBox* clbBrowsers;
  QCheckBox* cbCookies;
  QCheckBox* cbCache;
  QCheckBox* cbHistory;
  QCheckBox* cbFileSearchMasks;
  QCheckBox* cbTemporaryDirectory;
  QCheckBox* cbRecentDocuments;
  QCheckBox* cbRecycleBin;
  QCheckBox* cbOldUpdates;
  QCheckBox* cbSystemLog;
  // The desktop-junk options this system has, each with its flag setting.
  std::vector<std::pair<QCheckBox*, const char*>> cbDesktopJunk;
  TQKMaskListBox* lbFileSearchMasks;
  TQKMaskListBox* lbFileExceptions;
  TQKMaskListBox* lbDirectoryExceptions;
  QPushButton* btnAddFileSearchMask;
  QPushButton* btnRemoveFileSearchMask;
  QPushButton* btnAddFileExceptions;
  QPushButton* btnRemoveFileExceptions;
  QPushButton* btnAddDirectoryExceptions;
  QPushButton* btnRemoveDirectoryExceptions;
  QSpinBox* seTemporaryMinimumAge;
  QPushButton* bbtnOK;
  QPushButton* bbtnCancel;
  QPushButton* btnDefault;
  QStatusBar* sbOptions;
};

// The program's options dialog, or null before start-up has created it.
extern TFrmOptions* FrmOptions;
