/*
 * Decides whether a folder is trash in three ways: by its name against the known trash names and
 * the bin-name rule, by matching this user's home trash on file id and volume, or by a parent path
 * that ends in the home trash's parent tail. The constructor fills the tail, path and entry once,
 * and the queries only read them. LiesInTrash runs each component of a path through these checks.
 */
#include "engine/trash_folders.h"

#include "platform/path_text.h"
#include "system/qk_paths.h"

TrashFolders::TrashFolders(FileSystem& fileSystem) {
  if (!names_.homeTrashParent.empty())
    homeTrashTail_ = kPathSeparator + names_.homeTrashParent + kPathSeparator;
  // Walks pass this user's trash by whoever owns it: leaving a folder alone is always safe.
  homeTrashPath_ = TQKPaths::HomeTrashDir();
  // A failed lookup resets homeTrash_, leaving fileId 0, so IsHomeTrash then never matches by
  // identity.
  if (homeTrashPath_.empty() || !fileSystem.Lookup(homeTrashPath_, homeTrash_))
    homeTrash_ = EntryInfo();
}

bool TrashFolders::IsTrashName(std::string_view name) const {
  for (const std::string* known : {&names_.recycled, &names_.recycler, &names_.recycleBin})
    if (!known->empty() && known->size() == name.size() && SamePathText(*known, std::string(name)))
      return true;
  const auto isOwnBinName = TrashRules().isOwnBinName;
  return isOwnBinName && isOwnBinName(name);
}

bool TrashFolders::LiesInTrash(const std::string& path) const {
  if (!homeTrashPath_.empty() && PathIsAtOrBelow(path, homeTrashPath_)) return true;
  size_t start = PathRootLength(path);
  while (start < path.size()) {
    size_t end = path.find(kPathSeparator, start);
    if (end == std::string::npos) end = path.size();
    const std::string_view name = std::string_view(path).substr(start, end - start);
    // LiesInTrash has no attributes here, so the name finds a home trash only through its parent
    // path's tail. For example, the component after "/x/p/" counts when the tail is "/p/".
    if (IsTrashName(name) || (name == names_.homeTrashName &&
                              IsHomeTrash(name, EntryInfo(), path.substr(0, start))))
      return true;
    start = end + 1;
  }
  return false;
}

bool TrashFolders::IsHomeTrash(std::string_view name, const EntryInfo& info,
                               const std::string& parentPath) const {
  if (homeTrash_.fileId != 0 && info.fileId == homeTrash_.fileId &&
      info.volume == homeTrash_.volume)
    return true;
  return !homeTrashTail_.empty() && name == names_.homeTrashName &&
         parentPath.size() >= homeTrashTail_.size() &&
         parentPath.compare(parentPath.size() - homeTrashTail_.size(), std::string::npos,
                            homeTrashTail_) == 0;
}
