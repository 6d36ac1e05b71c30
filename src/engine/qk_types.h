// Records shared by the cleaning engine, the configuration and the dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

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
};
constexpr int kGroupCount = 21;

// What deleting a record does.
enum TQKAction : uint8_t {
  acRemove = 0,        // the entry goes, by the run's delete method
  acCleanInPlace = 1,  // a browser's history database: its history entries are removed inside
                       // it and the file stays (it also holds the bookmarks)
};

// One found file or directory.
struct TQKRecordFile {
  bool Ticked = false;   // to be deleted
  bool Deleted = false;  // the removal succeeded
  int64_t Size = 0;      // bytes; 0 for directories and links
  std::string Path;      // full path
  uint8_t Kind = kKindFile;
  uint8_t Group = grSearchMasks;
  uint8_t Action = acRemove;
  bool InUse = false;    // not deleted because a program had it in use
};
