// The Linux removal of found entries: every operation reaches the entry's folder by the
// no-follow walk and works on the entry's name relative to that folder's handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/linux_shred.h"
#include "platform/linux/linux_trash.h"
#include "platform/linux/no_follow_walk.h"
#include "platform/linux/open_files.h"
#include "platform/remover.h"
#include "platform/system_info.h"

namespace {

class LinuxRemover : public Remover {
 public:
  LinuxRemover()
      : trash_(SystemInfo::Default().UserFolderPath(UserFolder::Data)),
        random_(ShredRandom::FromClock()) {}

  OsError RemoveEntry(const std::string& path, bool isDirectory) override {
    EntryPath entry;
    int parent = -1;
    OsError error = Reach(path, entry, parent);
    if (error.Failed()) return error;
    if (unlinkat(parent, entry.name.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0)
      return OsError::FromErrno("unlinkat", path);
    return OsError::Ok();
  }

  OsError RecycleEntry(const std::string& path, bool /*isDirectory*/) override {
    EntryPath entry;
    int parent = -1;
    OsError error = Reach(path, entry, parent);
    return error.Failed() ? error : trash_.MoveToTrash(parent, entry.name, path);
  }

  OsError ShredEntry(const std::string& path, bool isDirectory) override {
    if (isDirectory) return RemoveEntry(path, true);
    EntryPath entry;
    int parent = -1;
    OsError error = Reach(path, entry, parent);
    return error.Failed() ? error : ShredAt(parent, entry.name, path, random_, openFiles_);
  }

  bool IsInUse(const std::string& path) override {
    EntryPath entry;
    int parent = -1;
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
    if (!error.Failed()) parent = walk_.OpenFolder(entry.folder, error);
    return error;
  }

  NoFollowWalk walk_;
  OpenFiles openFiles_;
  Trash trash_;
  ShredRandom random_;
};

}  // namespace

std::unique_ptr<Remover> Remover::Default() { return std::make_unique<LinuxRemover>(); }
