// The main window: the drives to clean, Run and Cancel, the status line with the run's
// progress, and the view of the cleaning run (whose controller owns the run's found-file list
// and worker threads). It is the owner the workers report to. Closing it saves the
// configuration and ends the program's message loop. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>
#include <utility>
#include <vector>

#include "config/qk_config.h"
#include "front/language_switch.h"
#include "front/run_controller.h"
#include "front/run_view.h"
#include "ui_win32/anchors.h"
#include "ui_win32/picture.h"
#include "ui_win32/taskbar.h"
#include "ui_win32/tray_notice.h"
#include "ui_win32/message_queue_owner.h"

class TFrmMain : public TQKWin32ThreadOwner, public TQKRunView, public TQKLanguageView {
 public:
  // Builds and translates the window (template "FrmMain") over `config`, which must outlive
  // it; `title` is the application's title (FormCreate). The window is hidden until Show.
  TFrmMain(TQKConfig& config, const std::string& title);
  // Ends a run still in progress (its worker stops and is waited for) and destroys the
  // window; saves nothing.
  ~TFrmMain() override;
  TFrmMain(const TFrmMain&) = delete;
  TFrmMain& operator=(const TFrmMain&) = delete;

  HWND Handle() const { return handle_; }

  // Marks the program as started with "/autorun": showing the window then runs one
  // unattended cleaning and closes the window when it ends.
  void SetAutorun(bool flag) { run_.SetAutorun(flag); }
  // The program's exit status: 1 after an unattended run that did not clean everything
  // ticked, or when the settings could not be saved the last time; else 0.
  int ExitStatus() const { return run_.ExitStatus(); }

  // Shows the window (FormShow: an unattended run starts minimised).
  void Show(int showCommand);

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

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id);
  void OnSize();

  // Building the window.
  void FormCreate();
  void ShowBranding();
  void AnchorControls();
  void AddStatusLine();
  void SetButtonPictures();
  void RemoveEmptyHelpLinks();
  void NameLanguageItems();
  void FillDrives();
  void SetDrivePictures();
  std::wstring DriveCaption(int entry) const;
  void RetranslateDrives();
  void LayoutStatus();

  // Controls by state.
  void UpdateRunEnabled(bool allow);
  void EnableMenuCommand(int id, bool enabled);


  // The view of the run (TQKRunView).
  void SetIdleControls(bool idle) override;
  void SetStatusLabel(const std::string& text) override;
  void SetStatusValue(const std::string& text) override;
  void ShowProgress(const std::string& text, int permille) override;
  void WatchWorkers(bool on) override;
  bool ShowReview(TQKFileList& list) override;
  void ShowReport(TQKFileList& list, bool cancelled) override;
  void ShowMessage(const std::string& text) override;
  void EndUnattended(const std::string& text, int exitStatus) override;

  // What a language switch translates again (TQKLanguageView).
  void UseLanguage(const std::string& code) override;
  void RetranslateMainWindow() override;
  void RetranslateTheRest() override;

  // Event handlers.
  void FormShow();
  bool FormClose();
  void btnRunClick();
  void bbtnCancelClick();
  void btnOptionsClick();
  void bbtnCloseClick();
  void miAboutClick();
  void lvDrivesChange(int item);

  TQKConfig& config_;
  std::string title_;
  TQKRunController run_;
  HWND handle_ = nullptr;
  TQKAnchors anchors_;
  TQKPicture logo_;
  HIMAGELIST drive_pictures_ = nullptr;
  std::vector<HICON> button_pictures_;
  std::wstring status_texts_[3];  // pnlStatusLabel, pnlStatusValue, pnlStatusProgress
  int permille_ = -1;             // the deletion's bar, -1 when hidden
  TQKTaskbarProgress taskbar_;
  TQKTrayNotice notice_;  // the end of an unattended run
};

// The program's main window, or null before start-up has created it.
extern TFrmMain* FrmMain;
