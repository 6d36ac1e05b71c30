// The file system on Linux: getdents64 over directory descriptors and statx with links never
// followed. The mount points known to the mount table when a walk starts are passed over by
// their path, before anything touches them: a mount whose server never answers (a user's
// sshfs) cannot hang the walk. A folder that turns out to be the root of a mount once opened
// (one mounted since) is passed over too.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_entries.h"
#include "platform/linux/linux_mount_names.h"
#include "platform/linux/linux_unique_fd.h"
#include "platform/path_text.h"
#include "platform/system_info.h"

namespace {

constexpr unsigned kStatMask =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_INO | STATX_ATIME | STATX_MTIME |
    STATX_CTIME;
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
  info.touched = std::max({sx.stx_atime.tv_sec, sx.stx_mtime.tv_sec, sx.stx_ctime.tv_sec});
  return info;
}

bool StatOpened(int fd, struct statx& sx) {
  return statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kStatMask, &sx) == 0;
}

// Whether the folder of `sx`, found in a folder on the device `parentVolume`, is the root of
// a mount. Where the kernel does not mark mount roots, a change of device tells (a bind mount
// of the same file system then goes unnoticed; those of the mount table never get here). A
// btrfs subvolume has a device of its own without being a mount, so the mark comes first.
bool IsMountRoot(const struct statx& sx, uint32_t parentVolume) {
  if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return static_cast<uint32_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)) != parentVolume;
}

// The mount points of the mount table, shared by the readers of one walk.
struct Mounts {
  std::shared_ptr<const MountNames> names;
  const MountNames::Node* node = nullptr;  // this folder's node; null: no mount below it
};

Mounts ReadMounts(const std::string& path) {
  Mounts mounts;
  mounts.names = std::make_shared<const MountNames>(ReadMountTable());
  mounts.node = mounts.names->Find(path);
  return mounts;
}

// The length of the name of `entry`. The kernel ends each record 1 to 8 bytes after the
// name's closing NUL (records are 8-byte aligned, at least 24 bytes long), so that NUL is the
// first zero byte among the record's last 8 that follow its fixed fields; what comes after it
// is left unwritten. Those 8 bytes are tested at once.
size_t NameLength(const struct dirent64& entry) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the lowest");
  constexpr size_t kNameAt = offsetof(struct dirent64, d_name);
  constexpr uint64_t kOnes = 0x0101010101010101;
  const size_t end = entry.d_reclen;
  if (end >= 24) {
    const size_t start = end - 8;
    uint64_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(&entry) + start, sizeof word);
    if (start < kNameAt) word |= (uint64_t{1} << (8 * (kNameAt - start))) - 1;
    // The lowest byte flagged is the first zero one (a flag above it may be false).
    const uint64_t zeros = (word - kOnes) & ~word & (kOnes << 7);
    if (zeros != 0) return start + static_cast<size_t>(__builtin_ctzll(zeros)) / 8 - kNameAt;
  }
  return std::strlen(entry.d_name);  // a record laid out otherwise
}

constexpr size_t kBufferSize = 32 * 1024;

// The buffer of the last reader done with its own on this thread, for the next one: a walk
// reads one folder after another, and the buffer need not be allocated each time.
thread_local std::unique_ptr<char[]> spareBuffer;

std::unique_ptr<char[]> TakeBuffer() {
  if (spareBuffer) return std::move(spareBuffer);
  return std::unique_ptr<char[]>(new char[kBufferSize]);
}

void GiveBack(std::unique_ptr<char[]> buffer) {
  if (!spareBuffer) spareBuffer = std::move(buffer);
}

class LinuxDirectoryReader final : public DirectoryReader {
 public:
  LinuxDirectoryReader(UniqueFd fd, const struct statx& sx, const Caller& caller, Mounts mounts)
      : fd_(std::move(fd)),
        caller_(caller),
        info_(InfoOf(sx, caller)),
        mounts_(std::move(mounts)),
        buffer_(TakeBuffer()) {}
  ~LinuxDirectoryReader() override { GiveBack(std::move(buffer_)); }
  LinuxDirectoryReader(const LinuxDirectoryReader&) = delete;
  LinuxDirectoryReader& operator=(const LinuxDirectoryReader&) = delete;

