#include "platform/linux/linux_trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/linux/linux_make_folders.h"
#include "platform/linux/linux_mount_point.h"
#include "platform/linux/linux_no_follow_walk.h"
#include "platform/linux/linux_trash_info.h"
#include "platform/linux/linux_write_all.h"
#include "platform/path_text.h"

const char kUnsafeTrashOperation[] = "unsafe trash";

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kMaxNameAttempts = 1000;
constexpr char kInfoSuffix[] = ".trashinfo";
constexpr size_t kInfoSuffixLength = sizeof kInfoSuffix - 1;

OsError Fail(int code, const char* operation, const std::string& path) {
  errno = code;
  return OsError::FromErrno(operation, path);
}

// The refusal of the trash folder `path` because it is not safe to use: `why` is the errno
// that UnsafeTrashOf reads back (ELOOP a link, EPERM another owner, EACCES open to others,
// ENOTDIR not a folder, ENOTSUP a shared trash without the sticky bit).
OsError Unsafe(int why, const std::string& path) { return Fail(why, kUnsafeTrashOperation, path); }

// Why the entry `name` of `dir` (shown as `path`) could not be opened as a folder.
OsError UnopenedFolder(int dir, const std::string& name, const std::string& path) {
  const int error = errno;
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return Unsafe(S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR, path);
  return Fail(error, "openat", path);
}

// Opens the folder `name` of `dir` (not followed; shown as `path`), making it with mode 0700
// when missing. It must belong to this user, and for root be writable by root alone.
OsError OpenOwnFolder(int dir, const std::string& name, const std::string& path,
                      UniqueFd& folder) {
  if (mkdirat(dir, name.c_str(), 0700) != 0 && errno != EEXIST)
    return OsError::FromErrno("mkdirat", path);
  folder = UniqueFd(openat(dir, name.c_str(), kFolderFlags));
  if (!folder.Valid()) return UnopenedFolder(dir, name, path);
  struct stat st;
  if (fstat(folder.Get(), &st) != 0) return OsError::FromErrno("fstat", path);
  if (st.st_uid != geteuid()) return Unsafe(EPERM, path);
  if (geteuid() == 0 && (st.st_mode & (S_IWGRP | S_IWOTH))) return Unsafe(EACCES, path);
  return OsError::Ok();
}

// Opens (and makes) files/ and info/ of the trash folder `trash` (shown as `path`).
OsError OpenFilesAndInfo(int trash, const std::string& path, UniqueFd& files, UniqueFd& info) {
  OsError error = OpenOwnFolder(trash, "files", JoinPath(path, "files"), files);
  return error.Failed() ? error : OpenOwnFolder(trash, "info", JoinPath(path, "info"), info);
}

// The shared trash topDir/.Trash/<uid> (`path` is topDir/.Trash), when .Trash is a real folder
// with the sticky bit, owned by root when root is running. Fails with the reason otherwise.
OsError OpenSharedTrash(int topDir, const std::string& path, UniqueFd& trash) {
  UniqueFd shared(openat(topDir, ".Trash", kFolderFlags));
  if (!shared.Valid()) return UnopenedFolder(topDir, ".Trash", path);
  struct stat st;
  if (fstat(shared.Get(), &st) != 0) return OsError::FromErrno("fstat", path);
  if (!(st.st_mode & S_ISVTX)) return Unsafe(ENOTSUP, path);
  if (geteuid() == 0 && st.st_uid != 0) return Unsafe(EPERM, path);
  const std::string uid = std::to_string(geteuid());
  return OpenOwnFolder(shared.Get(), uid, JoinPath(path, uid), trash);
}

