/*
 * Sets up and runs an unattended search from the command line. LoadUnattendedConfig checks the
 * --admin and --folder combinations and loads the run's configuration. With --folder, only the
 * file-mask sweep runs, over those folders. SearchInto runs the search thread through the console
 * owner, and the admin helper's search too where it is built in. RunOnFoundFiles ties these
 * together: it makes the configuration and a fresh list, runs a command's work on them, then its
 * report.
 */
#include "app/cli/search_run.h"

#include <cstdio>

#include "engine/Masks.h"
#include "engine/qk_thread_find.h"
#include "system/environment_warnings.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "system/qk_paths.h"
#if SWEEPLINE_ADMIN_HELPER
#include "front/admin_part.h"
#endif

namespace {

// The folder of --folder `path`: a real folder, reached without a link, owned by the running
// user (any owner for root). Throws CliUsageError otherwise.
std::string SearchFolder(const std::string& path) {
  // Relative paths are refused first, so the long-name comparison below always works on full
  // paths.
  if (!IsAbsolutePath(path)) throw CliUsageError{"--folder needs a full path: " + path};
  const std::string folder = WithoutTrailingSeparator(path);
  // Any difference between the given text and its resolved long name is refused, trailing
  // separators aside.
  if (!SamePathText(folder, WithoutTrailingSeparator(TQKPaths::LongPathName(path))))
    throw CliUsageError{"--folder takes no link, \".\" or \"..\" on the way: " + path};
  EntryInfo info;
  if (!FileSystem::Default().Lookup(folder, info) || info.type != EntryType::Directory)
    throw CliUsageError{"--folder names no folder: " + path};
  // The lookup's otherUser flag decides ownership.
  if (info.otherUser) throw CliUsageError{"--folder names another user's folder: " + path};
  return folder;
}

}  // namespace

std::unique_ptr<TQKConfig> LoadUnattendedConfig(const CliOptions& options) {
  // Both checks run before the configuration is loaded, so a wrong combination fails without
  // reading it.
  if (options.admin && SystemInfo::Default().UserId() == 0)
    throw CliUsageError{"--admin is for ordinary users: root's own run cleans the system folders"};
  if (options.admin && !options.folders.empty())
    throw CliUsageError{"--admin takes no --folder: the administrator's part is of the drives"};
  std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  // No confirmation dialog can be answered in an unattended run, so it is switched off here.
  config->Settings.DeleteFiles.ConformationDialog = 0;
  // Each --folder is checked in turn. The first bad one throws, and no folder is added after it.
  if (!options.folders.empty()) {
    for (const std::string& path : options.folders)
      config->SearchFolders.push_back(SearchFolder(path));
    TQKAdditionalOptions& sweeps = config->Settings.AdditionalOptions;
    sweeps.FileSearchMasks = 1;
    sweeps.TemporaryDirectory = sweeps.RecentDocuments = sweeps.RecycleBin = 0;
    sweeps.OldUpdateFiles = sweeps.SystemLog = 0;
    config->Settings.Browsers.Options = TQKBrowserOptions{0, 0, 0};
  }
  return config;
}

bool SearchInto(const TQKConfig& config, TQKFileList& list, CliOwner& owner,
                SearchReport& report) {
#if SWEEPLINE_ADMIN_HELPER
  // The helper searches (once polkit allows it) while the user's own search runs.
  if (report.admin) report.admin->StartSearch(config.Settings);
#endif
  TQKThreadFind thread(owner, config, list);
  const bool completed = owner.Run(thread, WM_SEARCH_DONE);
  // The folders left unsearched are taken even when Ctrl-C cut the search short.
  report.notSearched = thread.NotSearchedFolders();
#if SWEEPLINE_ADMIN_HELPER
  // The helper's records join the list only after a completed search.
  if (report.admin && completed)
    NoteAdminOutcome(report, report.admin->FinishSearch(list, report.notSearched));
#endif
  return completed;
}

#if SWEEPLINE_ADMIN_HELPER
void NoteAdminOutcome(SearchReport& report, AdminOutcome outcome) {
  report.adminOutcome = AdminOutcomeKey(outcome);
  report.adminText = AdminOutcomeText(outcome, report.admin->Problem());
}
#endif

int RunOnFoundFiles(const CliOptions& options, const FoundFilesWork& work,
                    const std::function<int(const TQKFileList& list,
                                            const SearchReport& search)>& report) {
  // A CliUsageError thrown here is not caught below, so it reaches the caller.
  const std::unique_ptr<TQKConfig> config = LoadUnattendedConfig(options);
  std::unique_ptr<TQKFileList> list;
  bool completed = false;
  SearchReport search;
  search.warnings = EnvironmentWarnings();
#if SWEEPLINE_ADMIN_HELPER
  std::unique_ptr<AdminPart> admin;
  // The admin part outlives the try block, so the report can still read it through search.admin.
  if (options.admin) admin = std::make_unique<AdminPart>();
  search.admin = admin.get();
#endif
  // Only mask errors are caught. They can come from building the list or from the work, and then
  // no report runs.
  try {
    list = std::make_unique<TQKFileList>(*config);
    CliOwner owner(options.progress);
    completed = work(*config, *list, owner, search);
  } catch (const EMaskException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return kExitUsage;
  }
  const int status = report(*list, search);
  // After Ctrl-C, report still runs on the partial list, but its status gives way to
  // kExitInterrupted.
  return completed ? status : kExitInterrupted;
}
