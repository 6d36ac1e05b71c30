// The trash folders a search knows by their names and by the running user's home trash:
// every walk but the trash sweep's passes them by, with everything in them.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_locations.h"

class TrashFolders {
 public:
  // Looks up the running user's home trash in `fileSystem`.
  explicit TrashFolders(FileSystem& fileSystem);

  // Whether the folder `name` is a trash folder by its name alone (TrashNames, any user's bin
  // of its own). Safe to call from several threads.
  bool IsTrashName(std::string_view name) const;
  // Whether the folder `name` (attributes `info`) of the folder at `parentPath` (ending in a
  // separator) is a home trash: this user's, or a "Trash" where homes keep it.
  bool IsHomeTrash(std::string_view name, const EntryInfo& info,
                   const std::string& parentPath) const;
  // Whether the folder at `path` is a trash folder or lies in one, by the names on its path.
  bool LiesInTrash(const std::string& path) const;

 private:
  const TrashFolderNames names_ = TrashNames();
  std::string homeTrashTail_;  // the end of a home trash's parent path; "" when none
  std::string homeTrashPath_;  // this user's home trash; "" when there is none
  EntryInfo homeTrash_;        // this user's home trash; fileId 0 when there is none
};
