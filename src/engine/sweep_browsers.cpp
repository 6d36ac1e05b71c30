// The browser data sweeps: cookies (with the sites' own storage), cache and history of each
// detected browser whose flag is on, each kind only when its flag is on. A profile whose
// browser is running is left alone as a whole and the browser is noted in the list. Names
// are case-sensitive, as the file system is.
#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "system/browser_profiles.h"
#include "system/qk_paths.h"

const TQKThreadFind::BrowserLayout TQKThreadFind::kFirefoxLayout = {
    // Site data of web origins only: "moz-extension+++" folders hold the extensions' own.
    // The list of service workers goes with them.
    {{"cookies.txt", "serviceworker.txt"},
     {"cookies.sqlite", "webappsstore.sqlite"},
     {},
     {{"storage/default", {"http+++", "https+++"}}}},
    // An absolute profile keeps its cache inside; a relative one in its own cache folder.
    {{}, {}, {"Cache", "OfflineCache", "cache2", "startupCache"}, {}},
    // The bookmarks live in places.sqlite too, their icons in favicons.sqlite, the extensions'
    // origins in the storage's list of origins, and the permissions the user decided beside
    // those the browser gave by itself: those are cleaned inside. The sites known to use https
    // and the bounce trackers met are visits too.
    {{"history.dat", "sessionstore.jsonlz4", "sessionstore.js", "SiteSecurityServiceState.txt",
      "SiteSecurityServiceState.bin"},
     {"formhistory.sqlite", "bounce-tracking-protection.sqlite"},
     {"sessionstore-backups"},
     {},
     {"places.sqlite", "favicons.sqlite", "storage.sqlite", "permissions.sqlite"}}};

// Opera up to version 12, which keeps everything in ~/.opera.
const TQKThreadFind::BrowserLayout TQKThreadFind::kOperaLayout = {
    {{"cookies4.dat"}, {}, {}, {}},
    {{}, {}, {"cache4", "cache"}, {}},
    {{"global.dat", "global_history.dat"}, {}, {}, {}}};

// A profile folder of a Chromium-family browser. Extension storage ("Local Extension
// Settings", "Extension State", the extensions' IndexedDB folders) is never taken; the
// bookmarks are a file of their own, and the stores that hold the bookmarks' icons, the saved
// addresses and payment data, or the user's settings beside traces of visits are cleaned
// inside.
const TQKThreadFind::BrowserLayout TQKThreadFind::kChromiumLayout = {
    // The origin-private file systems (with their list of origins) are the sites' own data,
    // the quota database lists the origins that keep data.
    {{},
     {"Cookies", "Network/Cookies", "WebStorage/QuotaManager"},
     {"Local Storage", "Session Storage", "Service Worker/Database", "Service Worker/ScriptCache",
      "File System"},
     {{"IndexedDB", {"http_", "https_"}}}},
    // The disk cache lies in the profile where no cache folder of its own is kept (Windows).
    {{}, {}, {"Cache", "GPUCache", "Code Cache", "Service Worker/CacheStorage"}, {}},
    // What the network learnt of the servers visited (with the hosts known to use https, kept
    // by hashed name), the bounce trackers met, what the sites were seen doing in the
    // background and the downloads' records (which a restart would put back into History) are
    // visits too.
    {{"Current Session", "Current Tabs", "Last Session", "Last Tabs", "Network Persistent State",
      "Network/Network Persistent State", "TransportSecurity", "Network/TransportSecurity"},
     {"History", "Visited Links", "Top Sites", "Shortcuts", "Network Action Predictor", "DIPS"},
     // Newer versions keep the session restore data encrypted in a folder of its own.
     {"Sessions", "Sessions_Encrypted", "shared_proto_db", "Site Characteristics Database"},
     {},
     {"Favicons", "Web Data", "Preferences"}}};

// The user-data folder of a Chromium-family browser, beside its profiles: the pages visited in
// every profile as the segmentation platform keeps them.
const TQKThreadFind::BrowserLayout TQKThreadFind::kChromiumInstallLayout = {
    {}, {}, {{}, {"segmentation_platform/ukm_db"}, {}, {}}};

const TQKThreadFind::BrowserLayout TQKThreadFind::kSafariLayout = {
    {{"Cookies/Cookies.plist"}, {}, {}, {}},
    {{"Cache.db"}, {}, {}, {}},
    {{"History.plist"}, {}, {}, {}}};

