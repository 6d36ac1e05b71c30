#include "front/run_controller.h"

#include "engine/Masks.h"
#include "front/run_texts.h"
#include "front/settings_save.h"
#include "i18n/gnugettext.h"
#include "platform/contract_checks.h"
#include "system/environment_warnings.h"

TQKRunController::TQKRunController(TQKConfig& config, TQKThreadOwner& owner, TQKRunView& view)
    : config_(config), owner_(owner), view_(view) {}

TQKRunController::~TQKRunController() {
#if SWEEPLINE_ADMIN_HELPER
  if (admin_work_.joinable()) {
    admin_->Cancel();
    admin_work_.join();
  }
#endif
  delete_.reset();
  find_.reset();
}

void TQKRunController::HandleMessage(int message, const std::string& path) {
  switch (message) {
    case WM_SEARCH_DONE: SearchDone(); break;
    case WM_DELETE_DONE: DeleteDone(); break;
    case WM_CURRENT_PATH: ShowPath(path); break;
    default: break;
  }
}

void TQKRunController::ShowStage(const char* english) {
  stage_ = english;
  view_.SetStatusLabel(*english == '\0' ? std::string() : TranslateText(english));
}

void TQKRunController::ShowEnvironmentWarnings() {
  std::string text;
  for (const std::string& warning : EnvironmentWarnings())
    text += (text.empty() ? "" : "  ") + warning;
  if (!text.empty()) view_.SetStatusValue(text);
}

void TQKRunController::Retranslate() {
  ShowStage(stage_);
}

void TQKRunController::Run() {
  view_.SetIdleControls(false);
  StartSearch();
}

void TQKRunController::StartSearch() {
  cancelled_ = false;
  complete_ = true;
  cleaned_bytes_ = 0;
  QK_ASSERT(!list_);
  QK_ASSERT(!find_);
  if (!CreateSearch()) return;
  progress_.StartSearch();
  ShowStage(GG_TEXT_NOOP("Find Files:"));
  view_.ShowProgress(SearchProgressText(progress_), -1);
  view_.WatchWorkers(true);
  find_->Resume();
}

// Makes the list and the search thread. A configured mask that does not compile stops the
// run before it starts: its error is shown and the controls return to Idle.
bool TQKRunController::CreateSearch() {
  try {
    list_ = std::make_unique<TQKFileList>(config_);
    find_ = std::make_unique<TQKThreadFind>(owner_, config_, *list_);
    return true;
  } catch (const EMaskException& error) {
    list_.reset();
    Fail(error.what());
    return false;
  }
}

void TQKRunController::Fail(const std::string& message) {
  view_.ShowMessage(message);
  ShowStage("");
  view_.SetIdleControls(true);
  if (!autorun_) return;
  complete_ = false;
  EndUnattended();
}

// The worker waits inside its send while this runs (unless a cancel released it, and then
// the path is stale), so the list can be read here.
void TQKRunController::ShowPath(const std::string& path) {
  if (!Running() || cancelled_) return;
  if (delete_) {
    progress_.ReachedPath(*list_, path, TQKRunProgress::Clock::now());
    view_.ShowProgress(DeleteProgressText(progress_), progress_.Permille());
  } else {
    progress_.CountFound(*list_);
    view_.ShowProgress(SearchProgressText(progress_), -1);
  }
  view_.SetStatusValue(path);
}

#if SWEEPLINE_ADMIN_HELPER
void TQKRunController::RunWithAdministrator() {
  admin_ = std::make_unique<AdminPart>(admin_command_);
  view_.SetIdleControls(false);
  StartSearch();
  // polkit asks, and the helper searches, while the user's own search runs.
  if (find_) {
    admin_->StartSearch(config_.Settings);
  } else {
    admin_.reset();  // the run did not start
  }
}

void TQKRunController::RunAdminWork(std::function<AdminOutcome()> work,
                                    void (TQKRunController::*done)()) {
  admin_done_ = done;
  admin_work_ = std::thread([this, work = std::move(work)] {
    const AdminOutcome outcome = work();
    owner_.Post([this, outcome] {
      admin_outcome_ = outcome;
      AdminWorkDone();
    });
  });
}

void TQKRunController::AdminWorkDone() {
  admin_work_.join();
  (this->*admin_done_)();
}

void TQKRunController::ShowAdminOutcome() {
  const std::string text = AdminOutcomeText(admin_outcome_, admin_->Problem());
  if (text.empty() || admin_outcome_ == AdminOutcome::Cancelled) return;
  view_.SetStatusValue(text);
  view_.ShowMessage(text);
}

void TQKRunController::AdminSearchDone() {
  if (admin_outcome_ != AdminOutcome::Done) {
    ShowAdminOutcome();
    admin_.reset();  // the user's part goes on alone
  }
  Review();
}

void TQKRunController::ShowAdminHandled(int64_t bytes) {
  progress_.AdminHandled(bytes, TQKRunProgress::Clock::now());
  if (!cancelled_) view_.ShowProgress(DeleteProgressText(progress_), progress_.Permille());
}

void TQKRunController::AdminDeleteDone() {
  ShowAdminOutcome();
  Report();
}
#endif

