// Records shared by the cleaning engine, the configuration and the dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_arena.h"
#include "platform/remover.h"
#include "platform/string_list.h"

// Record kinds.
enum : uint8_t { kKindFile = 0, kKindDirectory = 1 };

// Which sweep found an entry. The numbers are fixed: they index the group texts.
enum TQKGroup : uint8_t {
  grSearchMasks = 0,
  grIECookies = 1,
  grIECache = 2,
  grIEHistory = 3,
  grFirefoxCookies = 4,
  grFirefoxCache = 5,
  grFirefoxHistory = 6,
  grOperaCookies = 7,
  grOperaCache = 8,
  grOperaHistory = 9,
  grSafariCookies = 10,
  grSafariCache = 11,
  grSafariHistory = 12,
  grChromeCookies = 13,
  grChromeCache = 14,
  grChromeHistory = 15,
  grTemporaryDirectory = 16,
  grRecentDocuments = 17,
  grRecycleBin = 18,
  grOldUpdateFiles = 19,
  grSystemLog = 20,
  grJournalArchives = 21,
  grThumbnails = 22,
  grCrashReports = 23,
  grApplicationCaches = 24,
};
constexpr int kGroupCount = 25;

// What deleting a record does.
enum TQKAction : uint8_t {
  acRemove = 0,        // the entry goes, by the run's delete method
  acCleanInPlace = 1,  // a browser's store that also holds what the user keeps (bookmarks,
                       // settings, saved addresses): the traces of visits are removed inside it
                       // and the file stays
};

// Why a ticked entry stayed where it was.
enum TQKNotDeletedReason : uint8_t {
  ndNone = 0,              // deleted, or not handled (not ticked, or the run was cancelled)
  ndInUse = 1,             // another process holds it open
  ndPermissionDenied = 2,  // the system refused
  ndReadOnlyFileSystem = 3,
  ndChanged = 4,           // it (or its folder) is no longer what the search found
  ndRefusedByRule = 5,     // owned by a system account outside the system locations
  ndOther = 6,             // any other failure (gone, ...)
  ndNotEmpty = 7,          // a folder that holds entries that were not taken
  ndNoSafeTrash = 8,       // the drive's trash is not safe to use (details: the list's side table)
  ndPathTooLong = 9,       // longer than the recycle bin accepts
  ndLeftInPlace = 10,      // the trash reported success, yet the entry is still there
  ndSqliteUnavailable = 11,  // a database to clean in place, on a system without SQLite
  ndDamaged = 12,          // a store cleaned in place that does not read as one: left whole
  ndHelperEnded = 14,      // the administrator helper ended before it reported the entry
};

// Why a record stayed, beyond its reason: the folder concerned (the refused trash) and what is
// wrong with it. Kept by the list beside the records, never in them.
struct TQKNotDeletedDetail {
  std::string folder;
  UnsafeTrash why = UnsafeTrash::NotAFolder;
  bool operator==(const TQKNotDeletedDetail& other) const {
    return why == other.why && folder == other.folder;
  }
};

// One found file or directory. Its path is kept by the list that holds the record, in two
// pieces: the text up to and with the last separator (shared by the records of one folder)
// and the name. A copy of a record reads its path from that list, so only while it lives.
struct TQKRecordFile {
  bool Ticked = false;   // to be deleted
  bool Deleted = false;  // the removal succeeded
  uint8_t Kind = kKindFile;
  uint8_t Group = grSearchMasks;
  uint8_t Action = acRemove;    // a TQKAction
  uint8_t NotDeleted = ndNone;  // a TQKNotDeletedReason, set by the deletion
  // Found by the administrator helper, which alone deletes it (by its number there); the
  // run's own delete thread passes it by.
  bool Admin = false;
  int64_t Size = 0;             // bytes; 0 for directories and links
  // What the search saw: the file system, the entry's number on it and that of the folder
  // holding it (walks never cross mounts, so both lie on Volume). The deletion acts only on
  // an entry that still is what was seen; FileId 0 (unknown) is never deleted.
  uint64_t FileId = 0;
  uint64_t FolderId = 0;
  uint32_t Volume = 0;

  // The full path.
  std::string Path() const;
  // The path up to and with its last separator ("" when it has none).
  std::string_view Folder() const { return folder_ ? CountedText(folder_) : std::string_view(); }
  // The path after its last separator.
  std::string_view Name() const { return std::string_view(name_, nameLength_); }
  // Whether the full path is `path`, byte for byte.
  bool PathIs(std::string_view path) const;

 private:
  friend class TQKFileList;
  // Laid out so that a record takes 56 bytes.
  uint32_t nameLength_ = 0;
  const char* folder_ = nullptr;  // counted text (text_arena.h) kept by the list
  const char* name_ = nullptr;    // kept by the list
};
