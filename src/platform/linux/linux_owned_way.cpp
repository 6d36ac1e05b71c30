/*
 * Walks an absolute path one folder at a time from "/" through NoFollowWalk, so no link on the way
 * is followed, and hands each folder's status to a visitor that may stop the walk. RootTrustOf
 * requires every folder on the way to be owned by root. When the walk fails, it uses lstat on the
 * failing folder to tell a link from anything else. IsOwnedWay requires each checked folder to be
 * owned by the given user or root. SweepLocation keeps a path only when IsOwnedWay accepts it
 * against the home folder for the effective user.
 */
#include "platform/linux/linux_owned_way.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/linux/linux_no_follow_walk.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"

namespace {

// Each folder of the absolute `path` below "/", opened from "/" without following links, with
// its status; stops at the first folder that cannot be opened (returning its error) or that
// `visit` refuses (returning no error).
OsError WalkWay(const std::string& path,
                const std::function<bool(const std::string&, const struct stat&)>& visit) {
  NoFollowWalk walk;
  std::string folder;
  // Starting at 1 skips the leading separator, so "/" itself is never visited. Empty parts are
  // skipped: "/a//b" visits "/a", then "/a/b".
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find(kPathSeparator, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      folder.append(1, kPathSeparator).append(path, start, end - start);
      OsError error;
      const int handle = walk.OpenFolder(folder, error);
      struct stat st;
      if (handle < 0) return error;
      if (fstat(handle, &st) != 0) return OsError::FromErrno("fstat", folder);
      // A refusal is not an error, so the caller reads the outcome from what its visitor captured.
      if (!visit(folder, st)) return OsError::Ok();
    }
    start = end + 1;
  }
  return OsError::Ok();
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// SplitEntryPath refuses a "." or ".." anywhere in an absolute path (and "/" itself).
bool HasDotComponent(const std::string& path) {
  EntryPath entry;
  return path.size() > 1 && SplitEntryPath(path, entry).Failed();
}

}  // namespace

FolderTrust RootTrustOf(const std::string& path) {
  if (!IsAbsolutePath(path)) return FolderTrust::NotAbsolute;
  if (HasDotComponent(path)) return FolderTrust::DotComponent;
  FolderTrust trust = FolderTrust::Trusted;
  const OsError error = WalkWay(path, [&](const std::string&, const struct stat& st) {
    if (st.st_uid == 0) return true;
    trust = FolderTrust::NotOwnedByRoot;
    return false;
  });
  if (!error.Failed()) return trust;
  // `error.path` is the folder that could not be opened, so only that folder is tested for being a
  // link.
  return IsLink(error.path) ? FolderTrust::Link : FolderTrust::NotAFolder;
}

bool IsOwnedWay(const std::string& path, const std::string& ownedFrom, uid_t user) {
  if (!IsAbsolutePath(path) || HasDotComponent(path)) return false;
  const bool belowOwnedFrom = PathIsAtOrBelow(path, ownedFrom);
  bool owned = true;
  const OsError error = WalkWay(path, [&](const std::string& folder, const struct stat& st) {
    // When `path` lies below `ownedFrom`, only folders at or below it are checked. For "/home/u/x"
    // with ownedFrom "/home/u", "/home" is not checked, while "/home/u" and "/home/u/x" must be
    // owned by the user or root.
    const bool checked = !belowOwnedFrom || PathIsAtOrBelow(folder, ownedFrom);
    owned = !checked || st.st_uid == user || st.st_uid == 0;
    return owned;
  });
  return !error.Failed() && owned;
}

std::string SweepLocation(const std::string& path, const std::string& home) {
  // An empty result means the location is not swept.
  return IsOwnedWay(path, home, geteuid()) ? path : std::string();
}
