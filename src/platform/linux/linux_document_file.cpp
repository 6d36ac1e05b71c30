#include "platform/document_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/linux/linux_make_folders.h"
#include "platform/linux/linux_unique_fd.h"
#include "platform/linux/linux_write_all.h"
#include "platform/path_text.h"

namespace {

constexpr int kMaxLinkHops = 40;

// The path that a chain of symbolic links at `path` ends in (the path itself when it is no
// link). A dangling link gives the missing file it names. Fails for a loop, and for a link
// that belongs to another user than the one running: that user could point it anywhere.
bool FinalTarget(std::string path, std::string& target, std::string& problem) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = path;
      return true;
    }
    if (info.st_uid != geteuid()) {
      problem = path + " is a link that belongs to another user";
      return false;
    }
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<size_t>(length) >= link.size()) {
      problem = path + ": " + std::strerror(errno);
      return false;
    }
    link.resize(static_cast<size_t>(length));
    path = ResolveNextToDocument(path, link);
  }
  problem = path + ": too many links";
  return false;
}

// The prefix and suffix of the temporary files that saves of `name` make beside it.
std::string TemporaryPrefix(const std::string& name) { return "." + name + "."; }
constexpr char kTemporarySuffix[] = ".tmp";

// Creates a new, uniquely named file for `name` in the folder `folder`; its name is
// returned in `temporary`.
int CreateTemporaryIn(int folder, const std::string& name, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryPrefix(name) + std::to_string(random()) + kTemporarySuffix;
    const int fd = openat(folder, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Whether `entry` is the name of a temporary file of a save of `name`: the prefix, digits,
// the suffix.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  const size_t suffix = sizeof kTemporarySuffix - 1;
  if (entry.size() <= prefix.size() + suffix || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix, suffix, kTemporarySuffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < entry.size() - suffix; ++i)
    if (entry[i] < '0' || entry[i] > '9') return false;
  return true;
}

// Removes the temporary files that interrupted saves of `name` left in `folder` (only
// regular files of this user).
void RemoveStaleTemporaries(int folder, const std::string& name) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    struct stat info;
    if (IsTemporaryOf(entry->d_name, name) &&
        fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid())
      unlinkat(folder, entry->d_name, 0);
  }
  closedir(dir);
}

// Gives the new file the permissions (and, for root, the owner) of the file `name` of
// `folder` that it replaces.
void TakeOverAttributes(int fd, int folder, const std::string& name) {
  struct stat old;
  if (fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) return;
  fchmod(fd, old.st_mode & 07777);
  if (geteuid() == 0) (void)!fchown(fd, old.st_uid, old.st_gid);
}

bool SyncFolder(int folder) {
  UniqueFd fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Get() >= 0 && fsync(fd.Get()) == 0;
}

// Opens the folder that is to hold the document: it must belong to the user running, so
// that nobody else can swap what is written there.
UniqueFd OpenOwnFolder(const std::string& path, std::string& problem) {
  UniqueFd folder(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat info;
  if (!folder.Valid() || fstat(folder.Get(), &info) != 0) {
    problem = path + ": " + std::strerror(errno);
    return UniqueFd();
  }
  if (info.st_uid != geteuid()) {
    problem = "the folder " + path + " belongs to another user";
    return UniqueFd();
  }
  return folder;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`.
bool Store(const std::string& target, const std::string& bytes, std::string& problem) {
  const std::string folderPath = FolderOfPath(target);
  const std::string name = NameOfPath(target);
  if (!MakeFolders(folderPath)) {
    problem = folderPath + ": " + std::strerror(errno);
    return false;
  }
  const UniqueFd folder = OpenOwnFolder(folderPath, problem);
  if (!folder.Valid()) return false;
  std::string temporary;
  UniqueFd fd(CreateTemporaryIn(folder.Get(), name, temporary));
  if (fd.Get() < 0) {
    problem = folderPath + ": " + std::strerror(errno);
    return false;
  }
  TakeOverAttributes(fd.Get(), folder.Get(), name);
  const bool stored = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0 && fd.Close() &&
                      renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) == 0;
  if (!stored) {
    problem = target + ": " + std::strerror(errno);
    unlinkat(folder.Get(), temporary.c_str(), 0);
    return false;
  }
  SyncFolder(folder.Get());
  RemoveStaleTemporaries(folder.Get(), name);
  return true;
}

}  // namespace

bool ReadDocumentFile(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info;
  if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  constexpr size_t kChunk = 1 << 16;
  bytes.reserve(std::min(limit, static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1));
  while (bytes.size() < limit) {
    const size_t before = bytes.size();
    bytes.resize(before + std::min(kChunk, limit - before));
    const ssize_t got = read(fd.Get(), bytes.data() + before, bytes.size() - before);
    if (got < 0 && errno == EINTR) {
      bytes.resize(before);
      continue;
    }
    if (got < 0) {
      bytes.clear();
      return false;
    }
    bytes.resize(before + static_cast<size_t>(got));
    const size_t nul = bytes.find('\0', before);
    if (nul != std::string::npos) {
      bytes.resize(nul);
      break;
    }
    if (got == 0) break;
  }
  return true;
}

bool ReplaceDocumentFile(const std::string& path, const std::string& bytes,
                         std::string* problem) {
  std::string why = "no file name";
  std::string target;
  const bool stored =
      !path.empty() && FinalTarget(path, target, why) && Store(target, bytes, why);
  if (!stored && problem) *problem = why;
  return stored;
}

std::string ResolveNextToDocument(const std::string& document, const std::string& name) {
  if (!name.empty() && name[0] == kPathSeparator) return name;
  return JoinPath(FolderOfPath(document), name);
}
