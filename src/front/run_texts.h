// The run's texts that depend on its figures or on the delete method, translated. Shared by
// the window programs, so each says the same thing in the same words.
#pragma once

#include <cstdint>
#include <string>

#include "config/qk_config.h"

class TQKFileList;
class TQKRunProgress;

// "12 entries found, 3.5 MB" ("1 entry found, ..."; the count's plural form)
std::string SearchProgressText(const TQKRunProgress& progress);
// "3 of 10 entries, 1.5 of 4 MB, about 2 min left" (the plural form of the total)
std::string DeleteProgressText(const TQKRunProgress& progress);

// What happens to the ticked entries with `mode`, one sentence: the review's heading and the
// tooltip of its Next button.
std::string ConsequenceText(TQKDeleteMode mode);
// The review's heading: the consequence and what becomes of ticked directories.
std::string ReviewHeadingText(TQKDeleteMode mode);
// The report's heading, for a run that completed or was cancelled during the deletion.
std::string ReportHeadingText(TQKDeleteMode mode, bool cancelled);
// What stayed of the ticked entries of `list` and why, for the report: "Not deleted:" and the
// first few as "PATH: REASON" (the reasons of TQKHelper::NotDeletedText), one a line, then
// "… and N more"; "" when every ticked entry that was reached went (a cancel's entries not
// reached are left out).
std::string StayedText(const TQKFileList& list);
// The caption before the report's total size.
std::string ReportSizeCaption(TQKDeleteMode mode);
// "Firefox is running: close it to clean its data" for each browser the search of `list` left
// alone, the sentences joined by two blanks; "" when none was running.
std::string RunningBrowsersText(const TQKFileList& list);
// "Needs administrator: 3 entries, 1.5 MB": what a run left to the administrator.
std::string NeedsAdministratorText(int count, int64_t bytes);
// How an unattended run ended.
enum class TQKRunOutcome {
  Complete,    // every ticked entry was cleaned
  Incomplete,  // some stayed, or an error stopped the run
  Cancelled,   // the user closed the review or cancelled the run
};
// The end of an unattended run in a sentence or two: what was freed (or moved to the Trash),
// and whether something stayed; a cancelled run says so first, then what went before the
// cancel (nothing more when nothing went).
std::string UnattendedSummary(TQKDeleteMode mode, int64_t bytes, TQKRunOutcome outcome);
