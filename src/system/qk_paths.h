// Where things lie on the machine: the per-user folders, the browsers' data folders, the
// system folders the cleaner sweeps, the trash folders of a drive, and the kind and readiness
// of drives. Every answer is asked of the machine afresh; nothing is cached.
//
// Each comment names the Linux answer first, then the Windows one after ";".
// A folder result has no trailing "/", except TempDir, which has one. A location the machine
// does not have is the empty string; a composed location then has no drive and the search
// refuses it.
#pragma once

#include <string>
#include <vector>

#include "platform/system_info.h"

class TQKPaths {
 public:
  // The absolute path, "." and ".." folded, the existing part in its stored form and the rest
  // appended unchanged; a trailing separator is kept. Empty in, empty out. Never fails.
  // Linux (no short names there): the existing part's real path; Windows: 8.3 names and case.
  static std::string LongPathName(const std::string& path);

  // The base folders below are LongPathName forms of what the system gives
  // (platform/system_locations.h names them on each system).
  static std::string HomeDir();           // $HOME, else the account's home folder
  static std::string AppDataDir();        // $XDG_CONFIG_HOME (~/.config); CSIDL_APPDATA
  static std::string LocalAppDataDir();   // $XDG_CACHE_HOME (~/.cache); CSIDL_LOCAL_APPDATA
  static std::string IECookiesDir();      // none on Linux; CSIDL_COOKIES
  static std::string IECacheDir();        // none on Linux; CSIDL_INTERNET_CACHE
  static std::string IEHistoryDir();      // none on Linux; CSIDL_HISTORY
  // The profile folder and the cache folder of the first known Firefox layout whose profile
  // folder holds "profiles.ini" (~/.mozilla/firefox, $XDG_CONFIG_HOME/mozilla/firefox, the
  // snap's, the flatpak's; on Windows <AppData>\Mozilla\Firefox and
  // <LocalAppData>\Mozilla\Firefox); the first layout when none does.
  static std::string FirefoxRoamingDir();
  static std::string FirefoxLocalDir();
  // Opera up to version 12; the Chromium family's folders are in platform/browser_folders.h.
  static std::string OperaRoamingDir();         // ~/.opera; <AppData>\Opera\Opera
  static std::string OperaLocalDir();           // ~/.opera; <LocalAppData>\Opera\Opera
  static std::string SafariRoamingDir();        // none on Linux
  static std::string SafariLocalDir();          // none on Linux
  // Linux: "/var", the folder of the system's own data; Windows: the Windows folder.
  static std::string WindowsDir();
  static std::string WindowsTempDir();      // "/var/tmp"; <Windows>\Temp
  // The temporary folder the environment names ($TMPDIR; GetTempPathW) when it is a folder and
  // neither a drive's root, the home folder nor one of its ancestors; else "/tmp" on Linux and
  // "" on Windows. Ends in the separator.
  static std::string TempDir();
  static std::string RecentDir();           // $XDG_DATA_HOME (~/.local/share); CSIDL_RECENT
  static std::string UpdateDownloadDir();   // "/var/cache/apt/archives";
                                            // <Windows>\SoftwareDistribution\Download
  static std::string SystemLogDir();        // "/var/log"; <Windows>\system32\WBEM\Logs
  static std::string HomeTrashDir();        // $XDG_DATA_HOME/Trash; none on Windows

  // Trash folders of the drive at `root`; "" when `root` is "" or the system has no such kind.
  static std::string RecycledDir(const std::string& root);    // none on Linux; root\Recycled
  static std::string RecyclerDir(const std::string& root);    // root/.Trash; root\Recycler
  static std::string RecycleBinDir(const std::string& root);  // root/.Trash-<uid>;
                                                              // root\$Recycle.Bin

  // The drives of the machine in ascending order of the root.
  static std::vector<DriveRecord> ListDrives();
  // The root of the listed drive holding `path` (its longest component-wise prefix), or ""
  // when no listed drive holds it. `path` is taken as written: pass it through LongPathName
  // first to judge it by where it really lies.
  static std::string DriveOf(const std::string& path);
  // Linux: a drive neither removable nor remote; Windows: DRIVE_FIXED.
  static bool IsFixedDrive(const std::string& root);
  static bool IsListedDrive(const std::string& root);
  // The drive answers a size query with a non-zero size. Never blocks for more than about two
  // seconds, even on a dead network mount.
  static bool IsDriveReady(const std::string& root);
};
