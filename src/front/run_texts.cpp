/*
 * Builds the translated sentences a run shows: the progress lines from the figures of
 * TQKRunProgress, the review and report headings and the size caption chosen by delete mode, the
 * list of entries that stayed, the unattended summary and the status lines. Each function reads
 * its figures and fills a catalog format through FillFormat, and TranslatePlural picks the plural
 * form from the count passed to it. Sizes all go through MB, so every text writes megabytes the
 * same way.
 */
#include "front/run_texts.h"

#include "engine/qk_files.h"
#include "front/qk_helper.h"
#include "front/run_progress.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

namespace {

std::string MB(int64_t bytes) {
  return Helper->SizeInMB(bytes);
}

constexpr int kStayedLines = 3;  // the report names this many entries that stayed

// Under a minute the seconds are shown as given; from a minute on they are rounded up to whole
// minutes: 61 s gives (61 + 59) / 60 = 2 min, 120 s also gives 2, and 121 s gives 3.
std::string TimeLeftText(int seconds) {
  if (seconds < 60)
    return FillFormat(TranslateText("about %d s left"), {std::to_string(seconds)});
  return FillFormat(TranslateText("about %d min left"), {std::to_string((seconds + 59) / 60)});
}

}  // namespace

std::string SearchProgressText(const TQKRunProgress& progress) {
  return FillFormat(
      TranslatePlural("%d entry found, %s MB", "%d entries found, %s MB", progress.Found()),
      {std::to_string(progress.Found()), MB(progress.FoundBytes())});
}

std::string DeleteProgressText(const TQKRunProgress& progress) {
  // The plural form follows the total, not the done count, so "1 of 10 entries" keeps the plural.
  std::string text = FillFormat(
      TranslatePlural("%d of %d entry, %s of %s MB", "%d of %d entries, %s of %s MB",
                      progress.Total()),
      {std::to_string(progress.Done()), std::to_string(progress.Total()),
       MB(progress.DoneBytes()), MB(progress.TotalBytes())});
  // SecondsLeft gives -1 during the first second or before any progress, and the time part is then
  // left off.
  const int left = progress.SecondsLeft();
  if (left >= 0) text += ", " + TimeLeftText(left);
  return text;
}

std::string ConsequenceText(TQKDeleteMode mode) {
  switch (mode) {
    case dmMoveToRecycleBin:
      return TranslateText("Ticked files will be moved to the Trash (can be restored).");
    case dmShred:
      return TranslateText("Ticked files will be overwritten five times and removed.");
    default:
      return TranslateText("Ticked files will be removed permanently.");
  }
}

std::string ReviewHeadingText(TQKDeleteMode mode) {
  return ConsequenceText(mode) + " " +
         TranslateText("Ticked directories are only removed when they are empty.");
}

std::string StayedText(const TQKFileList& list) {
  std::string text;
  int stayed = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& record = list.Items(i);
    // Entries a cancel kept from being reached are no failures: the heading tells of them.
    if (!IsSelected(record, RecordSelection::NotDeleted) || record.NotDeleted == ndNone) continue;
    // Every entry that stayed is counted, but only the first kStayedLines are named: with 5
    // stayed, three lines follow and then "… and 2 more".
    if (++stayed > kStayedLines) continue;
    text += '\n' + record.Path() + ": " +
            Helper->NotDeletedText(record, list.NotDeletedDetail(i));
  }
  // When nothing stayed the result is empty, without the "Not deleted:" heading.
  if (stayed == 0) return std::string();
  if (stayed > kStayedLines)
    text += '\n' + FillFormat(TranslateText("… and %s more"),
                              {std::to_string(stayed - kStayedLines)});
  return TranslateText("Not deleted:") + text;
}

std::string ReportHeadingText(TQKDeleteMode mode, bool cancelled) {
  switch (mode) {
    case dmMoveToRecycleBin:
      if (cancelled)
        return TranslateText("Following files have already been moved to the Trash.");
      return TranslateText(
          "Following files have been moved to the Trash. No space is freed until the Trash is "
          "emptied.");
    case dmShred:
      if (cancelled)
        return TranslateText("Following files have already been overwritten and removed.");
      return TranslateText("Following files have been overwritten five times and removed.");
    default:
      if (cancelled) return TranslateText("Following files have been already deleted.");
      return TranslateText("Following files have been successfully deleted.");
  }
}

std::string ReportSizeCaption(TQKDeleteMode mode) {
  switch (mode) {
    case dmMoveToRecycleBin: return TranslateText("Size of files moved to the Trash:");
    case dmShred: return TranslateText("Size of files overwritten and removed:");
    default: return TranslateText("Size of deleted files:");
  }
}

std::string UnattendedSummary(TQKDeleteMode mode, int64_t bytes, TQKRunOutcome outcome) {
  // Only the Trash mode says "moved"; shredding and every other mode say "freed".
  const std::string done =
      mode == dmMoveToRecycleBin
          ? FillFormat(TranslateText("%s MB moved to the Trash."), {MB(bytes)})
          : FillFormat(TranslateText("%s MB freed."), {MB(bytes)});
  // Complete and Incomplete return at once; Cancelled leaves the switch and is handled below.
  switch (outcome) {
    case TQKRunOutcome::Complete: return done;
    case TQKRunOutcome::Incomplete:
      return done + " " + TranslateText("Some entries could not be cleaned.");
    case TQKRunOutcome::Cancelled: break;
  }
  const std::string cancelled = TranslateText("The run was cancelled.");
  // A cancelled run names the cancel first and adds what was done only when some bytes went: a
  // cancel with 0 bytes gives just "The run was cancelled."
  return bytes > 0 ? cancelled + " " + done : cancelled;
}

std::string NeedsAdministratorText(int count, int64_t bytes) {
  return TranslateText("Needs administrator") + ": " +
         FillFormat(TranslatePlural("%d entry", "%d entries", count), {std::to_string(count)}) +
         ", " + MB(bytes) + " " + TranslateText("MB");
}

std::string RunningBrowsersText(const TQKFileList& list) {
  std::string text;
  // The two blanks go only between sentences, so one browser gives its sentence alone.
  for (const std::string& browser : list.RunningBrowsers())
    text += (text.empty() ? "" : "  ") + Helper->RunningBrowserText(browser);
  return text;
}
