/*
 * Carries out the whole-folder trash move as a callable. operator() makes E in files/ and swaps it
 * with F. Plan and PlanEntry then walk the moved F and compare each listed entry with the judged
 * ones: it stays, it is queued in backs_ to go back, or the walk asks for an undo. MoveBack
 * renames the queued entries from F, reached through SourceOf, into copies of their folders that
 * MirrorOf builds in E. Undo swaps the two back. The constructor's reference arguments are kept as
 * references, so they must outlive the object.
 */
#include "platform/linux/linux_trash_whole.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/linux_mount_info.h"
#include "platform/linux/linux_mount_point.h"
#include "platform/linux/linux_seen_check.h"

namespace {

// Walked folders and rename targets are opened as folders only, and O_NOFOLLOW makes openat fail
// when a symlink stands at the name.
constexpr int kReadFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Builds an OsError for `code` as if the call had just failed with it, by setting errno first.
OsError Fail(int code, const char* operation, const std::string& path) {
  errno = code;
  return OsError::FromErrno(operation, path);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The folder that holds `relative` ("" for one at the top).
std::string FolderAbove(const std::string& relative) {
  const size_t slash = relative.find_last_of('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// The last component of `relative`.
std::string NameOf(const std::string& relative) {
  // With no slash, npos + 1 wraps to 0 and the whole string is returned.
  return relative.substr(relative.find_last_of('/') + 1);
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

WholeFolderMove::WholeFolderMove(int parent, const std::string& name, const std::string& path,
                                 int folder, const struct stat& folderStat,
                                 const std::vector<SeenBelow>& below,
                                 unsigned uidMin, OpenFiles& held)
    : parent_(parent),
      name_(name),
      path_(path),
      folder_(folder),
      folderStat_(folderStat),
      below_(below),
      uidMin_(uidMin),
      held_(held) {
  IndexJudged();
}

int WholeFolderMove::operator()(int files, const std::string& trashName) {
  if (mkdirat(files, trashName.c_str(), 0700) != 0) return -1;  // EEXIST: the next name
  if (!MakeStandIn(files, trashName) ||
      renameat2(parent_, name_.c_str(), files, trashName.c_str(), RENAME_EXCHANGE) != 0) {
    // EEXIST becomes EIO so the caller does not take it for a taken trash name and try the next
    // one; errno is saved first because unlinkat may change it.
    const int error = errno == EEXIST ? EIO : errno;
    // After a failed exchange the name still holds the empty E, so removing it leaves the trash as
    // it was.
    unlinkat(files, trashName.c_str(), AT_REMOVEDIR);
    errno = error;
    return -1;
  }
  struct stat moved;
  if (fstatat(files, trashName.c_str(), &moved, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameEntry(moved, folderStat_))
    return Undo(files, trashName);  // F's name was swapped before the exchange
  // The picture of held entries is taken after the exchange, so it also covers entries opened
  // before it.
  held_.TakeNow();
  const Folder top{folderStat_.st_uid, folderStat_.st_gid, folderStat_.st_mode & 07777};
  folders_[""] = top;
  // dup gives Plan a handle of its own to take over and close, while folder_ stays open for
  // SourceOf and ReturnStrays.
  if (held_.Contains(folderStat_.st_dev, folderStat_.st_ino) ||
      !Plan(dup(folder_), "", folderStat_.st_ino, top))
    return Undo(files, trashName);
  // A judged entry the walk never met fails with ENOENT under its full shown path.
  for (size_t i = 0; i < below_.size(); ++i)
    if (!found_[i]) results_[i] = Fail(ENOENT, "fstatat", path_ + "/" + below_[i].relativePath);
  MoveBack();
  if (backs_.empty()) RemoveStandIn();
  return 0;
}

void WholeFolderMove::IndexJudged() {
  // Keys of judged_ are views into the strings of below_, which is only borrowed, so below_ must
  // not change while this object lives.
  judged_.reserve(below_.size());
  for (size_t i = 0; i < below_.size(); ++i) {
    const std::string& relativePath = below_[i].relativePath;
    judged_.emplace(relativePath, i);
    std::string folder = FolderAbove(relativePath);
    while (!folder.empty() && holdsJudged_.insert(folder).second) folder = FolderAbove(folder);
  }
  results_.assign(below_.size(), OsError::Ok());
  found_.assign(below_.size(), false);
}

bool WholeFolderMove::MakeStandIn(int files, const std::string& trashName) {
  standIn_ = UniqueFd(openat(files, trashName.c_str(), kReadFolderFlags));
  // standInStat_ keeps E's identity for Undo and RemoveStandIn. Only root changes the owner; the
  // mode copies permissions plus the setuid, setgid and sticky bits.
  return standIn_.Valid() && fstat(standIn_.Get(), &standInStat_) == 0 &&
         (geteuid() != 0 ||
          fchown(standIn_.Get(), folderStat_.st_uid, folderStat_.st_gid) == 0) &&
         fchmod(standIn_.Get(), folderStat_.st_mode & 07777) == 0;
}

bool WholeFolderMove::Plan(int fd, const std::string& relative, uint64_t inode,
                           const Folder& attributes) {
  // A failed dup arrives as a negative fd, and a handle that fdopendir refused is closed here,
  // since Plan owns it either way.
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (!dir) {
    if (fd >= 0) close(fd);
    return false;
  }
  bool ok = true;
  while (ok) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    uint64_t number = entry->d_ino;
    // Where the listing gives no type, fstatat supplies the kind and the inode.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ok = errno == ENOENT;  // gone meanwhile: nothing to take back
        continue;
      }
      isFolder = S_ISDIR(st.st_mode);
      number = st.st_ino;
    }
    ok = PlanEntry(dirfd(dir), relative, name, isFolder, number, inode, attributes);
  }
  closedir(dir);
  return ok;
}

bool WholeFolderMove::PlanEntry(int dir, const std::string& relative, const std::string& name,
                                bool isFolder, uint64_t number, uint64_t folderInode,
                                const Folder& attributes) {
  const std::string relativePath = Join(relative, name);
  const auto found = judged_.find(relativePath);
  if (found == judged_.end()) {
    // An unjudged folder with judged entries below could neither stay nor go back without taking
    // them along, so the whole move is undone.
    if (isFolder && HasJudgedBelow(relativePath)) return false;
    return GoesBack(relative, name, attributes, dir, isFolder);
  }
  const SeenBelow& judged = below_[found->second];
  // Marked before any check, so a judged entry that then fails does not also get the ENOENT of
  // operator().
  found_[found->second] = true;
  const SeenRule rule{judged.seen, uidMin_};
  // The listing gives the entry's number (its file system is F's: mounts inside were ruled
  // out); its owner is looked up only where the rule asks for it.
  struct stat st {};
  // When systemOwnedAllowed is set, no stat is made: the device is F's, the number comes from the
  // listing, and the owner is set to uidMin_.
  st.st_dev = folderStat_.st_dev;
  st.st_ino = number;
  st.st_uid = uidMin_;
  if (!judged.seen.systemOwnedAllowed && fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT;
  // The entry is checked by the rule only when IsSeenFolder accepts the folder that holds it (F's
  // device, that folder's inode); otherwise it counts as changed.
  OsError check = rule.IsSeenFolder(folderStat_.st_dev, folderInode) ? rule.Check(st, "")
                                                                      : ChangedError("");
  // A held file can go back alone with EBUSY, but a held folder would carry its contents, so it
  // undoes the move.
  if (!check.Failed() && held_.Contains(st.st_dev, st.st_ino)) {
    if (isFolder) return false;
    check = Fail(EBUSY, "in use", "");
  }
  if (check.Failed()) {
    check.path = path_ + "/" + relativePath;
    results_[found->second] = std::move(check);
    if (isFolder && HasJudgedBelow(relativePath)) return false;
    return GoesBack(relative, name, attributes, dir, isFolder);
  }
  // A judged file that passes stays in the trash with F.
  if (!isFolder) return true;
  UniqueFd folder(openat(dir, name.c_str(), kReadFolderFlags));
  struct stat opened;
  // The opened folder must be the checked entry and not a mount root; either failure undoes the
  // move.
  if (!folder.Valid() || fstat(folder.Get(), &opened) != 0 || !SameEntry(opened, st) ||
      IsMountRoot(folder.Get()))
    return false;
  const Folder own{opened.st_uid, opened.st_gid, opened.st_mode & 07777};
  // Kept so that MoveBack can give this folder's copy in E the same owner, group and mode.
  folders_[relativePath] = own;
  return Plan(dup(folder.Get()), relativePath, number, own);
}

bool WholeFolderMove::GoesBack(const std::string& folder, const std::string& name,
                               const Folder& from, int dir, bool isFolder) {
  if (!MayMoveBack(from, dir, name, isFolder)) return false;
  backs_.push_back({folder, name});
  return true;
}

bool WholeFolderMove::MayMoveBack(const Folder& from, int dir, const std::string& name,
                                  bool isFolder) const {
  const uid_t user = geteuid();
  if (user == 0) return true;
  // Out of a folder takes writing to it; a folder that moves to another one is written too.
  if (from.uid != user || !(from.mode & S_IWUSR)) return false;
  struct stat st;
  // For a folder, its own owner and write bit count too; a folder that cannot be stat'ed counts as
  // not movable.
  return !isFolder || (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       st.st_uid == user && (st.st_mode & S_IWUSR));
}

bool WholeFolderMove::HasJudgedBelow(const std::string& folder) const {
  return holdsJudged_.count(folder) != 0;
}

void WholeFolderMove::MoveBack() {
  for (const Back& back : backs_) {
    const std::string relativePath = Join(back.folder, back.name);
    const int to = MirrorOf(back.folder);
    const int from = SourceOf(back.folder);
    if (to < 0 || from < 0 ||
        renameat2(from, back.name.c_str(), to, back.name.c_str(), RENAME_NOREPLACE) != 0) {
      // It stays in the trash with F, where it can still be found.
      folderResult_ = OsError::FromErrno("move back", path_ + "/" + relativePath);
      continue;
    }
    // Each judged folder above an entry that went back is not empty in the trash, so its result
    // becomes ENOTEMPTY unless it already failed. The walk descends only into judged folders, so
    // at() finds each one.
    for (std::string folder = back.folder; !folder.empty(); folder = FolderAbove(folder)) {
      OsError& result = results_[judged_.at(folder)];
      if (!result.Failed()) result = Fail(ENOTEMPTY, "rmdir", path_ + "/" + folder);
    }
    if (!folderResult_.Failed()) folderResult_ = Fail(ENOTEMPTY, "rmdir", path_);
  }
  // Owners and modes are set only after every rename, because the copies are made with 0700 and a
  // copied mode without write permission would block moves into them.
  for (const auto& [folder, mirror] : mirrors_) {
    const Folder& like = folders_.at(folder);
    if (geteuid() == 0) (void)!fchown(mirror.Get(), like.uid, like.gid);
    (void)!fchmod(mirror.Get(), like.mode);
  }
}

int WholeFolderMove::MirrorOf(const std::string& folder) {
  if (folder.empty()) return standIn_.Get();
  const auto made = mirrors_.find(folder);
  if (made != mirrors_.end()) return made->second.Get();
  // Recursion builds the copies from the top down: "a/b" first makes "a" in E.
  const int above = MirrorOf(FolderAbove(folder));
  const std::string name = NameOf(folder);
  // A folder that someone made there meanwhile is not used: what goes back stays in the trash.
  if (above < 0 || mkdirat(above, name.c_str(), 0700) != 0) return -1;
  UniqueFd mirror(openat(above, name.c_str(), kReadFolderFlags));
  const int fd = mirror.Get();
  // When openat fails nothing is cached, so a later call for this folder tries mkdirat again and
  // fails on the existing name.
  if (mirror.Valid()) mirrors_.emplace(folder, std::move(mirror));
  return fd;
}

int WholeFolderMove::SourceOf(const std::string& folder) {
  if (folder.empty()) return folder_;
  // Only the last folder opened is cached; any other folder reopens its chain from folder_.
  if (source_.Valid() && sourceFolder_ == folder) return source_.Get();
  const int above = SourceOf(FolderAbove(folder));
  const std::string name = NameOf(folder);
  UniqueFd source(above < 0 ? -1 : openat(above, name.c_str(), kReadFolderFlags));
  // The recursive call may have put an ancestor's handle in source_; that handle is closed here
  // only after openat has used it.
  source_ = std::move(source);
  sourceFolder_ = folder;
  return source_.Get();
}

int WholeFolderMove::Undo(int files, const std::string& trashName) {
  // Set first, so every path below reports an undo except a failed swap back.
  undone_ = true;
  if (renameat2(parent_, name_.c_str(), files, trashName.c_str(), RENAME_EXCHANGE) != 0) {
    // F stays in the trash with its record, as it was: nothing of it counts as moved.
    undone_ = false;
    folderResult_ = OsError::FromErrno("exchange back", path_);
    results_.assign(below_.size(), folderResult_);
    return 0;
  }
  struct stat parked;
  // When the trash entry is no longer E, it is left alone, and 0 keeps the trash record while
  // undone_ stays set.
  if (fstatat(files, trashName.c_str(), &parked, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameEntry(parked, standInStat_))
    return 0;
  // rmdir fails when entries were put into E while it stood at F's place; those are moved into F,
  // and removal is tried once more.
  if (unlinkat(files, trashName.c_str(), AT_REMOVEDIR) != 0) {
    ReturnStrays();
    if (unlinkat(files, trashName.c_str(), AT_REMOVEDIR) != 0) return 0;
  }
  // -1 with ECANCELED tells the caller that nothing was moved.
  errno = ECANCELED;
  return -1;
}

void WholeFolderMove::ReturnStrays() {
  // dup because closedir closes the handle fdopendir took over, and standIn_ must stay open.
  DIR* dir = fdopendir(dup(standIn_.Get()));
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      renameat2(standIn_.Get(), name.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
  }
  closedir(dir);
}

void WholeFolderMove::RemoveStandIn() {
  struct stat st;
  // Only a name that still holds E, by identity, is removed.
  if (fstatat(parent_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameEntry(st, standInStat_))
    return;
  if (unlinkat(parent_, name_.c_str(), AT_REMOVEDIR) != 0)
    folderResult_ = OsError::FromErrno("rmdir", path_);
}

bool HasMountBelow(const std::string& path) {
  // The trailing slash makes this a prefix test by component: for "/a/b", "/a/b/c" matches, but
  // "/a/bc" and "/a/b" itself do not.
  const std::string below = path + "/";
  for (const MountRecord& mount : ReadMountTable())
    if (mount.mountPoint.compare(0, below.size(), below) == 0) return true;
  return false;
}
