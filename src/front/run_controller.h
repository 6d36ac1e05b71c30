// The cleaning run of a window program, without any toolkit: Idle -> Searching ->
// (Reviewing) -> Deleting -> (Reporting) -> Idle, driven by the workers' done messages.
//
// It owns the run's found-file list and its worker threads; the workers report to `owner`
// (whose HandleMessage passes every message on to HandleMessage here) and the controller shows
// the run through `view`. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "engine/qk_thread_delete.h"
#include "engine/qk_thread_find.h"
#include "front/run_progress.h"
#include "front/run_view.h"

#if SWEEPLINE_ADMIN_HELPER
#include "front/admin_part.h"
#endif

class TQKRunController {
 public:
  // `config`, `owner` and `view` must outlive the controller.
  TQKRunController(TQKConfig& config, TQKThreadOwner& owner, TQKRunView& view);
  // Ends a run still in progress: its worker stops and is waited for.
  ~TQKRunController();
  TQKRunController(const TQKRunController&) = delete;
  TQKRunController& operator=(const TQKRunController&) = delete;

  // Marks the run as unattended ("/autorun"): no review unless configured, no report, and
  // the program ends with the run.
  void SetAutorun(bool flag) { autorun_ = flag; }
  bool Autorun() const { return autorun_; }

  // Run: the controls go to the running state and the search starts.
  void Run();
  // Cancel: the running worker stops at its next check; the run ends with its done message.
  void Cancel();
  // Whether a run is in progress (the window must not close then).
  bool Running() const { return find_ || delete_ || admin_work_.joinable(); }

#if SWEEPLINE_ADMIN_HELPER
  // Clean as administrator: a run whose search and deletion each have the administrator's
  // part beside the user's own, in the helper that `command` starts (pkexec and the installed
  // helper unless set). The helper's records join the review marked Admin; a helper that
  // polkit did not allow, or that ended early, is reported and the user's part goes on.
  void RunWithAdministrator();
  void SetAdminCommand(std::vector<std::string> command) { admin_command_ = std::move(command); }
#endif

  // One message of a worker, passed on by the owner.
  void HandleMessage(int message, const std::string& path);

  // Shows in the status what the program does not take from its environment
  // (EnvironmentWarnings), the sentences joined by two blanks; nothing when it takes all.
  // The window calls it once, when it opens.
  void ShowEnvironmentWarnings();

  // Shows the status label again in the current language (after a language switch).
  void Retranslate();

  // Saves the settings (SaveSettingsOrSayWhy); when that fails, says so in the status and,
  // unless the run is unattended, in a message. Returns the sentence ("" when saved).
  std::string SaveSettings();
  // Saves the settings as the window closes (SaveSettings), unless the end of the unattended
  // run has saved them already.
  void SaveSettingsAtClose();

  // The exit status of the program: 1 when the last save of the settings failed; after an
  // unattended run 0 when every ticked entry was cleaned, 1 when the run was cancelled,
  // stopped by an error or left entries behind.
  int ExitStatus() const { return settings_unsaved_ ? 1 : exit_status_; }

 private:
  void StartSearch();
  bool CreateSearch();
  void SearchDone();
  void Review();
  void StartDelete();
  void DeleteDone();
  void Report();
#if SWEEPLINE_ADMIN_HELPER
  // The helper's blocking reads run in admin_work_, never on the window thread; while they
  // do, the window thread leaves the list alone. `done` runs on the window thread after.
  void RunAdminWork(std::function<AdminOutcome()> work, void (TQKRunController::*done)());
  void AdminWorkDone();
  void AdminSearchDone();
  void AdminDeleteDone();
  // The helper has handled a ticked record of `bytes`: the deletion's progress shows it.
  void ShowAdminHandled(int64_t bytes);
  // Tells the user how the administrator's part went when it did not go as asked.
  void ShowAdminOutcome();
#endif
  void ShowNeedsAdministrator();
  void ShowPath(const std::string& path);
  void EndRun();
  void EndUnattended();
  void Fail(const std::string& message);
  // Shows the stage `english` ("Finished", ...; empty for none) translated.
  void ShowStage(const char* english);

  TQKConfig& config_;
  TQKThreadOwner& owner_;
  TQKRunView& view_;

  std::unique_ptr<TQKFileList> list_;
  std::unique_ptr<TQKThreadFind> find_;
  std::unique_ptr<TQKThreadDelete> delete_;
  TQKRunProgress progress_;
  const char* stage_ = "";  // the status label's English text
  bool cancelled_ = false;
  bool autorun_ = false;
  int exit_status_ = 0;
  bool settings_unsaved_ = false;  // the last save failed
  bool ended_unattended_ = false;  // the unattended run has ended and saved the settings
  int64_t cleaned_bytes_ = 0;
  bool complete_ = true;
  std::thread admin_work_;  // the helper's blocking reads (admin_part.h)
#if SWEEPLINE_ADMIN_HELPER
  std::vector<std::string> admin_command_{"/usr/bin/pkexec", AdminHelperPath()};
  std::unique_ptr<AdminPart> admin_;
  AdminOutcome admin_outcome_ = AdminOutcome::Done;
  void (TQKRunController::*admin_done_)() = nullptr;
#endif
};
