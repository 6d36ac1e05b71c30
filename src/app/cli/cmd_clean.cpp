// `clean`: searches with the settings in force, then deletes every found entry with the
// configured method and lists what was deleted.
#include <cstdio>

#include "app/cli/cli_run.h"
#include "app/cli/run_output.h"
#include "engine/qk_thread_delete.h"

namespace {

// Searches, then deletes what was found; a search cut short by Ctrl-C deletes nothing.
// Returns false when Ctrl-C cut the run short.
bool SearchAndDelete(const TQKConfig& config, TQKFileList& list, CliOwner& owner) {
  if (!SearchInto(config, list, owner)) return false;
  TQKThreadDelete thread(owner, config, list);
  return owner.Run(thread, WM_DELETE_DONE);
}

// Text: one line per deleted record, then "Deleted: <count> entries, <size> MB" and
// "Not deleted: ..." for the found entries that stayed, "<path>: <reason>" for those that
// stayed for a known reason, and "<browser> is running: ..." for each browser left alone.
// JSON with --json: every record with its deleted flag. Exit 0, or 130 after Ctrl-C (with
// what was done until then), or 2 with the mask error's text when a configured mask is
// invalid.
int RunClean(const CliOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) throw CliUsageError{"clean takes no arguments"};
  return RunOnFoundFiles(options, SearchAndDelete, [&](const TQKFileList& list) {
    if (options.json) {
      WriteJsonDocument(stdout, list, true);
    } else {
      WriteRecordLines(stdout, list, RecordSelection::Deleted);
      WriteSummaryLine(stdout, "Deleted", TotalsOf(list, RecordSelection::Deleted));
      WriteSummaryLine(stdout, "Not deleted", TotalsOf(list, RecordSelection::NotDeleted));
      WriteNotDeletedReasons(stdout, list);
      WriteRunningBrowsers(stdout, list);
    }
  });
}

}  // namespace

SWEEPLINE_CLI_COMMAND(clean, 50, "clean", "clean",
                      "search, then delete every found entry with the configured method; "
                      "list what was deleted",
                      RunClean);
