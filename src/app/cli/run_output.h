// What the commands that search (and delete) print about the records of a run: one text line
// per record with a summary, or one JSON document. Shared by `preview` and `clean`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/text_output.h"
#include "engine/qk_files.h"

// What a search tells besides its records.
class AdminPart;

struct SearchReport {
  // The folders that could not be searched for a reason other than a rule.
  std::vector<std::string> notSearched;
  std::vector<std::string> warnings;  // the variables of the environment not taken, and why
  // The administrator's part of an --admin run (null otherwise), and how it went: its key
  // for JSON ("done", "cancelled", "dismissed", "refused", "ended", "notStarted") and, when
  // it did not go as asked, the line that says so.
  AdminPart* admin = nullptr;
  std::string adminOutcome;
  std::string adminText;
};

// The functions below write the texts of the helper services, in the current language, and
// are for the main thread.

// One line per selected record, in list order, tab-separated: group text, kind text ("File",
// "Directory"), size in bytes, path (tab, line feed and backslash written as \t, \n, \\).
// Returns the number and size of the records it wrote.
TQKRecordTotals WriteRecordLines(TextOutput& out, const TQKFileList& list,
                                 RecordSelection which);

// "<label>: <count> entries, <size> MB" in the current language, the label looked up in the
// catalog, the count with its plural form ("1 entry"), the size as SizeInMB writes it.
void WriteSummaryLine(TextOutput& out, const char* label, const TQKRecordTotals& totals);

// What the deletion with `method` did, as summary lines: "Deleted: ...", "Moved to the Trash:
// ..." or "Overwritten and removed: ..." for the deleted records, then "Cleaned in place: ..."
// for the databases whose history was removed inside them, when there are any.
void WriteDeletionSummary(TextOutput& out, const TQKFileList& list, TQKDeleteMode method);

// One line per ticked record that was not deleted, in list order: "<path>: <reason>", the
// path escaped as above, the reason "in use", "permission denied", "read-only file system",
// "changed since the search", "refused by a rule", "not reached" after Ctrl-C, "failed", or
// the browser's own words for a history database that its browser holds.
void WriteNotDeletedLines(TextOutput& out, const TQKFileList& list);

// "Needs administrator: <count> entries, <size> MB" when the search left out entries that only
// an administrator could delete; nothing otherwise.
void WriteNeedsAdminLine(TextOutput& out, const TQKFileList& list);

// The line that says how the administrator's part went when it did not go as asked
// (authentication dismissed, not authorized, the helper ended); nothing otherwise.
void WriteAdminPartLine(TextOutput& out, const SearchReport& search);

// "Not searched: <count> folders" when the search could not search some folders for a
// reason other than a rule, then the first kNotSearchedListed of them, one a line, indented,
// and "and <rest> more" for the others; nothing otherwise.
constexpr size_t kNotSearchedListed = 20;
void WriteNotSearchedLine(TextOutput& out, const std::vector<std::string>& folders);

// One JSON document: {"records": [...every record in list order...], "count": ...,
// "totalSize": ...}, each record with "path", "kind", "group", "groupText", "size", "ticked"
// and "deleted", "action": "clean-in-place" for a database whose history is removed
// inside it, and "admin": true for a record of the administrator's part (--admin).
// "adminPart": {"outcome", "problem"} follows in an --admin run. "runningBrowsers": [...] follows when the search left a running browser alone,
// "needsAdmin": {"count", "size"} when it left out what only an administrator could delete,
// "notSearched": {"count", "folders": [...every one...]} when some folder was not searched,
// "warnings": [...] when the run did not
// take a variable of its environment (EnvironmentWarnings). With a `deletion` by its method, each
// record also says what happened to it, "result": "deleted", "trashed", "shredded",
// "cleaned" (history removed inside the database), "notDeleted" or "notTicked", and
// "method": "remove", "trash" or "shred", "deletedCount" and "deletedSize" of the deleted
// records and "notDeleted" follow.
void WriteJsonDocument(TextOutput& out, const TQKFileList& list,
                       std::optional<TQKDeleteMode> deletion, const SearchReport& search);

// "Warning: <sentence>", one line per variable of the environment the run did not take.
void WriteWarningLines(TextOutput& out, const std::vector<std::string>& warnings);

// "<browser> is running: close it to clean its data", one line per browser the search left
// alone because it was running.
void WriteRunningBrowsers(TextOutput& out, const TQKFileList& list);
