// `sweepline-cli locations`: every location the sweeps of this run use, one line each: name,
// path, and "exists" or "missing". Locations this system does not have (the folders of
// Internet Explorer and Safari) are left out. Browsers have one line per profile found, and
// the Chromium family one more for each profile's cache folder. The variables of the
// environment that the run ignores are named on standard error first.
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/text_field.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/system_locations.h"
#include "system/browser_profiles.h"
#include "system/desktop_junk.h"
#include "system/environment_warnings.h"
#include "system/qk_paths.h"

namespace {

struct Location {
  std::string name;
  std::string path;
};

void AddFirefoxProfiles(std::vector<Location>& locations) {
  const std::string roaming = TQKPaths::FirefoxRoamingDir();
  for (const FirefoxProfileEntry& entry : FirefoxProfileEntries(JoinPath(roaming, "profiles.ini")))
    locations.push_back({"firefox-profile", entry.relative ? JoinPath(roaming, entry.path)
                                                           : entry.path});
}

// "<install>-profile" and "<install>-cache" for each profile of each install found.
void AddChromiumProfiles(BrowserSetting setting, std::vector<Location>& locations) {
  for (const ChromiumInstall& install : ChromiumInstalls(setting)) {
    for (const ChromiumProfile& profile : ChromiumProfilesOf(install)) {
      locations.push_back({std::string(install.id) + "-profile", profile.folder});
      locations.push_back({std::string(install.id) + "-cache", profile.cache});
    }
  }
}

// The trash folders of the drive `root` that the trash sweep looks at: the system's named
// ones, and every bin of its own at the root (".Trash-<uid>" of every user on Linux).
void AddTrashFoldersOf(const std::string& root, std::vector<Location>& locations) {
  const TrashFolderNames names = TrashNames();
  for (const std::string& name : {names.recycled, names.recycler, names.recycleBin})
    if (!name.empty()) locations.push_back({"trash", JoinPath(root, name)});
  const auto isOwnBinName = TrashRules().isOwnBinName;
  auto reader = isOwnBinName ? FileSystem::Default().OpenDirectory(root) : nullptr;
  std::string_view name;
  EntryType type;
  while (reader && reader->Next(name, type))
    if (type == EntryType::Directory && isOwnBinName(name) && name != names.recycleBin)
      locations.push_back({"trash", JoinPath(root, std::string(name))});
}

// The trash folders of the ticked fixed drives, then the home trash.
void AddTrashFolders(const TQKConfig& config, std::vector<Location>& locations) {
  for (const TQKDriveEntry& drive : config.Settings.Drives.Entries)
    if (drive.Ticked && TQKPaths::IsFixedDrive(drive.Letter))
      AddTrashFoldersOf(drive.Letter, locations);
  locations.push_back({"home-trash", TQKPaths::HomeTrashDir()});
}

// The journal folders, the thumbnail cache, the crash folders and the applications' cache
// folder, each where this system has it.
void AddDesktopJunk(std::vector<Location>& locations) {
  const DesktopJunkPlaces places = DesktopJunkPlacesNow();
  for (const std::string& folder : places.journals) locations.push_back({"journal", folder});
  locations.push_back({"thumbnails", places.thumbnails});
  for (const std::string& folder : places.crashReports)
    locations.push_back({"crash-reports", folder});
  locations.push_back({"application-caches", places.applicationCaches});
}

// In the order the sweeps run: browsers, then the system locations, then the desktop's junk.
std::vector<Location> SweptLocations(const TQKConfig& config) {
  std::vector<Location> locations = {
      {"firefox-profiles", TQKPaths::FirefoxRoamingDir()},
      {"firefox-cache", TQKPaths::FirefoxLocalDir()},
  };
  AddFirefoxProfiles(locations);
  locations.push_back({"opera-classic", TQKPaths::OperaRoamingDir()});
  AddChromiumProfiles(BrowserSetting::Opera, locations);
  AddChromiumProfiles(BrowserSetting::Chrome, locations);
  const Location systemLocations[] = {
      {"temp", TQKPaths::TempDir()},
      {"system-temp", TQKPaths::WindowsTempDir()},
  };
  locations.insert(locations.end(), std::begin(systemLocations), std::end(systemLocations));
  const char* recentList = SystemLayout().recentList;
  locations.push_back({recentList ? "recent-list" : "recent",
                       recentList ? JoinPath(TQKPaths::RecentDir(), recentList)
                                  : TQKPaths::RecentDir()});
  AddTrashFolders(config, locations);
  locations.push_back({"update-downloads", TQKPaths::UpdateDownloadDir()});
  locations.push_back({"system-log", TQKPaths::SystemLogDir()});
  AddDesktopJunk(locations);
  return locations;
}

int RunLocations(const CliOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) throw CliUsageError{"locations takes no arguments"};
  const std::unique_ptr<TQKConfig> config = LoadRunConfig(options);
  for (const std::string& warning : EnvironmentWarnings())
    std::fprintf(stderr, "Warning: %s\n", warning.c_str());
  for (const Location& location : SweptLocations(*config)) {
    if (location.path.empty()) continue;
    const bool exists = SystemInfo::Default().KindOf(location.path, false) != PathKind::Missing;
    std::printf("%s\t%s\t%s\n", location.name.c_str(), EscapeField(location.path).c_str(),
                exists ? "exists" : "missing");
  }
  return kExitOk;
}

}  // namespace

SWEEPLINE_CLI_COMMAND(locations, 20, "locations", "locations",
                      "every location the sweeps use, and whether it exists", RunLocations);
