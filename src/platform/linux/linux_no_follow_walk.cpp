/*
 * Splits absolute entry paths and opens their folders one component at a time from "/". The chain
 * of handles from the previous call is kept for reuse. OpenFolder keeps the components shared with
 * names_ and trims handles_ and identities_ to match. It then opens the rest through Push, which
 * records each handle's device and inode. A failure clears openFolder_, so the next call walks
 * again instead of returning a cached handle.
 */
#include "platform/linux/linux_no_follow_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

OsError Invalid(std::string_view path) {
  errno = EINVAL;
  return OsError::FromErrno("resolve", std::string(path));
}

// The components of `folder` in order, empty ones (from "//") skipped.
std::vector<std::string_view> Components(std::string_view folder) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string_view::npos) end = folder.size();
    if (end > start) parts.push_back(folder.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Whether a component of `path` is "." or "..", without splitting it.
bool HasDotComponent(std::string_view path) {
  size_t start = 0;
  // Going up to start == size also checks the last piece, e.g. "/a/.." stops at "..".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (IsDotName(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

OsError SplitEntryPath(std::string_view path, EntryPath& entry) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  if (path.empty() || path[0] != '/' || end <= 1) return Invalid(path);
  // For "/a/b/", slash is 2, the name is "b" and the folder is "/a".
  const size_t slash = path.rfind('/', end - 1);
  const std::string_view name = path.substr(slash + 1, end - slash - 1);
  if (IsDotName(name) || HasDotComponent(path.substr(0, slash)))
    return Invalid(path);
  // entry.folder points into path, which must outlive it; a name just below the root gives "/".
  entry.folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
  entry.name = std::string(name);
  return OsError::Ok();
}

int NoFollowWalk::OpenFolder(std::string_view folder, OsError& error) {
  if (!handles_.empty() && folder == openFolder_) {
    error = OsError::Ok();
    return handles_.back().Get();
  }
  openFolder_.clear();
  if (folder.empty() || folder[0] != '/' || HasDotComponent(folder)) {
    error = Invalid(folder);
    return -1;
  }
  if (handles_.empty()) {
    error = Push(UniqueFd(open("/", kFolderFlags)), std::string(), "/");
    if (error.Failed()) return -1;
  }
  const std::vector<std::string_view> parts = Components(folder);
  // From "/a/b/c" to "/a/b/d", shared is 2, so only "d" is opened.
  size_t shared = 0;
  while (shared < parts.size() && shared < names_.size() && names_[shared] == parts[shared])
    ++shared;
  names_.resize(shared);
  handles_.resize(shared + 1);
  identities_.resize(shared + 1);
  for (size_t i = shared; i < parts.size(); ++i) {
    std::string name(parts[i]);
    UniqueFd next(openat(handles_.back().Get(), name.c_str(), kFolderFlags));
    // After a failure, the chain keeps the folders opened so far, which the next call can share.
    error = Push(std::move(next), std::move(name), folder);
    if (error.Failed()) return -1;
  }
  openFolder_ = folder;
  return handles_.back().Get();
}

OsError NoFollowWalk::Push(UniqueFd handle, std::string name, std::string_view folder) {
  struct stat st;
  if (!handle.Valid() || fstat(handle.Get(), &st) != 0)
    return OsError::FromErrno(handles_.empty() ? "open" : "openat", std::string(folder));
  // The root has no name, which keeps names_[i] paired with handles_[i + 1].
  if (!handles_.empty()) names_.push_back(std::move(name));
  handles_.push_back(std::move(handle));
  identities_.push_back({st.st_dev, st.st_ino});
  return OsError::Ok();
}
