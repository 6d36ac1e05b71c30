// The main window: the drives to clean, Run and Cancel, the status line with the run's
// progress, and the view of the cleaning run (whose controller owns the run's found-file list
// and worker threads). It is the owner the workers report to. OK in the options dialog and
// closing it save the configuration; closing it ends the program. Window thread only.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "front/language_switch.h"
#include "front/run_controller.h"
#include "front/run_view.h"
#include "ui/event_loop_owner.h"

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class TQKPictureBox;

class TFrmMain : public QMainWindow,
                 public TQKQtThreadOwner,
                 public TQKRunView,
                 public TQKLanguageView {
  Q_OBJECT

 public:
  // Builds and translates the window over `config`, which must outlive it (FormCreate).
  explicit TFrmMain(TQKConfig& config);
  // Ends a run still in progress (its worker stops and is waited for); saves nothing.
  ~TFrmMain() override;

#if SWEEPLINE_ADMIN_HELPER
  // The program and arguments that start the administrator helper (pkexec and the installed
  // helper unless set).
  void SetAdminCommand(std::vector<std::string> command) {
    run_.SetAdminCommand(std::move(command));
  }
#endif

  // Marks the program as started with "/autorun": showing the window then runs one
  // unattended cleaning and closes the window when it ends.
  void SetAutorun(bool flag) { run_.SetAutorun(flag); }
  // The program's exit status: 1 after an unattended run that did not clean everything
  // ticked, or when the settings could not be saved the last time; else 0.
  int ExitStatus() const { return run_.ExitStatus(); }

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
  QString DriveCaption(int entry) const;
  void RetranslateDrives();
  void ShowHelpLinks();

  // Controls by state.
  void UpdateRunEnabled(bool allow);


  // The view of the run (TQKRunView).
  void SetIdleControls(bool idle) override;
  void SetStatusLabel(const std::string& text) override;
  void SetStatusValue(const std::string& text) override;
  void ShowProgress(const std::string& text, int permille) override;
  void WatchWorkers(bool on) override;
  bool ShowReview(TQKFileList& list) override;
  void ShowReport(TQKFileList& list, bool cancelled) override;
  void ShowNeedsAdministrator(const TQKRecordTotals& totals) override;
  void ShowMessage(const std::string& text) override;
  void EndUnattended(const std::string& text, int exitStatus) override;

  // What a language switch translates again (TQKLanguageView).
  void UseLanguage(const std::string& code) override;
  void RetranslateMainWindow() override;
  void RetranslateTheRest() override;

  // Event handlers.
  void FormShow();
  void btnRunClick();
  void bbtnCancelClick();
  void btnAdministratorClick();
  void btnOptionsClick();
  void bbtnCloseClick();
  void miAboutClick();
  void lvDrivesChange(QListWidgetItem* item);

  TQKConfig& config_;

  TQKRunController run_;
  bool shown_once_ = false;
  int launcher_permille_ = -1;  // what the launcher entry shows
  TQKRecordTotals needs_administrator_;  // what the last run left to the administrator

  QGroupBox* gbRunCleaner;
  QListWidget* lvDrives;
  QLabel* lblAdministrator;
  QLabel* lblNeedsAdministrator;
  QPushButton* btnAdministrator;
  TQKPictureBox* ImageRight;
  QPushButton* btnRun;
  QPushButton* bbtnCancel;
  QPushButton* btnOptions;
  QPushButton* bbtnClose;
  QLabel* pnlStatusLabel;
  QLabel* pnlStatusValue;
  QLabel* pnlStatusProgress;
  QProgressBar* pbDelete;
  QAction* miRun;
  QAction* miCancel;
  QAction* miExit;
  QMenu* miLanguage;
  std::vector<QAction*> help_items_;  // the items of kHelpLinks
  QAction* miOptions;
  std::vector<QAction*> language_items_;  // the items of kLanguageItems
};

// The program's main window, or null before start-up has created it.
extern TFrmMain* FrmMain;
