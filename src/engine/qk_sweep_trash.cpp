// The trash folders of the ticked fixed drives, as the freedesktop.org trash standard
// lays them out: root/.Trash/<uid> (only below a sticky, real .Trash), root/.Trash-<uid>, and
// the home trash on the drive that holds it. Their contents go; the folders stay.
#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "system/qk_paths.h"

namespace {

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// ".Trash-<digits>"
bool IsUserTrashName(std::string_view name) {
  constexpr std::string_view kPrefix = ".Trash-";
  return name.substr(0, kPrefix.size()) == kPrefix && IsAllDigits(name.substr(kPrefix.size()));
}

}  // namespace

void TQKThreadFind::SweepRecycleBins() {
  if (Terminated() || !Settings().AdditionalOptions.RecycleBin ||
      Settings().DeleteFiles.Mode == dmMoveToRecycleBin)
    return;
  for (const TQKDriveEntry& drive : Settings().Drives.Entries)
    if (drive.Ticked && TQKPaths::IsFixedDrive(drive.Letter)) CollectTrashesOf(drive.Letter);
}

void TQKThreadFind::CollectTrashesOf(const std::string& root) {
  auto rootReader = FileSystem::Default().OpenDirectory(root);
  if (!rootReader) return;
  std::unique_ptr<DirectoryReader> shared;
  EntryInfo info;
  // The per-user folders of the shared trash, which counts only when it is sticky.
  if (rootReader->OpenChild(".Trash", shared, info) == OpenResult::Opened && info.sticky)
    CollectTrashFoldersIn(*shared, JoinPath(root, ".Trash"), IsAllDigits);
  CollectTrashFoldersIn(*rootReader, root, IsUserTrashName);
  const std::string home = Location(TQKPaths::HomeTrashDir());
  if (!home.empty() && TQKPaths::DriveOf(home) == root) {
    if (auto homeTrash = FileSystem::Default().OpenDirectory(home))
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
  std::unique_ptr<DirectoryReader> part;
  EntryInfo info;
  for (const char* name : {"files", "info", "expunged"}) {
    if (Terminated()) return;
    const std::string partPath = JoinPath(path, name);
    if (folder.OpenChild(name, part, info) != OpenResult::Opened ||
        !IsPathAllowed(partPath, false))
      continue;
    std::string walkPath = partPath + kPathSeparator;
    Walk(*part, walkPath, CollectRules(grRecycleBin), true);
  }
}
