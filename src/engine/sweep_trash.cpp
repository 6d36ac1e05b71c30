// The trash folders of the ticked fixed drives, laid out and recognised as the system's rules
// say (platform/system_locations.h): the old-style bin marked by its file, the per-user bins
// inside the shared bins, the bins of their own at the drive's root, and the home trash on the
// drive that holds it. Their contents go; the folders stay. No other walk enters them: what
// they hold is the trash sweep's alone, and that sweep does not run while the delete method
// moves entries to the trash, so nothing is ever trashed twice.
#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "system/qk_paths.h"

void TQKThreadFind::SweepRecycleBins() {
  if (Terminated() || !Settings().AdditionalOptions.RecycleBin ||
      Settings().DeleteFiles.Mode == dmMoveToRecycleBin)
    return;
  for (const TQKDriveEntry& drive : Settings().Drives.Entries)
    if (drive.Ticked && TQKPaths::IsFixedDrive(drive.Letter)) CollectTrashesOf(drive.Letter);
}

void TQKThreadFind::CollectTrashesOf(const std::string& root) {
  const TrashFolderNames names = TrashNames();
  const TrashSweepRules& rules = TrashRules();
  auto rootReader = fileSystem_.OpenDirectory(root);
  if (!rootReader) return;
  std::unique_ptr<DirectoryReader> bin;
  EntryInfo info;
  if (!names.recycled.empty() && rules.oldBinMarker &&
      rootReader->OpenChild(names.recycled.c_str(), bin, info) == OpenResult::Opened) {
    EntryInfo marker;
    if (bin->Stat(rules.oldBinMarker, marker) && marker.type == EntryType::File)
      CollectTrashFolder(*bin, JoinPath(root, names.recycled));
  }
  std::vector<std::string> shared = {names.recycler};
  if (!rules.isOwnBinName) shared.push_back(names.recycleBin);
  for (const std::string& name : shared) {
    if (Terminated()) return;
    if (!name.empty() && rootReader->OpenChild(name.c_str(), bin, info) == OpenResult::Opened &&
        (!rules.sharedBinMustBeSticky || info.sticky))
      CollectTrashFoldersIn(*bin, JoinPath(root, name), rules.isUserBinName);
  }
  if (rules.isOwnBinName) CollectTrashFoldersIn(*rootReader, root, rules.isOwnBinName);
  const std::string home = Location(TQKPaths::HomeTrashDir());
  if (!home.empty() && TQKPaths::DriveOf(home) == root) {
    if (auto homeTrash = fileSystem_.OpenDirectory(home))
      CollectTrashFolder(*homeTrash, home);
  }
}

void TQKThreadFind::CollectTrashFoldersIn(DirectoryReader& parent, const std::string& path,
                                          bool (*isTrashName)(std::string_view)) {
  std::unique_ptr<DirectoryReader> trash;
  EntryInfo info;
  std::string_view name;
  EntryType type;
  while (parent.Next(name, type)) {
    if (type == EntryType::Directory && isTrashName(name) &&
        parent.OpenChild(name.data(), trash, info) == OpenResult::Opened)
      CollectTrashFolder(*trash, JoinPath(path, std::string(name)));
    if (Terminated()) break;
  }
}

void TQKThreadFind::CollectTrashFolder(DirectoryReader& folder, const std::string& path) {
  if (!IsPathAllowed(path, false)) return;
  const std::vector<const char*>& parts = TrashRules().binParts;
  if (parts.empty()) {
    WalkReader(folder, path, TrashWalkRules());
    return;
  }
  std::unique_ptr<DirectoryReader> part;
  EntryInfo info;
  for (const char* name : parts) {
    if (Terminated()) return;
    const std::string partPath = JoinPath(path, name);
    if (folder.OpenChild(name, part, info) != OpenResult::Opened ||
        !IsPathAllowed(partPath, false))
      continue;
    WalkReader(*part, partPath, TrashWalkRules());
  }
}

TQKThreadFind::WalkRules TQKThreadFind::TrashWalkRules() {
  WalkRules rules = CollectRules(grRecycleBin);
  rules.enterTrash = true;
  return rules;
}