namespace {

// Whether `cache` may be walked whole as the cache folder of the profile at `profile`: it is
// neither the profile nor holds it nor lies in it, as it would when the cache folders are set
// to be the data folders (XDG_CACHE_HOME the same as XDG_CONFIG_HOME) or the system keeps the
// caches inside the profile. The profile's own cache folders are taken by name instead.
bool IsSeparateCacheFolder(const std::string& cache, const std::string& profile) {
  return !cache.empty() && !profile.empty() && !PathIsAtOrBelow(cache, profile) &&
         !PathIsAtOrBelow(profile, cache);
}

}  // namespace

bool TQKThreadFind::BrowserWanted(TQKFlag flag, bool installed) const {
  return !Terminated() && installed && flag;
}

void TQKThreadFind::SweepInternetExplorer() {
  if (!BrowserWanted(Settings().Browsers.InternetExplorer,
                     config_.InstalledBrowsers.InternetExplorer))
    return;
  const TQKBrowserOptions& kinds = Settings().Browsers.Options;
  const struct {
    TQKFlag wanted;
    std::string folder;
    uint8_t group;
  } steps[] = {{kinds.Cookies, TQKPaths::IECookiesDir(), grIECookies},
               {kinds.Cache, TQKPaths::IECacheDir(), grIECache},
               {kinds.History, TQKPaths::IEHistoryDir(), grIEHistory}};
  for (const auto& step : steps) {
    if (Terminated() || !step.wanted) continue;
    const std::string folder = Location(step.folder);
    if (IsPathAllowed(folder, true)) CollectTree(folder, step.group);
  }
}

void TQKThreadFind::SweepFirefox() {
  if (!BrowserWanted(Settings().Browsers.Firefox, config_.InstalledBrowsers.Firefox)) return;
  const std::string roaming = Location(TQKPaths::FirefoxRoamingDir());
  const std::string local = Location(TQKPaths::FirefoxLocalDir());
  for (const FirefoxProfileEntry& entry : FirefoxProfileEntries(JoinPath(roaming, "profiles.ini")))
    SweepFirefoxProfile(roaming, local, entry.path, entry.relative);
}

void TQKThreadFind::SweepFirefoxProfile(const std::string& roaming, const std::string& local,
                                        const std::string& path, bool relative) {
  // An absolute profile must name an absolute folder; anything else is not judged at all.
  const std::string profile =
      relative ? Location(JoinPath(roaming, path)) : IsAbsolutePath(path) ? Location(path) : "";
  if (!profile.empty() && FirefoxProfileInUse(profile)) {
    list_.NoteRunningBrowser("Firefox");
    return;
  }
  const std::string cacheFolder = relative ? Location(JoinPath(local, path)) : "";
  // Without a cache folder of its own (an absolute profile, or one whose cache folder would be
  // the profile itself) the profile keeps its caches inside.
  const bool ownCacheFolder = IsSeparateCacheFolder(cacheFolder, profile);
  if (IsPathAllowed(profile, true)) {
    CollectBrowserCookies(profile, kFirefoxLayout, grFirefoxCookies);
    if (!ownCacheFolder) CollectBrowserCache(profile, kFirefoxLayout, grFirefoxCache);
    CollectBrowserHistory(profile, kFirefoxLayout, grFirefoxHistory);
  }
  if (ownCacheFolder && IsPathAllowed(cacheFolder, true))
    CollectCacheFolder(cacheFolder, grFirefoxCache);
}

void TQKThreadFind::SweepOpera() {
  if (!BrowserWanted(Settings().Browsers.Opera, config_.InstalledBrowsers.Opera)) return;
  SweepOperaPair(TQKPaths::OperaRoamingDir(), TQKPaths::OperaLocalDir(), kOperaLayout);
  SweepChromiumFamily(BrowserSetting::Opera, grOperaCookies, grOperaCache, grOperaHistory);
}

void TQKThreadFind::SweepOperaPair(const std::string& roaming, const std::string& local,
                                   const BrowserLayout& layout) {
  const std::string roamingDir = Location(roaming);
  const std::string localDir = Location(local);
  if (IsPathAllowed(roamingDir, true)) {
    CollectBrowserCookies(roamingDir, layout, grOperaCookies);
    CollectBrowserHistory(roamingDir, layout, grOperaHistory);
  }
  if (IsPathAllowed(localDir, true)) CollectBrowserCache(localDir, layout, grOperaCache);
}

void TQKThreadFind::SweepSafari() {
  if (!BrowserWanted(Settings().Browsers.Safari, config_.InstalledBrowsers.Safari)) return;
  const std::string roaming = Location(TQKPaths::SafariRoamingDir());
  const std::string local = Location(TQKPaths::SafariLocalDir());
  if (IsPathAllowed(roaming, true)) {
    CollectBrowserCookies(roaming, kSafariLayout, grSafariCookies);
    CollectBrowserHistory(roaming, kSafariLayout, grSafariHistory);
  }
  if (IsPathAllowed(local, true)) CollectBrowserCache(local, kSafariLayout, grSafariCache);
}

