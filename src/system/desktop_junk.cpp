/*
 * Gathers the folders of the desktop's own junk on this machine into a DesktopJunkPlaces.
 * DesktopJunk() gives names that are joined to the local application-data and Windows folders, and
 * then the crash-report folders of Firefox and the Chromium family are appended. When the layout
 * sweeps application caches, it also lists the names inside the local folder that other sweeps
 * already take, so the caller can leave them out. Each call asks TQKPaths afresh, and a base
 * folder that comes back empty adds no place built on it.
 */
#include "system/desktop_junk.h"

#include "platform/browser_folders.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "system/browser_profiles.h"
#include "system/qk_paths.h"

namespace {

// Firefox's crash reports waiting to be sent, and the dumps in each profile.
void AddFirefoxCrashReports(std::vector<std::string>& folders) {
  const std::string roaming = TQKPaths::FirefoxRoamingDir();
  if (roaming.empty()) return;
  folders.push_back(JoinPath(JoinPath(roaming, "Crash Reports"), "pending"));
  // A profile's minidumps lie in its own folder, and profiles.ini gives that folder's path
  // relative to the roaming folder when the entry is marked relative.
  for (const FirefoxProfileEntry& entry : FirefoxProfileEntries(JoinPath(roaming, "profiles.ini")))
    folders.push_back(JoinPath(entry.relative ? JoinPath(roaming, entry.path) : entry.path,
                               "minidumps"));
}

// The crash reports of every install of the Chromium family that has a profile.
void AddChromiumCrashReports(std::vector<std::string>& folders) {
  // Only installs with a known user-data folder and at least one profile add a folder, so an
  // install without a profile adds none.
  for (BrowserSetting setting : {BrowserSetting::Chrome, BrowserSetting::Opera})
    for (const ChromiumInstall& install : ChromiumInstalls(setting))
      if (!install.userData.empty() && !ChromiumProfilesOf(install).empty())
        folders.push_back(JoinPath(install.userData, "Crash Reports"));
}

// The name in `folder` of the entry that holds `path`, or "" when `path` is not below it.
std::string FirstNameBelow(const std::string& folder, const std::string& path) {
  // The separator is appended so that a sibling such as "/l2" does not count as below "/l". For
  // example, with folder "/l", the path "/l/a/b" gives "a", and the path "/l" itself gives "".
  const std::string prefix = folder + kPathSeparator;
  if (folder.empty() || path.compare(0, prefix.size(), prefix) != 0) return std::string();
  // When no separator follows, find gives npos and substr takes the rest, so "/l/a" also gives
  // "a".
  return path.substr(prefix.size(), path.find(kPathSeparator, prefix.size()) - prefix.size());
}

// The first names below `caches` of the thumbnail cache, Firefox's and Opera's local folders, and
// each Chromium install's user-data and cache folders. Paths outside `caches` give no name, and
// duplicates are kept.
std::vector<std::string> CachesSweptElsewhere(const std::string& caches,
                                              const std::string& thumbnails) {
  std::vector<std::string> paths = {thumbnails, TQKPaths::FirefoxLocalDir(),
                                    TQKPaths::OperaLocalDir()};
  for (BrowserSetting setting : {BrowserSetting::Chrome, BrowserSetting::Opera})
    for (const ChromiumInstall& install : ChromiumInstalls(setting))
      for (const std::string* path : {&install.userData, &install.cache}) paths.push_back(*path);
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    std::string name = FirstNameBelow(caches, path);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

DesktopJunkPlaces DesktopJunkPlacesNow() {
  const DesktopJunkLayout& layout = DesktopJunk();
  const std::string local = TQKPaths::LocalAppDataDir();
  DesktopJunkPlaces places;
  for (const char* folder : layout.journalFolders) places.journals.push_back(folder);
  // Stays "" when the local folder is unknown, rather than becoming a bare relative name.
  places.thumbnails = local.empty() ? local : JoinPath(local, layout.thumbnails);
  places.thumbnailPatterns = layout.thumbnailPatterns;
  const std::string windows = TQKPaths::WindowsDir();
  // When the Windows folder is unknown, no system crash folder is added.
  for (const char* folder : layout.systemCrashFolders)
    if (!windows.empty()) places.crashReports.push_back(JoinPath(windows, folder));
  for (const char* folder : layout.userCrashFolders)
    if (!local.empty()) places.crashReports.push_back(JoinPath(local, folder));
  AddFirefoxCrashReports(places.crashReports);
  AddChromiumCrashReports(places.crashReports);
  // Without application caches both fields stay empty, so nothing in the local folder is swept as
  // a cache.
  if (layout.applicationCaches) {
    places.applicationCaches = local;
    places.cachesSweptElsewhere = CachesSweptElsewhere(local, places.thumbnails);
  }
  return places;
}
