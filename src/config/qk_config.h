// Every user setting, with its factory defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/string_list.h"

// How found entries are deleted. dmMoveToRecycleBin: Linux the Trash, Windows the recycle bin.
enum TQKDeleteMode : uint8_t { dmRemove = 0, dmMoveToRecycleBin = 1, dmShred = 2 };

// A flag byte: 0 is off, any other value is on (a configuration file may store any value).
using TQKFlag = uint8_t;

// One drive of the machine. `Letter` holds the drive's root: Linux its mount point ("/",
// "/home", "/media/usb"); Windows the letter with ":\" ("C:\").
struct TQKDriveEntry {
  TQKFlag Ticked = 0;
  std::string Letter;
};

// The drives of the machine, in ascending order of the root, built once. Afterwards only
// `Ticked` changes, so references to the entries stay valid.
struct TQKRecordDrives {
  std::vector<TQKDriveEntry> Entries;
  // The roots the configuration file ticks that are no drive of the machine now (unplugged,
  // or a root that cannot be reached): a run could not search them.
  std::vector<std::string> Missing;
};

// Whether at least one of `drives` is ticked (a run needs one).
bool AnyTicked(const TQKRecordDrives& drives);

struct TQKExceptions {
  TStringList FileMasks;
  TStringList DirectoryMasks;
};

struct TQKDeleteFiles {
  TQKDeleteMode Mode = dmRemove;
  TQKFlag ConformationDialog = 1;
};

struct TQKBrowserOptions {
  TQKFlag Cookies = 1;
  TQKFlag Cache = 1;
  TQKFlag History = 1;
};

struct TQKBrowserFlags {
  TQKFlag InternetExplorer = 0;
  TQKFlag Firefox = 0;
  TQKFlag Opera = 0;
  TQKFlag Safari = 0;
  TQKFlag Chrome = 0;
  TQKBrowserOptions Options;
};

struct TQKAdditionalOptions {
  TQKFlag FileSearchMasks = 1;
  TQKFlag TemporaryDirectory = 1;
  TQKFlag RecentDocuments = 1;
  TQKFlag RecycleBin = 1;
  TQKFlag OldUpdateFiles = 1;
  TQKFlag SystemLog = 1;
  // Hours: entries of the temporary folders touched more recently stay (the newest of their
  // access, modification and status change; a folder stays when anything below it does); 0
  // takes them whatever their age.
  uint32_t TemporaryMinimumAge = 24;
  // The desktop's own junk: archived and corrupt journal files, thumbnails, crash reports
  // and the applications' caches (the last three only past TemporaryMinimumAge).
  TQKFlag JournalArchives = 1;
  TQKFlag Thumbnails = 1;
  TQKFlag CrashReports = 1;
  TQKFlag ApplicationCaches = 0;
  // Masks of the entries of the cache folder that the application-cache sweep leaves whole:
  // caches that are expensive to rebuild or hold state.
  TStringList ApplicationCacheKeepList;
};

struct TQKRecordConfig {
  TStringList FileSearchMasks;
  TQKExceptions Exceptions;
  TQKDeleteFiles DeleteFiles;
  TQKBrowserFlags Browsers;
  TQKAdditionalOptions AdditionalOptions;
  TQKRecordDrives Drives;
  std::string Language;
};

// Which browsers detection found, taken once when the configuration is created.
struct TQKInstalledBrowsers {
  bool InternetExplorer = false;
  bool Firefox = false;
  bool Opera = false;
  bool Safari = false;
  bool Chrome = false;
};

// The configuration of the process. Created on the window thread; the worker threads read
// `Settings` without locks while a run is in progress (nothing writes it then).
class TQKConfig {
 public:
  // Stores the file name and fills Settings and Defaults with the factory defaults. Does not
  // read the file: call Load next.
  explicit TQKConfig(std::string fileName);

  std::string FileName;
  TQKRecordConfig Settings;
  TQKRecordConfig Defaults;
  TQKInstalledBrowsers InstalledBrowsers;
  // For one run, never saved: when set, the file-mask sweep walks these folders (full paths)
  // instead of the ticked drives.
  std::vector<std::string> SearchFolders;

  // Detects the browsers, then fills Defaults and Settings with the factory defaults.
  void ResetToDefaults();
  // Fills every field of `record` with the factory defaults.
  void GetDefaults(TQKRecordConfig& record) const;

  // Reads the configuration file over Settings. Never throws: a missing or damaged file keeps
  // what was read before the damage.
  void Load();
  // Writes Settings to the configuration file. Never throws; a failed save keeps the old file.
  void Save() const;
};

// The default configuration file. On Linux $XDG_CONFIG_HOME/sweepline/system.dat (~/.config
// when the variable is not set); "" when the user has no such folder. On Windows system.dat
// beside the executable, or %APPDATA%\Sweepline\system.dat when the user may not write there.
std::string DefaultConfigFileName();
