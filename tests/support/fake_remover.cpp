/*
 * Models removal over a map sorted by path, from path to whether it is a folder, so a folder's
 * contents are the keys that follow "path/". Each removal method first goes through Begin, which
 * logs the call, runs the test hook and answers a planned failure or ENOENT. Only after that are
 * the type and emptiness rules checked and the key erased, and errors are built by setting errno
 * for OsError::FromErrno.
 */
#include "support/fake_remover.h"

#include <cerrno>

namespace sweepline::test {

void FakeRemover::Create(const std::string& path, bool isDirectory) {
  // The search starts at index 1 so a leading '/' adds no empty ancestor: "/a/b/c" marks "/a" and
  // "/a/b" as folders, then sets "/a/b/c" itself.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    entries_[path.substr(0, slash)] = true;
  entries_[path] = isDirectory;
}

OsError FakeRemover::RemoveEntry(const std::string& path, bool isDirectory,
                                 const SeenEntry& seen) {
  if (int code = Begin("remove", path, isDirectory, seen)) return Error(code, "remove", path);
  // Begin returned 0, so the entry exists and this lookup adds no key.
  const bool folder = entries_[path];
  if (folder != isDirectory) return Error(folder ? EISDIR : ENOTDIR, "remove", path);
  if (HasChildren(path)) return Error(ENOTEMPTY, "remove", path);
  entries_.erase(path);
  return OsError::Ok();
}

OsError FakeRemover::RecycleEntry(const std::string& path, bool isDirectory,
                                 const SeenEntry& seen) {
  if (int code = Begin("recycle", path, isDirectory, seen)) return Error(code, "recycle", path);
  if (isDirectory && HasChildren(path)) return Error(ENOTEMPTY, "recycle", path);
  entries_.erase(path);
  return OsError::Ok();
}

bool FakeRemover::RecycleFolderWhole(const std::string& path, const SeenEntry& seen,
                                     const std::vector<SeenBelow>& below,
                                     OsError& folderResult, std::vector<OsError>& results) {
  if (!wholeFolders || Begin("recycle whole", path, true, seen) != 0) return false;
  results.clear();
  for (const SeenBelow& entry : below) {
    const std::string at = path + "/" + entry.relativePath;
    const auto failure = failures_.find(at);
    // Being in use wins over a planned failure, which wins over a missing entry; files go at once,
    // while folders wait for the second pass.
    const int code = IsInUse(at) ? EBUSY
                     : failure != failures_.end() ? failure->second
                     : Exists(at) ? 0
                                  : ENOENT;
    results.push_back(code ? Error(code, "recycle whole", at) : OsError::Ok());
    if (!code && !entry.isDirectory) entries_.erase(at);
  }
  // Going backwards empties deeper folders before their parents, given that `below` lists each
  // folder ahead of its contents.
  for (size_t i = below.size(); i-- > 0;) {
    const std::string at = path + "/" + below[i].relativePath;
    if (!below[i].isDirectory || results[i].Failed()) continue;
    if (HasChildren(at))
      results[i] = Error(ENOTEMPTY, "recycle whole", at);
    else
      entries_.erase(at);
  }
  folderResult = HasChildren(path) ? Error(ENOTEMPTY, "recycle whole", path) : OsError::Ok();
  if (!folderResult.Failed()) entries_.erase(path);
  return true;
}

OsError FakeRemover::ShredEntry(const std::string& path, bool isDirectory,
                                 const SeenEntry& seen) {
  // Folders are shredded as plain removals, so they appear in `calls` as "remove", not "shred".
  if (isDirectory) return RemoveEntry(path, true, seen);
  if (int code = Begin("shred", path, isDirectory, seen)) return Error(code, "shred", path);
  if (entries_[path]) return Error(EISDIR, "shred", path);
  entries_.erase(path);
  return OsError::Ok();
}

int FakeRemover::Begin(const char* operation, const std::string& path, bool isDirectory,
                       const SeenEntry& seen) {
  const Call call{operation, path, isDirectory, seen};
  calls.push_back(call);
  // The hook runs before the failure and existence checks, so it can add or remove entries that
  // this same call then sees.
  if (onCall) onCall(call);
  const auto failure = failures_.find(path);
  if (failure != failures_.end()) return failure->second;
  return Exists(path) ? 0 : ENOENT;
}

bool FakeRemover::HasChildren(const std::string& path) const {
  const std::string below = path + "/";
  // Keys starting with "path/" sort together from the lower bound on: "/a/bc" sorts after
  // "/a/b/c", so it is never taken for a child of "/a/b".
  const auto next = entries_.lower_bound(below);
  return next != entries_.end() && next->first.compare(0, below.size(), below) == 0;
}

OsError FakeRemover::Error(int code, const char* operation, const std::string& path) const {
  errno = code;
  return OsError::FromErrno(operation, path);
}

}  // namespace sweepline::test