void TQKThreadFind::SweepChrome() {
  if (!BrowserWanted(Settings().Browsers.Chrome, config_.InstalledBrowsers.Chrome)) return;
  SweepChromiumFamily(BrowserSetting::Chrome, grChromeCookies, grChromeCache, grChromeHistory);
}

void TQKThreadFind::SweepChromiumFamily(BrowserSetting setting, uint8_t cookies,
                                        uint8_t cache, uint8_t history) {
  for (const ChromiumInstall& install : ChromiumInstalls(setting)) {
    if (Terminated()) return;
    const std::string userData = Location(install.userData);
    if (SystemInfo::Default().KindOf(userData, false) != PathKind::Directory) continue;
    if (ChromiumProfileInUse(userData)) {
      list_.NoteRunningBrowser(install.browser);
      continue;
    }
    for (const ChromiumProfile& found : ChromiumProfilesOf(install)) {
      const std::string profile = Location(found.folder);
      const std::string cacheFolder = Location(found.cache);
      if (IsPathAllowed(profile, true)) CollectBrowserCookies(profile, kChromiumLayout, cookies);
      if (IsSeparateCacheFolder(cacheFolder, profile) && IsPathAllowed(cacheFolder, true))
        CollectCacheFolder(cacheFolder, cache);
      if (IsPathAllowed(profile, true)) {
        CollectBrowserCache(profile, kChromiumLayout, cache);
        CollectBrowserHistory(profile, kChromiumLayout, history);
      }
    }
    if (IsPathAllowed(userData, true))
      CollectBrowserHistory(userData, kChromiumInstallLayout, history);
  }
}

void TQKThreadFind::CollectBrowserCookies(const std::string& dir, const BrowserLayout& layout,
                                          uint8_t group) {
  if (Settings().Browsers.Options.Cookies) CollectNames(dir, layout.cookies, group);
}

void TQKThreadFind::CollectBrowserCache(const std::string& dir, const BrowserLayout& layout,
                                        uint8_t group) {
  if (Settings().Browsers.Options.Cache) CollectNames(dir, layout.cache, group);
}

void TQKThreadFind::CollectBrowserHistory(const std::string& dir, const BrowserLayout& layout,
                                          uint8_t group) {
  if (Settings().Browsers.Options.History) CollectNames(dir, layout.history, group);
}

void TQKThreadFind::CollectCacheFolder(const std::string& dir, uint8_t group) {
  if (!Terminated() && Settings().Browsers.Options.Cache) CollectTree(dir, group);
}

void TQKThreadFind::CollectNames(const std::string& dir, const DataNames& names, uint8_t group) {
  if (Terminated()) return;
  for (const char* name : names.files) list_.AddIfExists(JoinPath(dir, name), group, fileSystem_);
  for (const char* name : names.databases)
    list_.AddDatabaseIfExists(JoinPath(dir, name), group, fileSystem_);
  for (const char* name : names.inPlace)
    list_.AddCleanInPlaceIfExists(JoinPath(dir, name), group, fileSystem_);
  for (const char* name : names.folders) {
    // Each folder name below `dir` is asked about on its own before the folder is walked.
    if (IsPathAllowed(std::string(1, kPathSeparator) + name, false)) CollectTree(JoinPath(dir, name), group);
  }
  for (const OriginFolder& origins : names.origins) CollectOrigins(dir, origins, group);
}

void TQKThreadFind::CollectOrigins(const std::string& dir, const OriginFolder& origins,
                                   uint8_t group) {
  const std::string folder = JoinPath(dir, origins.folder);
  if (!IsPathAllowed(std::string(1, kPathSeparator) + origins.folder, false)) return;
  const std::unique_ptr<DirectoryReader> reader = fileSystem_.OpenDirectory(folder);
  if (!reader) return;
  std::vector<std::string> sites;
  std::string_view name;
  EntryType type;
  while (reader->Next(name, type)) {
    for (const char* prefix : origins.prefixes)
      if (type == EntryType::Directory && name.rfind(prefix, 0) == 0) sites.emplace_back(name);
  }
  for (const std::string& site : sites) {
    std::unique_ptr<DirectoryReader> child;
    EntryInfo info;
    // Only a real folder of the same drive, and not one whose name is an exception.
    if (Terminated() || !IsPathAllowed(std::string(1, kPathSeparator) + site, false) ||
        reader->OpenChild(site.c_str(), child, info) != OpenResult::Opened)
      continue;
    const std::string path = JoinPath(folder, site);
    if (list_.Add(path, 0, kKindDirectory, group, info, reader->Info())) CollectTree(path, group);
  }
}
