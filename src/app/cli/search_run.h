// Running the cleaning engine from the command line: the configuration of an unattended run,
// the search, and the frame of a command that works on a found-file list. Shared by
// `preview` and `clean`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/console_owner.h"
#include "app/cli/run_output.h"
#include "engine/qk_files.h"

// LoadRunConfig with the review of found files off for this run (nothing is saved), so
// every record is ticked. With --folder, only the file-mask sweep runs, over those folders.
// Throws CliUsageError for a --folder that is not a real folder of the user (root: any).
std::unique_ptr<TQKConfig> LoadUnattendedConfig(const CliOptions& options);

// Fills `list` with what a search with `config` finds, handling the search thread's messages
// through `owner`, and `report` with what else it tells; with report.admin, the helper's
// records of the administrator's part join the list (marked Admin). Throws EMaskException for an invalid
// search mask or directory exception before searching. Returns false when Ctrl-C cut the
// search short.
bool SearchInto(const TQKConfig& config, TQKFileList& list, CliOwner& owner,
                SearchReport& report);

#if SWEEPLINE_ADMIN_HELPER
enum class AdminOutcome;
// Notes in `report` how its administrator's part went.
void NoteAdminOutcome(SearchReport& report, AdminOutcome outcome);
#endif

// What a command does with the run's found-file list: the search, and for `clean` the
// deletion after it. Returns false when Ctrl-C cut it short.
using FoundFilesWork = std::function<bool(const TQKConfig& config, TQKFileList& list,
                                          CliOwner& owner, SearchReport& report)>;

// Runs `work` on a fresh found-file list with the unattended configuration, then `report` on
// the list and what the search told (after Ctrl-C too, with what was done until then). Returns the exit code: what
// `report` returned, 130 after Ctrl-C, or 2 when a configured mask is invalid (its error's
// text goes to standard error and nothing is reported). Main thread only.
int RunOnFoundFiles(const CliOptions& options, const FoundFilesWork& work,
                    const std::function<int(const TQKFileList& list,
                                            const SearchReport& search)>& report);
