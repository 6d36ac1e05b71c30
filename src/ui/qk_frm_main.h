// The main window: the drives to clean, Run and Cancel, the two-part status line, and the
// cleaning run from search through review and deletion to the report. It owns the run's
// found-file list and worker threads, and is the owner the workers report to. Closing it
// saves the configuration and ends the program. Window thread only.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "engine/qk_thread_delete.h"
#include "engine/qk_thread_find.h"
#include "ui/qk_qt_owner.h"

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class TQKPictureBox;

class TFrmMain : public QMainWindow, public TQKQtThreadOwner {
  Q_OBJECT

 public:
  // Builds and translates the window over `config`, which must outlive it (FormCreate).
  explicit TFrmMain(TQKConfig& config);
  // Ends a run still in progress (its worker stops and is waited for); saves nothing.
  ~TFrmMain() override;

  // Marks the program as started with "/autorun": showing the window then runs one
  // unattended cleaning and closes the window when it ends.
  void SetAutorun(bool flag) { FAutorun = flag; }

  // Translates the window (again: re-translates it after a language switch).
  void Localize(bool again);
  // Checks the language menu's item of `code`; when `doSwitch`, switches every window of the
  // program to that language and stores it in the settings.
  void ApplyLanguage(const std::string& code, bool doSwitch);

  // A second start of the program asked this one to show itself: restores the window from
  // the minimised state and brings it to the front.
  void aeMainAppMessage();

  // Handles one message of a worker thread (TQKThreadOwner).
  void HandleMessage(int message, const std::string& path) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building the window.
  void FormCreate();
  void BuildControls();
  void BuildMenu();
  QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption,
                       void (TFrmMain::*handler)());
  void FillDrives();

  // Controls by state.
  void UpdateRunEnabled(bool allow);
  void SetIdleControls(bool idle);
  void SetStatusLabel(const QString& text);
  void SetStatusValue(const QString& text);

  // The run.
  void StartSearch();
  bool CreateSearch();
  void SearchDone();
  void StartDelete();
  void DeleteDone();
  void CancelRun();
  void EndRun();

  // Event handlers.
  void FormShow();
  void btnRunClick();
  void bbtnCancelClick();
  void btnOptionsClick();
  void bbtnCloseClick();
  void miAboutClick();
  void miHomepageClick();
  void HowTosTutorialVideos1Click();
  void HomePage1Click();
  void MoreFreeTools1Click();
  void CheckforUpdates1Click();
  void ContactTechnicalSupport1Click();
  void miDutchClick();
  void miEnglishClick();
  void miFrenchClick();
  void miGermanClick();
  void miJapaneseClick();
  void miTurkishClick();
  void lvDrivesChange(QListWidgetItem* item);

  TQKConfig& config_;

  std::unique_ptr<TQKFileList> FFileList;
  std::unique_ptr<TQKThreadFind> FThreadFind;
  std::unique_ptr<TQKThreadDelete> FThreadDelete;
  bool FCanceled = false;
  bool FAutorun = false;
  bool shown_once_ = false;

  QGroupBox* gbRunCleaner;
  QListWidget* lvDrives;
  TQKPictureBox* ImageRight;
  QPushButton* btnRun;
  QPushButton* bbtnCancel;
  QPushButton* btnOptions;
  QPushButton* bbtnClose;
  QLabel* pnlStatusLabel;
  QLabel* pnlStatusValue;
  QAction* miRun;
  QAction* miCancel;
  QAction* miExit;
  QMenu* miLanguage;
  QAction* miOptions;
  std::vector<std::pair<QAction*, std::string>> language_items_;  // item, language code
};

// The program's main window, or null before start-up has created it.
extern TFrmMain* FrmMain;
