/*
 * Loads the configuration for a run and, when --drive was given, narrows the drive selection to
 * exactly the named roots.
 */
#include "app/cli/cli.h"

#include "platform/path_text.h"

std::unique_ptr<TQKConfig> LoadRunConfig(const CliOptions& options) {
  auto config = std::make_unique<TQKConfig>(
      options.configFile.empty() ? DefaultConfigFileName() : options.configFile);
  config->Load();
  if (options.drives.empty()) return config;

  config->Settings.Drives.Missing.clear();  // only the named drives are searched
  auto& entries = config->Settings.Drives.Entries;
  // Every named root is checked before any tick changes, so an unknown root throws with the ticks
  // as they were loaded.
  for (const std::string& root : options.drives) {
    bool known = false;
    for (const auto& entry : entries) known = known || SamePathText(entry.Letter, root);
    if (!known) throw CliUsageError{"not a drive of this machine: " + root};
  }
  for (auto& entry : entries) {
    entry.Ticked = 0;
    // An entry ends up ticked only when some named root matches it; an entry ticked in the file
    // but not named is unticked.
    for (const std::string& root : options.drives) entry.Ticked |= SamePathText(entry.Letter, root);
  }
  return config;
}
