// `preview`: searches with the settings in force and lists what a cleaning would delete.
#include "app/cli/search_run.h"
#include "app/cli/run_output.h"
#include "i18n/gnugettext.h"

namespace {

// Text: one line per record, then "Found: <count> entries, <size> MB", then "Warning: ..." for
// each variable of the environment the run ignored and "<browser> is running: ..." for each
// browser left alone. JSON with --json.
// Exit 0, or 130 after Ctrl-C (with what was found until then), or 2 with the mask error's
// text when a configured mask is invalid.
int RunPreview(const CliOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) throw CliUsageError{"preview takes no arguments"};
  return RunOnFoundFiles(options, SearchInto, [&](const TQKFileList& list,
                                                       const SearchReport& search) {
    TextOutput out;
    if (options.json) {
      WriteJsonDocument(out, list, std::nullopt, search);
    } else {
      WriteSummaryLine(out, GG_TEXT_NOOP("Found"),
                       WriteRecordLines(out, list, RecordSelection::All));
      WriteNeedsAdminLine(out, list);
      WriteAdminPartLine(out, search);
      WriteNotSearchedLine(out, search.notSearched);
      WriteWarningLines(out, search.warnings);
      WriteRunningBrowsers(out, list);
    }
    return kExitOk;
  });
}

}  // namespace

SWEEPLINE_CLI_COMMAND(preview, 40, "preview", "preview",
                      "search with the configuration's settings and list what would be deleted",
                      RunPreview);
