// `sweepline-cli drives`: one line per drive: root, type, and whether it is ticked for this run.
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/text_field.h"
#include "system/qk_paths.h"

namespace {

// The type of the drive at `root` as the machine lists it now; "unknown" for a drive that
// went away since the configuration was built.
const char* TypeTextOf(const std::vector<DriveRecord>& drives, const std::string& root) {
  for (const DriveRecord& drive : drives)
    if (drive.root == root) return DriveKindName(drive.kind);
  return "unknown";
}

int RunDrives(const CliOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) throw CliUsageError{"drives takes no arguments"};
  const std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  const std::vector<DriveRecord> drives = TQKPaths::ListDrives();
  for (const TQKDriveEntry& entry : config->Settings.Drives.Entries)
    std::printf("%s\t%s\t%s\n", EscapeField(entry.Letter).c_str(),
                TypeTextOf(drives, entry.Letter), entry.Ticked ? "ticked" : "-");
  return kExitOk;
}

}  // namespace

SWEEPLINE_CLI_COMMAND(drives, 10, "drives", "drives",
                      "list the drives: root, type, ticked (in force for this run)", RunDrives);