// Moves the empty folder `from` of `fromDir` to `to` in `toDir`: makes `to` as it is (owner,
// mode, times), then removes `from`, which the system does only while it is empty (so an
// entry put in meanwhile keeps it in place); `to` goes again when `from` stays.
int MoveEmptyFolder(int fromDir, const std::string& from, int toDir, const std::string& to) {
  struct stat st;
  if (fstatat(fromDir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  if (mkdirat(toDir, to.c_str(), 0700) != 0) return -1;
  if (unlinkat(fromDir, from.c_str(), AT_REMOVEDIR) != 0) {
    const int error = errno == EEXIST ? ENOTEMPTY : errno;
    unlinkat(toDir, to.c_str(), AT_REMOVEDIR);
    errno = error;
    return -1;
  }
  // As it was, as far as the system lets: a folder left as made still holds nothing.
  UniqueFd made(openat(toDir, to.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made.Valid()) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (geteuid() == 0) (void)!fchown(made.Get(), st.st_uid, st.st_gid);
    (void)!fchmod(made.Get(), st.st_mode & 07777);
    (void)!futimens(made.Get(), times);
  }
  return 0;
}

// The path written into the record: relative to the mount point for a drive's trash.
std::string RecordedPath(const std::string& path, const std::string& topDir) {
  if (topDir.empty()) return path;
  if (topDir == "/") return path.substr(1);
  if (path.compare(0, topDir.size(), topDir) == 0 && path.size() > topDir.size() &&
      path[topDir.size()] == '/')
    return path.substr(topDir.size() + 1);
  return path;
}

// renameat without replacing anything at the target, also where the file system does not
// know RENAME_NOREPLACE (then the target is checked first).
int RenameNoReplace(int fromDir, const std::string& from, int toDir, const std::string& to) {
  if (renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  struct stat st;
  if (fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return renameat(fromDir, from.c_str(), toDir, to.c_str());
}

// The mount of `path`, or of the nearest folder above it that exists.
bool MountIdOfNearest(std::string path, uint64_t& mountId) {
  for (;;) {
    UniqueFd folder(open(path.c_str(), O_PATH | O_CLOEXEC));
    if (folder.Valid()) return MountIdOf(folder.Get(), mountId);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOfPath(path);
    if (parent == path) return false;
    path = parent;
  }
}

// The longest name that the folder `dir` takes.
size_t NameMax(int dir) {
  const long max = fpathconf(dir, _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

// Whether the entry `name` of info/ is a record that this program wrote: a file of this user
// that begins as its records do.
bool IsOwnRecord(int info, const std::string& name) {
  UniqueFd record(openat(info, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!record.Valid() || fstat(record.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != geteuid())
    return false;
  std::string head(kOwnTrashInfoHead.size(), '\0');
  return pread(record.Get(), head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
         head == kOwnTrashInfoHead;
}

// Removes the records of this program in info/ (listed through `listed`, a readable handle
// of it) whose entry is not in files/.
void RemoveOwnOrphanRecords(int listed, int files, int info) {
  DIR* listing = fdopendir(dup(listed));
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() <= kInfoSuffixLength ||
        name.compare(name.size() - kInfoSuffixLength, kInfoSuffixLength, kInfoSuffix) != 0)
      continue;
    const std::string trashName = name.substr(0, name.size() - kInfoSuffixLength);
    struct stat st;
    if (fstatat(files, trashName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
      continue;
    if (IsOwnRecord(info, name)) unlinkat(info, name.c_str(), 0);
  }
  closedir(listing);
}

}  // namespace

Trash::Trash(std::string homeDataDir) : homeDataDir_(std::move(homeDataDir)) {}

OsError Trash::MoveToTrash(int parent, const std::string& name, const std::string& path,
                           bool isDirectory) {
  return MoveToTrashBy(parent, name, path, [&](int files, const std::string& trashName) {
    return isDirectory ? MoveEmptyFolder(parent, name, files, trashName)
                       : RenameNoReplace(parent, name, files, trashName);
  });
}

OsError Trash::MoveToTrashBy(int parent, const std::string& name, const std::string& path,
                             const Move& move) {
  uint64_t mountId = 0;
  if (!MountIdOf(parent, mountId)) return OsError::FromErrno("statx", path);
  OsError error;
  const Folder* folder = FolderFor(mountId, error);
  if (!folder) return error;
  const std::string infoText =
      TrashInfoText(RecordedPath(path, folder->topDir), std::time(nullptr));
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    bool taken = false;
    error = TryName(path, move, *folder, TrashName(name, attempt, folder->maxName), infoText,
                    taken);
    if (!taken) return error;
  }
  return Fail(EEXIST, "trash", path);
}

OsError Trash::TryName(const std::string& path, const Move& move, const Folder& folder,
                       const std::string& trashName, const std::string& infoText,
                       bool& taken) {
  const std::string infoName = trashName + kInfoSuffix;
  UniqueFd info(openat(folder.info.Get(), infoName.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!info.Valid()) {
    taken = errno == EEXIST;
    return OsError::FromErrno("openat", path);
  }
  const bool written = WriteAll(info.Get(), infoText);
  info.Reset();
  if (written && move(folder.files.Get(), trashName) == 0) return OsError::Ok();
  OsError error = OsError::FromErrno(written ? "renameat" : "write", path);
  unlinkat(folder.info.Get(), infoName.c_str(), 0);
  taken = error.code == EEXIST;
  return error;
}

const Trash::Folder* Trash::FolderFor(uint64_t mountId, OsError& error) {
  auto found = folders_.find(mountId);
  if (found != folders_.end()) return &found->second;
  Folder folder;
  error = OpenHomeTrash(mountId, folder);
  if (error.Failed()) error = OpenDriveTrash(mountId, folder);
  if (error.Failed()) return nullptr;
  TakeIntoUse(folder);
  return &folders_.emplace(mountId, std::move(folder)).first->second;
}

void Trash::TakeIntoUse(Folder& folder) {
  const size_t infoMax = NameMax(folder.info.Get());
  folder.maxName = std::min(NameMax(folder.files.Get()),
                            infoMax > kInfoSuffixLength ? infoMax - kInfoSuffixLength : 1);
  folder.lock = UniqueFd(openat(folder.info.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.lock.Valid()) return;
  if (flock(folder.lock.Get(), LOCK_EX | LOCK_NB) == 0)
    RemoveOwnOrphanRecords(folder.lock.Get(), folder.files.Get(), folder.info.Get());
  flock(folder.lock.Get(), LOCK_SH);
}

OsError Trash::OpenHomeTrash(uint64_t mountId, Folder& folder) {
  if (homeDataDir_.empty()) return Fail(ENOENT, "trash", homeDataDir_);
  // The user's own folder: links on the way to it are the user's choice and are followed.
  uint64_t dataMount = 0;
  if (!MountIdOfNearest(homeDataDir_, dataMount)) return OsError::FromErrno("open", homeDataDir_);
  if (dataMount != mountId) return Fail(EXDEV, "trash", homeDataDir_);
  if (!MakeFolders(homeDataDir_)) return OsError::FromErrno("mkdir", homeDataDir_);
  UniqueFd data(open(homeDataDir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!data.Valid() || !MountIdOf(data.Get(), dataMount))
    return OsError::FromErrno("open", homeDataDir_);
  if (dataMount != mountId) return Fail(EXDEV, "trash", homeDataDir_);
  UniqueFd trash;
  const std::string trashPath = JoinPath(homeDataDir_, "Trash");
  OsError error = OpenOwnFolder(data.Get(), "Trash", trashPath, trash);
  uint64_t trashMount = 0;
  if (!error.Failed() && (!MountIdOf(trash.Get(), trashMount) || trashMount != mountId))
    error = Fail(EXDEV, "trash", trashPath);
  if (error.Failed()) return error;
  folder.topDir.clear();
  return OpenFilesAndInfo(trash.Get(), trashPath, folder.files, folder.info);
}

OsError Trash::OpenDriveTrash(uint64_t mountId, Folder& folder) {
  const std::string topDir = MountPointOf(mountId);
  if (topDir.empty()) return Fail(ENOENT, "trash", "mount " + std::to_string(mountId));
  NoFollowWalk walk;
  OsError error;
  const int top = walk.OpenFolder(topDir, error);
  if (top < 0) return error;
  uint64_t topMount = 0;
  if (!MountIdOf(top, topMount) || topMount != mountId || !IsMountRoot(top))
    return Fail(EXDEV, "trash", topDir);
  UniqueFd trash;
  std::string trashPath = JoinPath(topDir, ".Trash");
  if (OpenSharedTrash(top, trashPath, trash).Failed()) {
    const std::string own = ".Trash-" + std::to_string(geteuid());
    trashPath = JoinPath(topDir, own);
    error = OpenOwnFolder(top, own, trashPath, trash);
    if (error.Failed()) return error;
  } else {
    trashPath = JoinPath(trashPath, std::to_string(geteuid()));
  }
  folder.topDir = topDir;
  return OpenFilesAndInfo(trash.Get(), trashPath, folder.files, folder.info);
}
