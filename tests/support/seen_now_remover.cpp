/*
 * Reads, with lstat so that links are not followed, the identity of a path and of its folder, and
 * adds a path to a file list with the identities the file system reports for it now.
 */
#include "support/seen_now_remover.h"

#include <sys/stat.h>

namespace sweepline::test {

SeenEntry SeenNow(const std::string& path, bool systemOwnedAllowed) {
  SeenEntry seen;
  seen.systemOwnedAllowed = systemOwnedAllowed;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  // Trailing slashes are dropped first, so "/a/b/" has the folder "/a". An entry directly under
  // the root has "/" as its folder.
  const std::string folder = slash == 0 ? "/" : trimmed.substr(0, slash);
  struct stat entry, holder;
  // When the folder cannot be read, the entry is returned with volume, folderId and fileId left at
  // their defaults.
  if (lstat(folder.c_str(), &holder) != 0) return seen;
  seen.volume = static_cast<uint32_t>(holder.st_dev);
  seen.folderId = holder.st_ino;
  if (lstat(trimmed.c_str(), &entry) == 0) seen.fileId = entry.st_ino;
  return seen;
}

void AddAsFound(TQKFileList& list, const std::string& path, uint8_t kind, uint8_t group) {
  const size_t slash = path.rfind('/');
  EntryInfo entry, folder;
  FileSystem::Default().Lookup(path, entry);
  FileSystem::Default().Lookup(slash == 0 ? "/" : path.substr(0, slash), folder);
  list.Add(path, entry.size, kind, group, entry, folder);
}

}  // namespace sweepline::test
