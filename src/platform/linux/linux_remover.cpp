// The Linux removal of found entries: every operation reaches the entry's folder by the
// no-follow walk, checks that the folder and the entry are still what the search saw, and
// works on the entry's name relative to that folder's handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/linux_shred.h"
#include "platform/linux/linux_trash.h"
#include "platform/linux/linux_trash_whole.h"
#include "platform/linux/linux_no_follow_walk.h"
#include "platform/linux/linux_open_files.h"
#include "platform/linux/linux_seen_check.h"
#include "platform/remover.h"
#include "platform/system_info.h"

namespace {

// KindOf recognises this operation name to report LeftInPlace, so it must stay the same in both
// places.
constexpr char kLeftInPlaceOperation[] = "left in place";

class LinuxRemover : public Remover {
 public:
  LinuxRemover()
      : trash_(SystemInfo::Default().UserFolderPath(UserFolder::Data)),
        random_(ShredRandom::FromClock()),
        uidMin_(SystemInfo::Default().UidMin()) {}

  OsError RemoveEntry(const std::string& path, bool isDirectory, const SeenEntry& seen) override {
    EntryPath entry;
    int parent = -1;
    OsError error = ReachSeen(path, seen, entry, parent);
    if (error.Failed()) return error;
    if (unlinkat(parent, entry.name.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0)
      return OsError::FromErrno("unlinkat", path);
    return OsError::Ok();
  }

  OsError RecycleEntry(const std::string& path, bool isDirectory, const SeenEntry& seen) override {
    EntryPath entry;
    int parent = -1;
    OsError error = ReachSeen(path, seen, entry, parent);
    // The move works on the name relative to the checked folder handle, not on `path`.
    if (!error.Failed()) error = trash_.MoveToTrash(parent, entry.name, path, isDirectory);
    // A move that reported success while the entry keeps its seen identity under its old name did
    // not really move it. EEXIST with this operation name makes KindOf give LeftInPlace.
    if (!error.Failed() && StillThere(parent, entry.name, seen)) error = LeftInPlaceError(path);
    return error;
  }

  bool RecycleFolderWhole(const std::string& path, const SeenEntry& seen,
                          const std::vector<SeenBelow>& below, OsError& folderResult,
                          std::vector<OsError>& results) override {
    EntryPath entry;
    int parent = -1;
    // Any failure here returns false without touching `folderResult` or `results`, and so does
    // every later failure in this method.
    if (ReachSeen(path, seen, entry, parent).Failed() || HasMountBelow(path)) return false;
    // O_NOFOLLOW refuses a link put in place of the folder since ReachSeen looked at it.
    UniqueFd folder(openat(parent, entry.name.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    // The handle just opened is checked again against the seen identity and the system-account
    // rule, so the folder moved is the one the search saw.
    if (!folder.Valid() || fstat(folder.Get(), &st) != 0 ||
        SeenRule{seen, uidMin_}.Check(st, path).Failed())
      return false;
    // `held_` gives the move its own open-file picture, with working folders counted.
    WholeFolderMove move(parent, entry.name, path, folder.Get(), st, below, uidMin_, held_);
    const OsError error = trash_.MoveToTrashBy(
        parent, entry.name, path,
        [&move](int files, const std::string& trashName) { return move(files, trashName); });
    // A move that reports itself undone also returns false, as if nothing had been moved.
    if (error.Failed() || move.Undone()) return false;
    folderResult = move.FolderResult();
    results = move.TakeResults();
    return true;
  }

  OsError ShredEntry(const std::string& path, bool isDirectory, const SeenEntry& seen) override {
    // A folder has no contents to overwrite, so shredding it is a plain removal.
    if (isDirectory) return RemoveEntry(path, true, seen);
    EntryPath entry;
    int parent = -1;
    OsError error = ReachSeen(path, seen, entry, parent);
    if (error.Failed()) return error;
    const SeenRule rule{seen, uidMin_};
    return ShredAt(parent, entry.name, path, rule, random_, openFiles_);
  }

  bool IsInUse(const std::string& path) override {
    EntryPath entry;
    int parent = -1;
    // When no other process holds any file on the folder's device, the entry's own status is never
    // looked up.
    if (Reach(path, entry, parent).Failed() || !openFiles_.AnyOn(walk_.FolderDevice()))
      return false;
    struct stat st;
    return fstatat(parent, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           openFiles_.Contains(st.st_dev, st.st_ino);
  }

 private:
  // Splits `path` and opens its folder by the no-follow walk.
  OsError Reach(const std::string& path, EntryPath& entry, int& parent) {
    OsError error = SplitEntryPath(path, entry);
    // `parent` is set only when the split succeeds, so it stays -1 otherwise.
    if (!error.Failed()) parent = walk_.OpenFolder(entry.folder, error);
    return error;
  }

  // Reach, then the folder held and the entry in it must be what the search saw.
  OsError ReachSeen(const std::string& path, const SeenEntry& seen, EntryPath& entry,
                    int& parent) {
    OsError error = Reach(path, entry, parent);
    if (error.Failed()) return error;
    const SeenRule rule{seen, uidMin_};
    // The folder reached by name must be the one seen. A folder renamed or replaced since the
    // search gives ESTALE.
    if (!rule.IsSeenFolder(walk_.FolderDevice(), walk_.FolderInode())) return ChangedError(path);
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link's own identity the one checked, never its target's.
    if (fstatat(parent, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return OsError::FromErrno("fstatat", path);
    return rule.Check(st, path);
  }

  // Whether the entry `name` of `parent` is still the one that was seen.
  static bool StillThere(int parent, const std::string& name, const SeenEntry& seen) {
    struct stat st;
    // Only the low 32 bits of the device are compared, matching how the seen volume is stored.
    return fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           static_cast<uint64_t>(st.st_ino) == seen.fileId &&
           static_cast<uint32_t>(st.st_dev) == seen.volume;
  }

  static OsError LeftInPlaceError(const std::string& path) {
    // FromErrno reads errno, so the code is set just before the call.
    errno = EEXIST;
    return OsError::FromErrno(kLeftInPlaceOperation, path);
  }

  NoFollowWalk walk_;
  OpenFiles openFiles_;
  // Taken anew for every folder moved whole, working folders included.
  OpenFiles held_{std::chrono::hours(1), true};
  Trash trash_;
  ShredRandom random_;
  const unsigned uidMin_;
};

}  // namespace

std::unique_ptr<Remover> Remover::Default() { return std::make_unique<LinuxRemover>(); }

// The rule refusal carries EPERM and the left-in-place error carries EEXIST, so the operation
// names are checked before the codes. Otherwise a refusal would read as PermissionDenied.
RemovalFailure Remover::KindOf(const OsError& error) {
  if (IsRuleRefusal(error)) return RemovalFailure::RefusedByRule;
  if (error.operation == kUnsafeTrashOperation) return RemovalFailure::NoSafeTrash;
  if (error.operation == kLeftInPlaceOperation) return RemovalFailure::LeftInPlace;
  switch (error.code) {
    case EBUSY:
    case ETXTBSY: return RemovalFailure::InUse;
    case EACCES:
    case EPERM: return RemovalFailure::PermissionDenied;
    case EROFS: return RemovalFailure::ReadOnlyFileSystem;
    case ESTALE: return RemovalFailure::Changed;
    case ENOTEMPTY: return RemovalFailure::NotEmpty;
    default: return RemovalFailure::Other;
  }
}

UnsafeTrash Remover::UnsafeTrashOf(const OsError& error) {
  switch (error.code) {
    case ELOOP: return UnsafeTrash::IsLink;
    case EPERM: return UnsafeTrash::OtherOwner;
    case EACCES: return UnsafeTrash::OpenToOthers;
    case ENOTSUP: return UnsafeTrash::NotSticky;
    // Any code other than these four reads as NotAFolder.
    default: return UnsafeTrash::NotAFolder;
  }
}