  bool Next(std::string_view& name, EntryType& type) override {
    if (whole_) return read_.Next(name, type);
    for (;;) {
      if (pos_ >= used_ && !Refill()) return false;
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.get() + pos_);
      pos_ += entry->d_reclen;
      const char* n = entry->d_name;
      if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
      name = std::string_view(n, NameLength(*entry));
      type = TypeOfEntry(*entry);
      return true;
    }
  }

  bool Stat(const char* name, EntryInfo& info) override {
    if (whole_) {
      const FolderEntries::Lookup made = read_.Attributes(name, info);
      if (made != FolderEntries::Lookup::NotAsked) return made == FolderEntries::Lookup::Made;
    }
    return StatNow(name, info);
  }

  OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                       EntryInfo& info) const override {
    if (IsMountPoint(name)) return OpenResult::MountPoint;
    UniqueFd fd(openat(fd_.Get(), name, kOpenFlags));
    if (!fd.Valid()) return ClassifyUnopened(name, info);
    struct statx sx;
    if (!StatOpened(fd.Get(), sx)) return OpenResult::NotDirectory;
    if (IsMountRoot(sx, info_.volume)) return OpenResult::MountPoint;
    info = InfoOf(sx, caller_);
    Mounts mounts{mounts_.names, MountNames::Child(mounts_.node, name)};
    child = std::make_unique<LinuxDirectoryReader>(std::move(fd), sx, caller_, std::move(mounts));
    return OpenResult::Opened;
  }

  const EntryInfo& Info() const override { return info_; }

  bool MayRemove(const EntryInfo& entry) const override {
    if (caller_.euid == 0) return true;
    return Writable() && (!info_.sticky || !entry.otherUser || !info_.otherUser);
  }

  bool ReadFailed() const override { return failed_; }

  void Suspend() override {
    Writable();  // asked while the folder is open
    if (!whole_) KeepTheRest(nullptr);
    fd_.Reset();
  }

  bool Resume(DirectoryReader& child) override {
    if (fd_.Valid()) return true;
    const auto& below = static_cast<const LinuxDirectoryReader&>(child);
    if (!below.fd_.Valid()) return false;
    // ".." of an open folder is the folder that holds it now, wherever it was moved to.
    UniqueFd fd(openat(below.fd_.Get(), "..", kOpenFlags));
    struct statx sx;
    if (!fd.Valid() || !StatOpened(fd.Get(), sx)) return false;
    const EntryInfo now = InfoOf(sx, caller_);
    if (now.volume != info_.volume || now.fileId != info_.fileId) return false;
    fd_ = std::move(fd);
    return true;
  }

  bool ReadWhole(const ReadAheadFilter& filter, std::vector<std::string_view>& subfolders) override {
    if (whole_) return false;
    KeepTheRest(&filter);
    read_.Subfolders(subfolders);
    return true;
  }

 private:
  bool Writable() const {
    if (!writable_)
      writable_ = caller_.euid == 0 ||
                  faccessat(fd_.Get(), "", W_OK | X_OK, AT_EMPTY_PATH | AT_EACCESS) == 0;
    return *writable_;
  }

  bool StatNow(const char* name, EntryInfo& info) const {
    struct statx sx;
    if (IsMountPoint(name) || statx(fd_.Get(), name, kStatFlags, kStatMask, &sx) != 0)
      return false;
    info = InfoOf(sx, caller_);
    return true;
  }

  // Reads every entry Next has not given yet into read_, which Next gives from then on, and
  // frees the buffer. With `filter` (reading ahead), makes the lookups it asks for and
  // marks the subfolders the walk will enter; stops early when the walk has ended.
  void KeepTheRest(const ReadAheadFilter* filter) {
    std::string_view name;
    EntryType type;
    while (!(filter && filter->Stopped()) && Next(name, type)) {
      EntryInfo info;
      FolderEntries::Lookup lookup = FolderEntries::Lookup::NotAsked;
      bool entered = false;
      if (filter && type == EntryType::Directory)
        entered = !IsMountPoint(name.data()) && filter->WillEnter(name);
      else if (filter && filter->WillStat(name, type))
        lookup = StatNow(name.data(), info) ? FolderEntries::Lookup::Made
                                            : FolderEntries::Lookup::Gone;
      read_.Add(name, type, entered, lookup, info);
    }
    whole_ = true;
    GiveBack(std::move(buffer_));
  }

  bool Refill() {
    if (ended_) return false;
    const ssize_t got = getdents64(fd_.Get(), buffer_.get(), kBufferSize);
    ended_ = got <= 0;
    failed_ = got < 0;
    used_ = ended_ ? 0 : static_cast<size_t>(got);
    pos_ = 0;
    return !ended_;
  }

  bool IsMountPoint(const char* name) const {
    return MountNames::IsMountPoint(mounts_.node, name);
  }

  EntryType TypeOfEntry(const struct dirent64& entry) const {
    // A mount point is a folder, and is not to be looked at.
    if (IsMountPoint(entry.d_name)) return EntryType::Directory;
    switch (entry.d_type) {
      case DT_REG: return EntryType::File;
      case DT_DIR: return EntryType::Directory;
      case DT_LNK: return EntryType::Link;
      case DT_UNKNOWN: break;
      default: return EntryType::Special;
    }
    EntryInfo info;
    // An entry that vanished since the directory was read counts as special: never recorded.
    return StatNow(entry.d_name, info) ? info.type : EntryType::Special;
  }

  // Why `name` could not be opened as a directory of this mount.
  OpenResult ClassifyUnopened(const char* name, EntryInfo& info) const {
    struct statx sx;
    if (statx(fd_.Get(), name, kStatFlags, kStatMask, &sx) != 0 || !S_ISDIR(sx.stx_mode))
      return OpenResult::NotDirectory;
    if (IsMountRoot(sx, info_.volume)) return OpenResult::MountPoint;
    info = InfoOf(sx, caller_);
    return OpenResult::Unreadable;
  }

  UniqueFd fd_;
  const Caller caller_;
  const EntryInfo info_;
  const Mounts mounts_;
  // Whether entries may be added and removed here by the caller: asked when first needed,
  // as most folders a search walks never are.
  mutable std::optional<bool> writable_;
  std::unique_ptr<char[]> buffer_;
  bool whole_ = false;  // read whole (ReadWhole, Suspend): Next gives read_
  FolderEntries read_;
  bool ended_ = false;
  bool failed_ = false;
  size_t used_ = 0;
  size_t pos_ = 0;
};

