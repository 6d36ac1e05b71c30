// Removal of found entries: plain removal, move to the trash, shredding, and the test whether
// another process holds an entry open. The delete thread uses it through this interface, so
// the engine runs on any platform and its tests can use a fake.
//
// Paths are absolute byte strings with "/" as separator. No operation ever follows a
// symbolic link, on the way to the entry or at the entry itself: each reaches the entry's
// folder from the root one component at a time, and a link met on the way makes the
// operation fail. A link as the entry is treated as a file (the link goes, its target stays).
//
// Every operation first checks that the entry is still what the search found: the folder it
// holds must have the identity that was seen, and so must the entry in it (through the handle
// that is written to, where one is opened). A mismatch leaves the entry and fails (of kind
// Changed). An entry owned by a system account is refused (of kind RefusedByRule) unless it
// was found in a system location on purpose.
//
// An object is used by one thread at a time (the delete thread of a run); it may keep folder
// handles open between calls until it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os_error.h"

// What the search saw of an entry, and what the removal may accept.
struct SeenEntry {
  uint32_t volume = 0;    // the file system of the entry and its folder
  uint64_t folderId = 0;  // the folder that holds it
  uint64_t fileId = 0;    // the entry itself; 0 (unknown) is never acted on
  bool systemOwnedAllowed = false;  // found in a system location on purpose
};

// An entry below a folder that moves into the trash with it: its path below that folder
// ("name", "sub/name"), its kind, and what the search saw of it.
struct SeenBelow {
  std::string relativePath;
  bool isDirectory = false;
  SeenEntry seen;
};

// Why a removal failed, in the terms the user is told.
enum class RemovalFailure : uint8_t {
  InUse,
  PermissionDenied,
  ReadOnlyFileSystem,
  Changed,        // no longer what the search found
  RefusedByRule,  // owned by a system account outside the system locations
  NotEmpty,       // a folder that still holds entries (ones that were not taken)
  NoSafeTrash,    // the drive's trash is not safe to use (UnsafeTrashOf tells why)
  PathTooLong,    // longer than the trash (the Windows recycle bin) accepts
  LeftInPlace,    // the trash reported success, yet the entry is still in its place
  Other,
};

// Why a drive's trash folder was refused; the failure's path is that folder.
enum class UnsafeTrash : uint8_t {
  IsLink,        // a symbolic link (or reparse point)
  OtherOwner,    // owned by another user than the one running
  NotSticky,     // a shared trash without the sticky bit
  OpenToOthers,  // root's trash that others may write to
  NotAFolder,
};

class Remover {
 public:
  virtual ~Remover() = default;

  // The kind of a failure returned by the operations below.
  static RemovalFailure KindOf(const OsError& error);
  // Why the trash was refused, for a failure of kind NoSafeTrash.
  static UnsafeTrash UnsafeTrashOf(const OsError& error);

  // Removes the entry at `path`: a file or link is unlinked; with `isDirectory` the entry must
  // be an empty directory (never removed recursively). Fails when the entry is missing, is of
  // the other kind, or the system refuses.
  virtual OsError RemoveEntry(const std::string& path, bool isDirectory,
                              const SeenEntry& seen) = 0;

  // Linux: the freedesktop.org Trash; Windows: the shell's recycle bin (win_remover.cpp).
  // Moves the entry at `path` into the trash of its own file system, with a trash-info record.
  // A directory goes only when it is empty at that moment, never with contents: the delete
  // thread moves the recorded entries below it first, one by one, each under the same checks,
  // and whatever was not taken (an entry in use, one made after the search, one the search
  // left) keeps its folder in place (NotEmpty); or it moves the folder with them at once
  // (RecycleFolderWhole). Never copies: an entry that cannot be renamed
  // into a trash stays where it is, and no trash-info record is left behind. The trash folder
  // must be safe: opened without following links, owned by the running user; for root a
  // drive's shared trash is used only when root owns it, and its own trash must be writable
  // by root alone; else the entry stays (NoSafeTrash, with the folder and why), it is never
  // removed instead. After the move the entry must have left its place (else LeftInPlace).
  virtual OsError RecycleEntry(const std::string& path, bool isDirectory,
                              const SeenEntry& seen) = 0;

  // RecycleEntry for the folder at `path` and the entries `below` it (each folder of them
  // before its contents) in one move, with one trash-info record: the folder is swapped with
  // an empty folder like it (owner, group, mode) in one atomic exchange, so its place is never
  // vacant. Then everything in the moved folder that is not one of `below`, as the search saw
  // it and as RecycleEntry would take it, goes back into that folder at its place: an entry
  // made or swapped in since the search, one that another process holds open, one that the
  // caller left out. The folder put in its place is removed again when nothing went back.
  // Returns false, having changed nothing, when this cannot be done (the system has no such
  // exchange, the folder or one below it is in use or is a mount point, or is no longer what
  // the search saw): the caller then moves the entries one by one. Else `results` holds what
  // RecycleEntry would have answered for each of `below` (same order) and `folderResult` for
  // the folder: NotEmpty when something went back; an entry that could not go back stays in
  // the trash with the folder, never removed, and fails the folder's result.
  virtual bool RecycleFolderWhole(const std::string& path, const SeenEntry& seen,
                                  const std::vector<SeenBelow>& below, OsError& folderResult,
                                  std::vector<OsError>& results) = 0;

  // Overwrites a file five times with random bytes, flushing after each pass, then removes
  // it. Only a regular file with a single link that no other process holds open is
  // overwritten; anything else fails and stays untouched. With `isDirectory`: RemoveEntry.
  virtual OsError ShredEntry(const std::string& path, bool isDirectory,
                              const SeenEntry& seen) = 0;

  // Whether another process holds the entry at `path` (not followed) open. A missing entry
  // is not in use.
  virtual bool IsInUse(const std::string& path) = 0;

  // The platform's implementation.
  static std::unique_ptr<Remover> Default();
};
