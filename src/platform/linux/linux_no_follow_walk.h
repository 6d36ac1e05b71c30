// Reaching an entry's folder without following symbolic links.
//
// The folder is opened from "/" one component at a time with openat(O_NOFOLLOW |
// O_DIRECTORY), so a folder on the way that was replaced by a link makes the walk fail
// instead of leading somewhere else. The handles of the last folder's chain are kept: the
// next entry of the same folder costs no open at all, one of a neighbouring folder only the
// components that differ. A kept handle stays on the folder it was opened as, even when that
// folder is renamed or replaced afterwards.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/linux_unique_fd.h"
#include "platform/os_error.h"

// An entry path split into its folder and its name.
struct EntryPath {
  std::string_view folder;  // "/" or "/a/b"
  std::string name;         // the last component, never "", "." or ".."
};

// Splits an absolute `path` ("/a/b/c", trailing "/" allowed) into folder and name. Fails with
// EINVAL for a relative path, "/" itself, or a "." or ".." component anywhere.
OsError SplitEntryPath(std::string_view path, EntryPath& entry);

class NoFollowWalk {
 public:
  NoFollowWalk() = default;
  NoFollowWalk(const NoFollowWalk&) = delete;
  NoFollowWalk& operator=(const NoFollowWalk&) = delete;

  // A handle (O_PATH) of the absolute `folder`, owned by the walk and valid until the next
  // call or the walk's end; -1 with `error` set when a component is missing, is not a real
  // directory (a link, a file), or cannot be searched. "." and ".." are refused (EINVAL).
  int OpenFolder(std::string_view folder, OsError& error);

  // The file system (st_dev) of the folder that OpenFolder returned last.
  dev_t FolderDevice() const { return identities_.back().device; }
  // The number (st_ino) of that folder on its file system. Taken when its handle was opened:
  // the handle stays on that folder, so this is what fstat of the handle would say now.
  ino_t FolderInode() const { return identities_.back().inode; }

 private:
  // Adds `handle` (a folder just opened) to the chain, with its name ("" for "/").
  OsError Push(UniqueFd handle, std::string name, std::string_view folder);

  std::string openFolder_;          // the folder handles_.back() was opened for; "" after a failure
  std::vector<std::string> names_;  // the components of the open chain
  std::vector<UniqueFd> handles_;   // handles_[0] is "/", handles_[i + 1] is names_[i]
  struct Identity {
    dev_t device;
    ino_t inode;
  };
  std::vector<Identity> identities_;  // identities_[i] is that of handles_[i]
};
