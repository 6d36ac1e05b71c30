// `sweepline-cli config`: the settings in force, one "Name: value" line per field and one
// indented line per list entry and per drive; `config --defaults` the factory defaults;
// `config --save` writes the settings in force to the configuration file.
#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/text_field.h"
#include "config/flag_settings.h"
#include "config/qk_config_file.h"

namespace {

// Exit status of `config --save` when the configuration file could not be written.
constexpr int kExitNotSaved = 1;

void PrintField(const char* name, const std::string& value) {
  std::printf("%s: %s\n", name, EscapeField(value).c_str());
}

// A list prints as its entry count on the "Name: value" line, then one line per entry indented two
// spaces; an empty list gives "Name: 0" alone.
void PrintList(const char* name, const TStringList& entries) {
  PrintField(name, std::to_string(entries.size()));
  for (const std::string& entry : entries) std::printf("  %s\n", EscapeField(entry).c_str());
}

// A value outside the three named modes falls back to its raw number, e.g. a Mode holding 7 prints
// "unknown (7)".
std::string ModeText(TQKDeleteMode mode) {
  switch (mode) {
    case dmRemove: return "remove";
    case dmMoveToRecycleBin: return "move to trash";
    case dmShred: return "shred";
  }
  return "unknown (" + std::to_string(mode) + ")";
}

void PrintSettings(const TQKRecordConfig& s) {
  PrintField("Language", s.Language);
  PrintList("FileSearchMasks", s.FileSearchMasks);
  PrintList("Exceptions.FileMasks", s.Exceptions.FileMasks);
  PrintList("Exceptions.DirectoryMasks", s.Exceptions.DirectoryMasks);
  PrintField("DeleteFiles.Mode", ModeText(s.DeleteFiles.Mode));
  // One line per flag setting, in the order FlagSettings gives them, each value the number flagOf
  // returns for these settings.
  for (const TQKFlagSetting& setting : FlagSettings())
    PrintField(setting.FullName().c_str(), std::to_string(setting.flagOf(s)));
  PrintField("AdditionalOptions.TemporaryMinimumAge",
             std::to_string(s.AdditionalOptions.TemporaryMinimumAge) + " hours");
  PrintList("AdditionalOptions.ApplicationCacheKeepList",
            s.AdditionalOptions.ApplicationCacheKeepList);
  PrintField("Drives", std::to_string(s.Drives.Entries.size()));
  // Each drive as "  [x] ROOT" when ticked and "  [ ] ROOT" when not.
  for (const TQKDriveEntry& drive : s.Drives.Entries)
    std::printf("  [%c] %s\n", drive.Ticked ? 'x' : ' ', EscapeField(drive.Letter).c_str());
}

int RunConfig(const CliOptions& options, const std::vector<std::string>& args) {
  // At most one argument; anything other than nothing, --defaults or --save is a usage error (exit
  // 2).
  const std::string mode = args.empty() ? "" : args[0];
  if (args.size() > 1 || (mode != "" && mode != "--defaults" && mode != "--save"))
    throw CliUsageError{"config takes nothing, --defaults or --save"};
  // Loaded before the mode is chosen, so a --drive that is not a drive of this machine is a usage
  // error even with --defaults.
  const std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  if (mode == "--defaults") {
    PrintSettings(config->Defaults);
    return kExitOk;
  }
  if (mode == "--save") {
    std::string problem;
    // Writes Settings as they stand after LoadRunConfig, so the ticks of --drive go into the file
    // too.
    if (!SaveConfigFile(config->Settings, config->FileName, &problem)) {
      std::fprintf(stderr, "sweepline-cli: could not write the configuration file %s: %s\n",
                   config->FileName.c_str(), problem.c_str());
      return kExitNotSaved;
    }
    std::printf("Saved %s\n", config->FileName.c_str());
    return kExitOk;
  }
  PrintField("File", config->FileName);
  PrintSettings(config->Settings);
  return kExitOk;
}

}  // namespace

SWEEPLINE_CLI_COMMAND(config, 60, "config", "config [OPTION]",
                      "print the settings in force; --defaults: the factory defaults; "
                      "--save: write them to the configuration file",
                      RunConfig);
