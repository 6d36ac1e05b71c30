// Moving entries into the trash (freedesktop.org trash standard), so that nothing on
// the way can redirect the move.
//
// The trash is always the one of the mount the entry lies on: the home trash when it lies
// there; else topdir/.Trash/<uid> when topdir/.Trash is a real folder with the sticky bit (and,
// for root, owned by root); else topdir/.Trash-<uid>, made with mode 0700 (topdir: the mount
// point). The home trash, and $XDG_DATA_HOME that holds it, are made with mode 0700 when
// missing. Trash folders are opened without following links and must belong to this user;
// root's must be writable by root alone. A trash that is not safe is refused with the
// operation kUnsafeTrashOperation, the refused folder as path and why as errno (ELOOP a link,
// EPERM another owner, EACCES open to others, ENOTDIR not a folder, ENOTSUP not sticky). The
// .trashinfo record is made first, exclusively (a name that is taken gets the next free one; a
// name too long for its record is shortened), then the entry is renamed from its folder handle
// into files/; a folder goes only while it is empty (an empty one like it is made in files/
// and the original removed, which the system does only while it holds nothing), unless the
// caller moves it by a way of its own (MoveToTrashBy, linux_trash_whole.h). An entry
// that cannot be moved stays where it is and its record is removed: nothing is ever copied
// across file systems. A run that ended between the two steps left a record without its
// entry: when a trash is first used, such records of this program's own (never another
// program's) are removed, while no other run of the program is trashing into it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/linux/linux_unique_fd.h"
#include "platform/os_error.h"

// The operation of a refusal of a trash folder that is not safe to use.
extern const char kUnsafeTrashOperation[];

class Trash {
 public:
  // `homeDataDir`: the folder that holds the home trash "Trash" ($XDG_DATA_HOME); "" for no
  // home trash.
  explicit Trash(std::string homeDataDir);

  // Moves the entry `name` of the folder handle `parent` (whose path is `path`, used for the
  // record and errors) into the trash of its mount; with `isDirectory` only while it is empty.
  OsError MoveToTrash(int parent, const std::string& name, const std::string& path,
                      bool isDirectory);

  // Puts an entry into files/ of that trash by `move(files, trashName)` (0, or -1 with errno;
  // EEXIST when `trashName` is taken, so the next one is tried), after its record is written;
  // the record goes again when the move fails.
  using Move = std::function<int(int files, const std::string& trashName)>;
  OsError MoveToTrashBy(int parent, const std::string& name, const std::string& path,
                        const Move& move);

 private:
  struct Folder {
    UniqueFd files;
    UniqueFd info;
    UniqueFd lock;         // info/ opened for reading, locked shared while this run trashes
    size_t maxName = 0;    // the longest name that fits files/, and with ".trashinfo" info/
    std::string topDir;  // the mount point for a drive's trash; "" for the home trash
  };

  // The usable trash of mount `mountId`, made when missing; null with `error` when none.
  const Folder* FolderFor(uint64_t mountId, OsError& error);
  OsError OpenHomeTrash(uint64_t mountId, Folder& folder);
  OsError OpenDriveTrash(uint64_t mountId, Folder& folder);
  // Takes the trash `folder` into use: its name limit, its lock, and its own orphan records
  // removed when no other run of this program holds the lock.
  static void TakeIntoUse(Folder& folder);
  // Moves the entry under `trashName`: writes its record, then renames it. Sets `taken` when
  // that name is in use in the trash, so the next one is to be tried.
  OsError TryName(const std::string& path, const Move& move, const Folder& folder,
                  const std::string& trashName, const std::string& infoText, bool& taken);

  std::string homeDataDir_;
  std::map<uint64_t, Folder> folders_;
};