class LinuxFileSystem final : public FileSystem {
 public:
  std::unique_ptr<DirectoryReader> OpenDirectory(const std::string& path) override {
    // A trailing "/" would make the last component follow a link.
    const std::string folder = WithoutTrailingSeparator(path);
    UniqueFd fd(open(folder.c_str(), kOpenFlags));
    struct statx sx;
    if (!fd.Valid() || !StatOpened(fd.Get(), sx)) return nullptr;
    return std::make_unique<LinuxDirectoryReader>(std::move(fd), sx, CurrentCaller(),
                                                  ReadMounts(folder));
  }

  bool Lookup(const std::string& path, EntryInfo& info) override {
    struct statx sx;
    if (statx(AT_FDCWD, WithoutTrailingSeparator(path).c_str(), kStatFlags, kStatMask, &sx) != 0)
      return false;
    info = InfoOf(sx, CurrentCaller());
    return true;
  }

  // A quarter of the open-file limit, so that the rest of the program keeps its share; at
  // most 1,024, a quarter of which reads ahead on a cold disk.
  size_t HeldFolderBudget() const override {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 16;
    return std::clamp<size_t>(static_cast<size_t>(limit.rlim_cur / 4), 4, 1024);
  }

  // Voluntary context switches: the thread slept, on a read of the disk or a lock.
  uint64_t ThreadWaits() const override {
    struct rusage usage;
    if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return static_cast<uint64_t>(usage.ru_nvcsw);
  }

 private:
  static Caller CurrentCaller() { return Caller{geteuid(), SystemInfo::Default().UidMin()}; }
};

}  // namespace

FileSystem& FileSystem::Default() {
  static LinuxFileSystem fileSystem;
  return fileSystem;
}
