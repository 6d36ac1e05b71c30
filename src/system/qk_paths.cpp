// The locations of TQKPaths. The drive tests are in qk_paths_drives.cpp.
#include "system/qk_paths.h"

#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/system_locations.h"

namespace {

const SystemInfo& System() { return SystemInfo::Default(); }

// A base folder as a result: its long form without a trailing separator.
std::string Folder(const std::string& path) {
  // Each folder getter passes through here, so results are long names without a trailing
  // separator; only TempDir's environment case appends one back.
  return WithoutTrailingSeparator(TQKPaths::LongPathName(path));
}

struct FolderPair {
  std::string roaming;
  std::string local;
};

// Returns the first layout whose roaming folder holds a profiles.ini file, checked in order: the
// classic home places, the AppData pair, snap, then flatpak, whose cache lies under "cache"
// without a dot. With no match, the classic home layout is returned whether or not it exists.
FolderPair FirefoxFolders() {
  const std::string home = TQKPaths::HomeDir();
  const std::string snap = JoinPath(home, "snap/firefox/common");
  const std::string flatpak = JoinPath(home, ".var/app/org.mozilla.firefox");
  const FolderPair layouts[] = {
      {JoinPath(home, ".mozilla/firefox"), JoinPath(home, ".cache/mozilla/firefox")},
      {JoinPath(TQKPaths::AppDataDir(), "mozilla/firefox"),
       JoinPath(TQKPaths::LocalAppDataDir(), "mozilla/firefox")},
      {JoinPath(snap, ".mozilla/firefox"), JoinPath(snap, ".cache/mozilla/firefox")},
      {JoinPath(flatpak, ".mozilla/firefox"), JoinPath(flatpak, "cache/mozilla/firefox")},
  };
  for (const FolderPair& layout : layouts)
    if (System().KindOf(JoinPath(layout.roaming, "profiles.ini"), true) == PathKind::File)
      return layout;
  return layouts[0];
}

// A temporary folder the environment names is used only when emptying it cannot hurt: never a
// drive's root, the home folder or a folder that holds it.
bool IsUsableTempDir(const std::string& dir) {
  // A relative path, or one no longer than its root such as "/", is refused.
  if (!IsAbsolutePath(dir) || dir.size() <= PathRootLength(dir)) return false;
  // It must be an existing folder and none of the listed drives.
  if (System().KindOf(dir, true) != PathKind::Directory || TQKPaths::IsListedDrive(dir))
    return false;
  const std::string home = TQKPaths::HomeDir();
  // Refuses the home folder and each folder that holds it; with no known home, only the tests
  // above apply.
  return home.empty() || !PathIsAtOrBelow(home, dir);
}

// The trash folder `name` at the drive `root`; "" for a kind the system does not have.
std::string TrashDir(const std::string& root, const std::string& name) {
  // An empty name gives "" rather than a path joined with an empty name.
  return name.empty() ? std::string() : JoinPath(root, name);
}

}  // namespace

std::string TQKPaths::LongPathName(const std::string& path) { return LongPathForm(path); }

std::string TQKPaths::HomeDir() { return Folder(SystemFolderPath(SystemFolder::Home)); }
std::string TQKPaths::AppDataDir() { return Folder(SystemFolderPath(SystemFolder::AppData)); }
std::string TQKPaths::LocalAppDataDir() {
  return Folder(SystemFolderPath(SystemFolder::LocalAppData));
}
std::string TQKPaths::RecentDir() { return Folder(SystemFolderPath(SystemFolder::Recent)); }
std::string TQKPaths::HomeTrashDir() {
  const TrashFolderNames names = TrashNames();
  // No base folder means no home trash; the name is joined after the base has been brought to its
  // long form.
  return names.homeTrashBase.empty() ? std::string()
                                     : JoinPath(Folder(names.homeTrashBase), names.homeTrashName);
}

std::string TQKPaths::IECookiesDir() { return Folder(SystemFolderPath(SystemFolder::Cookies)); }
std::string TQKPaths::IECacheDir() {
  return Folder(SystemFolderPath(SystemFolder::InternetCache));
}
std::string TQKPaths::IEHistoryDir() { return Folder(SystemFolderPath(SystemFolder::History)); }
// Safari's folders are never known, so every place built on them is empty.
std::string TQKPaths::SafariRoamingDir() { return std::string(); }
std::string TQKPaths::SafariLocalDir() { return std::string(); }

// Each call searches the layouts anew, so the roaming and local folders come from the same layout
// only while the files do not change between the two calls.
std::string TQKPaths::FirefoxRoamingDir() { return FirefoxFolders().roaming; }
std::string TQKPaths::FirefoxLocalDir() { return FirefoxFolders().local; }
// Opera's roaming and local folders are the same ".opera" folder in the home folder.
std::string TQKPaths::OperaRoamingDir() { return JoinPath(HomeDir(), ".opera"); }
std::string TQKPaths::OperaLocalDir() { return JoinPath(HomeDir(), ".opera"); }

std::string TQKPaths::WindowsDir() { return Folder(SystemFolderPath(SystemFolder::Windows)); }
// The temporary, update and log folders are SystemLayout's names joined to the Windows folder.
std::string TQKPaths::WindowsTempDir() {
  return JoinPath(WindowsDir(), SystemLayout().windowsTemp);
}
std::string TQKPaths::UpdateDownloadDir() {
  return JoinPath(WindowsDir(), SystemLayout().updateDownloads);
}
std::string TQKPaths::SystemLogDir() { return JoinPath(WindowsDir(), SystemLayout().systemLogs); }

// The environment's folder is used only when it passes IsUsableTempDir, and is then returned with
// a trailing separator. Otherwise the result is the system's fallback in long form, or "" when
// there is none.
std::string TQKPaths::TempDir() {
  const std::string fromEnvironment = UserTempFolder();
  if (!fromEnvironment.empty()) {
    const std::string dir = Folder(fromEnvironment);
    if (IsUsableTempDir(dir)) return dir + kPathSeparator;
  }
  const std::string fallback = FallbackTempFolder();
  return fallback.empty() ? std::string() : LongPathName(fallback);
}

// Each trash getter reads TrashNames afresh and joins the kind's name to `root`.
std::string TQKPaths::RecycledDir(const std::string& root) { return TrashDir(root, TrashNames().recycled); }
std::string TQKPaths::RecyclerDir(const std::string& root) { return TrashDir(root, TrashNames().recycler); }
std::string TQKPaths::RecycleBinDir(const std::string& root) {
  return TrashDir(root, TrashNames().recycleBin);
}
