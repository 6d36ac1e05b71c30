/*
 * Sets up an unattended command-line run: the configuration is loaded with the review off, the
 * caller's work runs the search thread (and any later step) under a CliOwner, and the caller's
 * report then prints the list. An invalid mask ends the run with exit 2 before any report.
 */
#include "app/cli/cli_run.h"

#include <cstdio>

#include "engine/Masks.h"
#include "engine/qk_thread_find.h"
#include "system/environment_warnings.h"

std::unique_ptr<TQKConfig> LoadUnattendedConfig(const CliOptions& options) {
  std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  config->Settings.DeleteFiles.ConformationDialog = 0;
  return config;
}

bool SearchInto(const TQKConfig& config, TQKFileList& list, CliOwner& owner,
                SearchReport& report) {
  TQKThreadFind thread(owner, config, list);
  const bool completed = owner.Run(thread, WM_SEARCH_DONE);
  report.notSearched = thread.NotSearched();
  return completed;
}

int RunOnFoundFiles(const CliOptions& options, const FoundFilesWork& work,
                    const std::function<int(const TQKFileList& list,
                                            const SearchReport& search)>& report) {
  const std::unique_ptr<TQKConfig> config = LoadUnattendedConfig(options);
  std::unique_ptr<TQKFileList> list;
  bool completed = false;
  SearchReport search;
  search.warnings = EnvironmentWarnings();
  try {
    list = std::make_unique<TQKFileList>(*config);
    CliOwner owner(options.progress);
    completed = work(*config, *list, owner, search);
  } catch (const EMaskException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return kExitUsage;
  }
  // The report runs even after Ctrl-C, so what was found or done until then is still printed; only
  // the exit status becomes 130.
  const int status = report(*list, search);
  return completed ? status : kExitInterrupted;
}
