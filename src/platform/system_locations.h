// Where the system keeps what the cleaner sweeps: its base folders, and the names and rules of
// the system locations below them. Each system answers for its own layout; TQKPaths composes
// the locations from these and the sweeps follow the rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Base folders of the user and the system.
enum class SystemFolder {
  Home,           // the user's home ($HOME; the profile folder)
  AppData,        // roaming per-user settings ($XDG_CONFIG_HOME; CSIDL_APPDATA)
  LocalAppData,   // local per-user data ($XDG_CACHE_HOME; CSIDL_LOCAL_APPDATA)
  Recent,         // recently used documents ($XDG_DATA_HOME; CSIDL_RECENT)
  Cookies,        // Internet Explorer's cookies (none on Linux; CSIDL_COOKIES)
  InternetCache,  // Internet Explorer's cache (none on Linux; CSIDL_INTERNET_CACHE)
  History,        // Internet Explorer's history (none on Linux; CSIDL_HISTORY)
  Windows,        // the system's own folder ("/var"; GetWindowsDirectoryW)
  SystemRoot,     // the root of the system's drive ("/"; the Windows folder's drive)
};

// The path of `which` as the system gives it (not yet in long form); "" when it has none.
// Any thread may call it; asked afresh every time.
std::string SystemFolderPath(SystemFolder which);

// The user's temporary folder as the environment names it ($TMPDIR; GetTempPathW, which ends
// in a separator); "" when it names none or, on Linux as root, one root does not take
// (IgnoredEnvironment).
std::string UserTempFolder();

// A variable of the environment naming a base folder (HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
// XDG_DATA_HOME, TMPDIR) that the program does not take, and why. Root takes such a folder
// only when it is an absolute path of real folders from the system's root on, none of them a
// link, "." or "..", each owned by root; else it uses the default below root's home (from
// the account database) or the system's temporary folder.
enum class IgnoredFolderReason { NotAbsolute, DotComponent, NotAFolder, Link, NotOwnedByRoot };
struct IgnoredVariable {
  const char* name;
  IgnoredFolderReason reason;
};
// The variables the program ignores now, in the order above: on Linux as root only; none on
// Windows, which takes its folders from the shell.
std::vector<IgnoredVariable> IgnoredEnvironment();

// The location `path` (absolute) in the form the sweeps use it, or "" when they may not take
// it. A "." or ".." component refuses it on every system: what is derived from a profile, a
// cache folder or a trash folder never leaves it. On Linux `path` stays as it is (the base
// folders are already in long form; what lies below them is never resolved) and is taken
// only when every folder from "/" down to it is a real folder, not a link, and each one at or
// below `home` (every one when `path` is not below `home`) is owned by the running user or
// root; a missing folder on the way refuses it too. On Windows it is LongPathForm(path).
std::string SweepLocation(const std::string& path, const std::string& home);

// The temporary folder to use when the environment names no usable one ("/tmp/" on Linux);
// "" when there is none (Windows).
std::string FallbackTempFolder();

// The factory search masks of the system's own kinds of junk, after those of every system:
// editors' backups ("*~") on Linux; none on Windows.
std::vector<std::string> SystemSearchMasks();

// The system locations below the Windows folder and the recent folder, and how each is swept.
struct SystemSweepLayout {
  const char* windowsTemp;            // the system's temporary folder
  const char* updateDownloads;        // downloaded updates
  const char* updateDownloadPattern;  // only files fitting it are taken; null: everything below
  const char* updatePartial;          // a folder below the downloads taken whole; null: none
  const char* uninstallPattern;       // folders of the Windows folder left by installed
                                      // updates, taken with their contents; null: none
  const char* systemLogs;             // the system's log folder
  bool rotatedLogsOnly;               // only rotated logs go; else everything below
  const char* recentList;             // the one file of the recent folder that goes; null:
                                      // everything in it
};
const SystemSweepLayout& SystemLayout();

// Where the desktop keeps its own junk, and which of it goes.
struct DesktopJunkLayout {
  // Folders holding one folder of journal files per machine (absolute); none on Windows.
  std::vector<const char*> journalFolders;
  const char* thumbnails;  // the thumbnail cache, below the local data folder
  std::vector<const char*> thumbnailPatterns;  // the names that go there; none: every file
  std::vector<const char*> systemCrashFolders;  // crash reports below the Windows folder
  std::vector<const char*> userCrashFolders;    // crash reports below the local data folder
  // The local data folder holds only caches that the applications rebuild (the XDG cache
  // folder); on Windows it holds the applications' data and is not swept.
  bool applicationCaches;
};
const DesktopJunkLayout& DesktopJunk();

// The names of the trash (recycle-bin) folders at a drive's root that the system knows: ""
// for a kind the system does not have. On Linux the per-user folder carries the user id
// (".Trash-1000"); on Windows the names are those of the generations of the recycle bin.
struct TrashFolderNames {
  std::string recycled;    // a bin of its own, marked by an "INFO2" file ("Recycled")
  std::string recycler;    // a shared bin holding per-user bins ("Recycler"; ".Trash")
  std::string recycleBin;  // the user's bin or the newer shared one ("$Recycle.Bin";
                           // ".Trash-<uid>")
  std::string homeTrashBase;  // the folder holding the user's own trash ($XDG_DATA_HOME);
                              // "" when the system has none (Windows)
  std::string homeTrashName;  // its name in that folder ("Trash")
  std::string homeTrashParent;  // the folder holding it below every user's home when nothing
                                // says otherwise (".local/share"); "" on Windows
};
TrashFolderNames TrashNames();

// How the trash folders of a drive are swept.
struct TrashSweepRules {
  // The file that marks the "recycled" folder as a bin ("INFO2"); null when there is none.
  const char* oldBinMarker;
  // The shared bins ("recycler", and "recycleBin" unless isOwnBinName is set) count only
  // when their sticky bit is set (Linux).
  bool sharedBinMustBeSticky;
  // The names of the per-user bins inside a shared bin: "<digits>"; "S-1-5-21-*-*-*-*".
  bool (*isUserBinName)(std::string_view name);
  // The names of the bins of their own at a drive's root (".Trash-<digits>", the
  // "recycleBin" kind of every user); null when "recycleBin" is a shared bin (Windows).
  bool (*isOwnBinName)(std::string_view name);
  // The folders of one bin whose contents go ("files", "info", "expunged"); empty: everything
  // in the bin.
  std::vector<const char*> binParts;
};
const TrashSweepRules& TrashRules();

// The full, long form of `path`: absolute, "." and ".." folded, the part that exists in the
// form the file system stores (links resolved on Linux; short 8.3 names and letter case
// replaced on Windows), the rest appended unchanged; a trailing separator is kept. Empty in,
// empty out. Never fails.
std::string LongPathForm(const std::string& path);
