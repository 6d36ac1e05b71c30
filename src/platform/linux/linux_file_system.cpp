// The file system on Linux: getdents64 over directory descriptors, statx with links never
// followed, and the mount id of statx to tell mount points apart. The mount points known to
// the mount table when a walk starts are passed over by their path, before anything touches
// them: a mount whose server never answers (a user's sshfs) cannot hang the walk.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "platform/file_system.h"
#include "platform/linux/mount_info.h"
#include "platform/path_text.h"
#include "platform/system_info.h"

namespace {

constexpr unsigned kStatMask =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_INO | STATX_MTIME | STATX_MNT_ID;
constexpr int kStatFlags = AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// Who is asking: decides which owners count as system accounts and as other users.
struct Caller {
  uid_t euid;
  uint32_t uidMin;
};

EntryType TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::File;
  if (S_ISDIR(mode)) return EntryType::Directory;
  if (S_ISLNK(mode)) return EntryType::Link;
  return EntryType::Special;
}

EntryInfo InfoOf(const struct statx& sx, const Caller& caller) {
  EntryInfo info;
  info.type = TypeOfMode(sx.stx_mode);
  info.size = info.type == EntryType::File ? static_cast<int64_t>(sx.stx_size) : 0;
  info.readOnly = (sx.stx_mode & 0222) == 0;
  info.sticky = (sx.stx_mode & S_ISVTX) != 0;
  info.systemAccount = sx.stx_uid < caller.uidMin;
  info.otherUser = caller.euid != 0 && sx.stx_uid != caller.euid;
  info.volume = static_cast<uint32_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor));
  info.fileId = sx.stx_ino;
  info.modified = sx.stx_mtime.tv_sec;
  return info;
}

