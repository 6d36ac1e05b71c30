/*
 * Puts the run view into the state of a deletion halfway through, using a progress tracker fed
 * made-up times. It then hands control to the caller's picture step and restores the idle view.
 */
#include "front/deletion_picture.h"

#include <chrono>
#include <string>

#include "engine/qk_files.h"
#include "front/run_progress.h"
#include "front/run_texts.h"
#include "front/run_view.h"
#include "i18n/gnugettext.h"

void ShowDeletionHalfway(TQKRunView& view, TQKFileList& list, const std::function<void()>& take) {
  TQKRunProgress progress;
  const auto start = TQKRunProgress::Clock::now();
  progress.StartDelete(list, start);
  // Count() / 2 picks index 2 of 5 records, or index 0 of a single one, hence the precondition of
  // at least one record.
  const std::string path = list.Items(list.Count() / 2).Path();
  progress.ReachedPath(list, path, start + std::chrono::seconds(12));
  view.SetIdleControls(false);
  view.SetStatusLabel(TranslateText("Delete Files:"));
  view.SetStatusValue(path);
  view.ShowProgress(DeleteProgressText(progress), progress.Permille());
  take();
  view.ShowProgress(std::string(), -1);
  view.SetStatusLabel(std::string());
  view.SetStatusValue(std::string());
  view.SetIdleControls(true);
}