// With the administrator's part, its search is waited for (in admin_work_) before the review.
void TQKRunController::SearchDone() {
#if SWEEPLINE_ADMIN_HELPER
  if (admin_) {
    if (!cancelled_) view_.SetStatusValue(TranslateText("Waiting for the administrator's part…"));
    RunAdminWork(
        [this] {
          std::vector<std::string> notSearched;
          return admin_->FinishSearch(*list_, notSearched, [this](const std::string& folder) {
            owner_.Post([this, folder] {
              if (!cancelled_) view_.SetStatusValue(folder);
            });
          });
        },
        &TQKRunController::AdminSearchDone);
    return;
  }
#endif
  Review();
}

void TQKRunController::Review() {
  bool proceed = !cancelled_;
  if (!cancelled_) {
    progress_.CountFound(*list_);
    view_.ShowProgress(SearchProgressText(progress_), -1);
  }
  if (!cancelled_ && config_.Settings.DeleteFiles.ConformationDialog) {
    if (!view_.ShowReview(*list_)) {
      Cancel();
      proceed = false;
    }
  }
  if (proceed) {
    StartDelete();
  } else {
    EndRun();
    view_.SetIdleControls(true);
  }
}

void TQKRunController::StartDelete() {
  ShowStage(GG_TEXT_NOOP("Delete Files:"));
  QK_ASSERT(!delete_);
  progress_.StartDelete(*list_, TQKRunProgress::Clock::now());
  view_.ShowProgress(DeleteProgressText(progress_), 0);
  delete_ = std::make_unique<TQKThreadDelete>(owner_, config_, *list_);
  owner_.RequestPath();  // the first entry's path is shown at once
  delete_->Resume();
}

// The administrator's part is deleted in the helper after the user's own part.
void TQKRunController::DeleteDone() {
#if SWEEPLINE_ADMIN_HELPER
  if (admin_ && !cancelled_) {
    view_.SetStatusValue(TranslateText("Waiting for the administrator's part…"));
    RunAdminWork(
        [this] {
          return admin_->Delete(*list_, [this](const TQKRecordFile& record) {
            owner_.Post([this, bytes = record.Size] { ShowAdminHandled(bytes); });
          });
        },
        &TQKRunController::AdminDeleteDone);
    return;
  }
#endif
  Report();
}

void TQKRunController::Report() {
  cleaned_bytes_ = TotalsOf(*list_, RecordSelection::Deleted).size;
  complete_ = !cancelled_ && TotalsOf(*list_, RecordSelection::NotDeleted).count == 0;
  if (!autorun_) view_.ShowReport(*list_, cancelled_);
  view_.SetIdleControls(true);
  ShowStage(GG_TEXT_NOOP("Finished"));
  view_.SetStatusValue(RunningBrowsersText(*list_));
  EndRun();  // last: the end of an unattended run shows its summary and closes the program
}

void TQKRunController::Cancel() {
  if (find_) find_->Terminate();
  if (delete_) delete_->Terminate();
#if SWEEPLINE_ADMIN_HELPER
  if (admin_) admin_->Cancel();
#endif
  cancelled_ = true;
  ShowStage(GG_TEXT_NOOP("Canceled"));
  view_.SetStatusValue(std::string());
}

void TQKRunController::EndRun() {
  view_.WatchWorkers(false);
  view_.ShowProgress(std::string(), -1);
  const bool deleted = delete_ != nullptr;
  ShowNeedsAdministrator();
#if SWEEPLINE_ADMIN_HELPER
  admin_.reset();
#endif
  find_.reset();
  delete_.reset();
  list_.reset();
  if (!autorun_) return;
  complete_ = complete_ && deleted && !cancelled_;
  EndUnattended();
}

// What this run left to the administrator; nothing after a run whose administrator's part
// the helper cleaned.
void TQKRunController::ShowNeedsAdministrator() {
  TQKRecordTotals left;
  if (list_) left = list_->NeedsAdmin();
#if SWEEPLINE_ADMIN_HELPER
  if (admin_ && delete_ && !cancelled_) left = TQKRecordTotals();
#endif
  view_.ShowNeedsAdministrator(left);
}

// Nobody watched the run: the settings are saved now, and the status and the desktop are told
// what the run did, and that the settings could not be saved when so.
void TQKRunController::EndUnattended() {
  exit_status_ = complete_ ? 0 : 1;
  const TQKRunOutcome outcome = cancelled_  ? TQKRunOutcome::Cancelled
                                : complete_ ? TQKRunOutcome::Complete
                                            : TQKRunOutcome::Incomplete;
  std::string text = UnattendedSummary(config_.Settings.DeleteFiles.Mode, cleaned_bytes_, outcome);
  const std::string problem = SaveSettings();
  ended_unattended_ = true;
  if (!problem.empty()) text += " " + problem;
  view_.SetStatusValue(text);
  view_.EndUnattended(text, ExitStatus());
}

std::string TQKRunController::SaveSettings() {
  const std::string problem = SaveSettingsOrSayWhy(config_);
  settings_unsaved_ = !problem.empty();
  if (problem.empty()) return problem;
  view_.SetStatusValue(problem);
  if (!autorun_) view_.ShowMessage(problem);
  return problem;
}

void TQKRunController::SaveSettingsAtClose() {
  if (!ended_unattended_) SaveSettings();
}