// Tells mounts apart: the mount id where the kernel gives it (bind mounts of one file system
// differ there), else the device.
uint64_t MountKeyOf(const struct statx& sx) {
  if (sx.stx_mask & STATX_MNT_ID) return sx.stx_mnt_id;
  return (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
}

// The mount points of the mount table, as absolute paths.
using MountPoints = std::set<std::string>;

std::shared_ptr<const MountPoints> ReadMountPoints() {
  auto points = std::make_shared<MountPoints>();
  for (const MountRecord& mount : ReadMountTable()) points->insert(mount.mountPoint);
  return points;
}

class LinuxDirectoryReader final : public DirectoryReader {
 public:
  LinuxDirectoryReader(int fd, const struct statx& sx, const Caller& caller, std::string path,
                       std::shared_ptr<const MountPoints> mountPoints)
      : fd_(fd),
        caller_(caller),
        info_(InfoOf(sx, caller)),
        mountKey_(MountKeyOf(sx)),
        path_(std::move(path)),
        mountPoints_(std::move(mountPoints)),
        writable_(caller.euid == 0 ||
                  faccessat(fd, "", W_OK | X_OK, AT_EMPTY_PATH | AT_EACCESS) == 0) {}
  ~LinuxDirectoryReader() override { close(fd_); }

  bool Next(std::string_view& name, EntryType& type) override {
    for (;;) {
      if (pos_ >= used_ && !Refill()) return false;
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_ + pos_);
      pos_ += entry->d_reclen;
      const char* n = entry->d_name;
      if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
      name = std::string_view(n, std::strlen(n));
      return TypeOfEntry(*entry, type);
    }
  }

  bool Stat(const char* name, EntryInfo& info) override {
    struct statx sx;
    if (IsMountPoint(name) || statx(fd_, name, kStatFlags, kStatMask, &sx) != 0) return false;
    info = InfoOf(sx, caller_);
    return true;
  }

  OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                       EntryInfo& info) override {
    if (IsMountPoint(name)) return OpenResult::MountPoint;
    struct statx sx;
    const int fd = openat(fd_, name, kOpenFlags);
    if (fd < 0) return ClassifyUnopened(name, info);
    if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kStatMask, &sx) != 0) {
      close(fd);
      return OpenResult::NotDirectory;
    }
    if (MountKeyOf(sx) != mountKey_) {
      close(fd);
      return OpenResult::MountPoint;
    }
    info = InfoOf(sx, caller_);
    child = std::make_unique<LinuxDirectoryReader>(fd, sx, caller_, ChildPath(name), mountPoints_);
    return OpenResult::Opened;
  }

  const EntryInfo& Info() const override { return info_; }

  bool MayRemove(const EntryInfo& entry) const override {
    if (caller_.euid == 0) return true;
    return writable_ && (!info_.sticky || !entry.otherUser || !info_.otherUser);
  }

 private:
  static constexpr size_t kBufferSize = 32 * 1024;

  bool Refill() {
    if (ended_) return false;
    const ssize_t got = getdents64(fd_, buffer_, sizeof buffer_);
    ended_ = got <= 0;
    used_ = ended_ ? 0 : static_cast<size_t>(got);
    pos_ = 0;
    return !ended_;
  }

  std::string ChildPath(const char* name) const {
    return path_ == "/" ? path_ + name : path_ + "/" + name;
  }

  bool IsMountPoint(const char* name) const {
    return !mountPoints_->empty() && mountPoints_->count(ChildPath(name)) != 0;
  }

  bool TypeOfEntry(const struct dirent64& entry, EntryType& type) {
    // A mount point is a folder, and is not to be looked at.
    if (IsMountPoint(entry.d_name)) {
      type = EntryType::Directory;
      return true;
    }
    switch (entry.d_type) {
      case DT_REG: type = EntryType::File; return true;
      case DT_DIR: type = EntryType::Directory; return true;
      case DT_LNK: type = EntryType::Link; return true;
      case DT_UNKNOWN: break;
      default: type = EntryType::Special; return true;
    }
    EntryInfo info;
    // An entry that vanished since the directory was read counts as special: never recorded.
    type = Stat(entry.d_name, info) ? info.type : EntryType::Special;
    return true;
  }

  // Why `name` could not be opened as a directory of this mount.
  OpenResult ClassifyUnopened(const char* name, EntryInfo& info) {
    struct statx sx;
    if (statx(fd_, name, kStatFlags, kStatMask, &sx) != 0 || !S_ISDIR(sx.stx_mode))
      return OpenResult::NotDirectory;
    if (MountKeyOf(sx) != mountKey_) return OpenResult::MountPoint;
    info = InfoOf(sx, caller_);
    return OpenResult::Unreadable;
  }

  const int fd_;
  const Caller caller_;
  const EntryInfo info_;
  const uint64_t mountKey_;
  const std::string path_;  // this folder's path as it was opened
  const std::shared_ptr<const MountPoints> mountPoints_;
  const bool writable_;  // entries may be added and removed here by the caller
  bool ended_ = false;
  size_t used_ = 0;
  size_t pos_ = 0;
  alignas(struct dirent64) char buffer_[kBufferSize];
};

class LinuxFileSystem final : public FileSystem {
 public:
  std::unique_ptr<DirectoryReader> OpenDirectory(const std::string& path) override {
    // A trailing "/" would make the last component follow a link.
    const int fd = open(WithoutTrailingSeparator(path).c_str(), kOpenFlags);
    if (fd < 0) return nullptr;
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kStatMask, &sx) != 0) {
      close(fd);
      return nullptr;
    }
    return std::make_unique<LinuxDirectoryReader>(fd, sx, CurrentCaller(),
                                                  WithoutTrailingSeparator(path), ReadMountPoints());
  }

  bool Lookup(const std::string& path, EntryInfo& info) override {
    struct statx sx;
    if (statx(AT_FDCWD, WithoutTrailingSeparator(path).c_str(), kStatFlags, kStatMask, &sx) != 0)
      return false;
    info = InfoOf(sx, CurrentCaller());
    return true;
  }

 private:
  static Caller CurrentCaller() { return Caller{geteuid(), SystemInfo::Default().UidMin()}; }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static LinuxFileSystem fileSystem;
  return fileSystem;
}
