// The file-mask sweep: the first group of every search.
#include "engine/qk_thread_find.h"
#include "system/qk_paths.h"

void TQKThreadFind::SweepSearchMasks() {
  if (Terminated() || !Settings().AdditionalOptions.FileSearchMasks ||
      Settings().FileSearchMasks.empty())
    return;
  if (!config_.SearchFolders.empty()) {
    for (const std::string& folder : config_.SearchFolders)
      if (!Terminated() && !trash_.LiesInTrash(folder)) SearchMasksTree(folder);
    return;
  }
  // A ticked drive that is gone was not searched: it must not look clean.
  for (const std::string& missing : Settings().Drives.Missing) notSearched_.push_back(missing);
  for (const TQKDriveEntry& drive : Settings().Drives.Entries) {
    if (drive.Ticked &&
        (TQKPaths::IsFixedDrive(drive.Letter) || TQKPaths::IsDriveReady(drive.Letter)))
      SearchMasksTree(drive.Letter);
  }
}

void TQKThreadFind::SearchMasksTree(const std::string& dir) {
  WalkRules rules;
  rules.group = grSearchMasks;
  rules.files = FileRule::SearchMasks;
  rules.recordDirectories = false;
  // Nothing but a cleaner run as root would stop the sweep from taking the system's own
  // backups (/var/backups/shadow.bak) or kernel links (/vmlinuz.old): they are left alone.
  rules.skipSystemAccounts = true;
  // A drive whose root cannot be read is not searched: it must not look clean.
  auto reader = fileSystem_.OpenDirectory(dir);
  if (reader)
    WalkReader(*reader, dir, rules);
  else
    notSearched_.push_back(dir);
}
