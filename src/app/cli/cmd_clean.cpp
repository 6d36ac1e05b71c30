// `clean`: searches with the settings in force, then deletes every found entry with the
// configured method and lists what was deleted.
#include "app/cli/search_run.h"
#include "app/cli/run_output.h"
#if SWEEPLINE_ADMIN_HELPER
#include "front/admin_part.h"
#endif
#include "engine/qk_thread_delete.h"
#include "i18n/gnugettext.h"

namespace {

// Searches, then deletes what was found; a search cut short by Ctrl-C deletes nothing.
// Returns false when Ctrl-C cut the run short.
bool SearchAndDelete(const TQKConfig& config, TQKFileList& list, CliOwner& owner,
                     SearchReport& report) {
  if (!SearchInto(config, list, owner, report)) return false;
  TQKThreadDelete thread(owner, config, list);
  const bool completed = owner.Run(thread, WM_DELETE_DONE);
#if SWEEPLINE_ADMIN_HELPER
  // The administrator's part goes in its own process, once the user's own part is done.
  if (report.admin && completed && report.adminOutcome == "done")
    NoteAdminOutcome(report, report.admin->Delete(list));
#endif
  return completed;
}

// Text: one line per deleted record, then what the method did ("Deleted: <count> entries,
// <size> MB", "Moved to the Trash: ...", "Overwritten and removed: ...", and "Cleaned in place:
// ..." for history removed inside a database) and "Not deleted: ..." for the found entries
// that stayed, each of them then as "<path>: <reason>", "Warning: ..." for each variable of the
// environment the run ignored, and "<browser> is running: ..." for each browser left alone. JSON with --json: every record with what happened to it, the
// method, and the list of what stayed with the reasons.
// Exit 0 when every found entry was deleted, 1 when any stayed, 130 after Ctrl-C (with what
// was done until then), or 2 with the mask error's text when a configured mask is invalid.
int RunClean(const CliOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) throw CliUsageError{"clean takes no arguments"};
  TQKDeleteMode method = dmRemove;
  const auto work = [&method](const TQKConfig& config, TQKFileList& list, CliOwner& owner,
                              SearchReport& report) {
    method = config.Settings.DeleteFiles.Mode;
    return SearchAndDelete(config, list, owner, report);
  };
  return RunOnFoundFiles(options, work, [&](const TQKFileList& list,
                                            const SearchReport& search) {
    TextOutput out;
    if (options.json) {
      WriteJsonDocument(out, list, method, search);
    } else {
      WriteRecordLines(out, list, RecordSelection::Deleted);
      WriteDeletionSummary(out, list, method);
      WriteSummaryLine(out, GG_TEXT_NOOP("Not deleted"),
                       TotalsOf(list, RecordSelection::NotDeleted));
      WriteNotDeletedLines(out, list);
      WriteRunningBrowsers(out, list);
      WriteNeedsAdminLine(out, list);
      WriteAdminPartLine(out, search);
      WriteNotSearchedLine(out, search.notSearched);
      WriteWarningLines(out, search.warnings);
    }
    return TotalsOf(list, RecordSelection::NotDeleted).count == 0 ? kExitOk : kExitNotDeleted;
  });
}

}  // namespace

SWEEPLINE_CLI_COMMAND(clean, 50, "clean", "clean",
                      "search, then delete every found entry with the configured method; "
                      "list what was deleted",
                      RunClean);
