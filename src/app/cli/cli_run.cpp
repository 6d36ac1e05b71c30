#include "app/cli/cli_run.h"

#include "engine/qk_thread_find.h"

std::unique_ptr<TQKConfig> LoadUnattendedConfig(const CliOptions& options) {
  std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  config->Settings.DeleteFiles.ConformationDialog = 0;
  return config;
}

bool SearchInto(const TQKConfig& config, TQKFileList& list, CliOwner& owner) {
  TQKThreadFind thread(owner, config, list);
  return owner.Run(thread, WM_SEARCH_DONE);
}
