/*
 * Creates a folder and every missing parent, top down, each with mode 0700.
 */
#include "platform/linux/linux_make_folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/path_text.h"

bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOfPath(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  // EEXIST still counts as success, as when the folder appeared after the stat.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
