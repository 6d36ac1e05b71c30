// The browser data sweeps: cookies, cache and history of each detected browser whose flag is
// on, each kind only when its flag is on. Names are case-sensitive, as the file system is.
#include "engine/qk_thread_find.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/whole_file.h"
#include "system/UtilFuncs.h"
#include "system/ini_text.h"
#include "system/qk_paths.h"

namespace {

// The lines of Firefox's list of profiles; none when it is missing or not a regular file (a
// FIFO there must not stall the search).
std::vector<std::string> ReadProfileList(const std::string& path) {
  // The file is read only after the kind check. A missing list, a folder or a special file gives
  // no lines, and then SweepFirefox finds no profiles.
  std::string text;
  if (SystemInfo::Default().KindOf(path, true) != PathKind::File ||
      ReadFileBytes(path, text).Failed())
    return {};
  return SplitLines(text);
}

std::string IniString(const std::vector<std::string>& lines, const std::string& section,
                      const std::string& key) {
  std::string value;
  // An absent key and a present empty value both give "", which SweepFirefox takes as the end of
  // the profiles.
  return FindIniValue(lines, section, key, value) ? value : std::string();
}

// The value as a decimal integer (an optional sign, then digits); `fallback` when it is
// absent or not such a number.
long IniInteger(const std::vector<std::string>& lines, const std::string& section,
                const std::string& key, long fallback) {
  const std::string text = IniString(lines, section, key);
  const size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  // At most nine digits are accepted, so the std::stol below cannot overflow a long. "", a bare
  // sign and ten-digit numbers return fallback.
  if (digits >= text.size() || text.size() - digits > 9) return fallback;
  for (size_t i = digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return fallback;
  return std::stol(text);
}

}  // namespace

// Firefox cookie and history file names looked up in a profile, with no history pattern, and cache
// folder names walked below a cache base.
const TQKThreadFind::BrowserLayout TQKThreadFind::kFirefoxLayout = {
    {"cookies.txt", "cookies.sqlite"},
    {"history.dat", "formhistory.sqlite", "places.sqlite"},
    nullptr,
    {},
    {"Cache", "OfflineCache", "cache2"}};

// Opera up to version 12, which keeps everything in ~/.opera.
const TQKThreadFind::BrowserLayout TQKThreadFind::kOperaLayout = {
    {"cookies4.dat"}, {"global.dat", "global_history.dat"}, nullptr, {}, {"cache4", "cache"}};

// Current Opera, with a Chromium profile.
const TQKThreadFind::BrowserLayout TQKThreadFind::kOperaChromiumLayout = {
    {"Cookies", "Network/Cookies"}, {}, "History*", {}, {"Cache"}};

// Safari's cache is one file, Cache.db, rather than folders.
const TQKThreadFind::BrowserLayout TQKThreadFind::kSafariLayout = {
    {"Cookies/Cookies.plist"}, {"History.plist"}, nullptr, {"Cache.db"}, {}};

// Chrome's profile folder "Default" in its configuration folder.
const TQKThreadFind::BrowserLayout TQKThreadFind::kChromeLayout = {
    {"Cookies", "Network/Cookies"}, {}, "History*", {}, {}};

// Chrome's cache folder, below its own base folder.
const TQKThreadFind::BrowserLayout TQKThreadFind::kChromeCacheLayout = {
    {}, {}, nullptr, {}, {"Default/Cache"}};

bool TQKThreadFind::BrowserWanted(TQKFlag flag, bool installed) const {
  // Terminated is checked first, so a stopped search starts no further browser.
  return !Terminated() && installed && flag;
}

void TQKThreadFind::SweepInternetExplorer() {
  if (!BrowserWanted(Settings().Browsers.InternetExplorer,
                     config_.InstalledBrowsers.InternetExplorer))
    return;
  const TQKBrowserOptions& kinds = Settings().Browsers.Options;
  // One entry per kind: its option flag, its folder and the group its finds join.
  const struct {
    TQKFlag wanted;
    std::string folder;
    uint8_t group;
  } steps[] = {{kinds.Cookies, TQKPaths::IECookiesDir(), grIECookies},
               {kinds.Cache, TQKPaths::IECacheDir(), grIECache},
               {kinds.History, TQKPaths::IEHistoryDir(), grIEHistory}};
  for (const auto& step : steps) {
    // A kind whose option is off is skipped, and so is every kind once the thread is terminated.
    if (Terminated() || !step.wanted) continue;
    const std::string folder = Location(step.folder);
    // The resolved folder must pass the drive and directory-exception checks before it is walked.
    if (IsPathAllowed(folder, true)) CollectTree(folder, step.group);
  }
}

void TQKThreadFind::SweepFirefox() {
  if (!BrowserWanted(Settings().Browsers.Firefox, config_.InstalledBrowsers.Firefox)) return;
  const std::string roaming = Location(TQKPaths::FirefoxRoamingDir());
  const std::string local = Location(TQKPaths::FirefoxLocalDir());
  const std::vector<std::string> profiles = ReadProfileList(JoinPath(roaming, "profiles.ini"));
  // Profiles are numbered Profile0, Profile1 and so on. The first section with no Path ends the
  // loop, so a gap in the numbering hides every later profile.
  for (int n = 0;; ++n) {
    const std::string section = "Profile" + std::to_string(n);
    const std::string path = IniString(profiles, section, "Path");
    if (path.empty()) break;
    // A missing or malformed IsRelative counts as 1, meaning the path is relative to the roaming
    // folder.
    const bool relative = IniInteger(profiles, section, "IsRelative", 1) != 0;
    // An absolute profile must name an absolute folder; anything else is not judged at all.
    const std::string profile =
        relative ? Location(JoinPath(roaming, path)) : IsAbsolutePath(path) ? Location(path) : "";
    // An empty profile text fails IsPathAllowed, so an absolute entry naming a non-absolute folder
    // collects nothing.
    if (IsPathAllowed(profile, true)) {
      CollectBrowserCookies(profile, kFirefoxLayout, grFirefoxCookies);
      // An absolute profile's cache is searched in the profile folder itself. A relative one's
      // cache is searched at the same relative path below the local folder, handled below.
      if (!relative) CollectBrowserCache(profile, kFirefoxLayout, grFirefoxCache);
      CollectBrowserHistory(profile, kFirefoxLayout, grFirefoxHistory);
    }
    if (!relative) continue;
    const std::string cacheBase = Location(JoinPath(local, path));
    if (IsPathAllowed(cacheBase, true))
      CollectBrowserCache(cacheBase, kFirefoxLayout, grFirefoxCache);
  }
}

void TQKThreadFind::SweepOpera() {
  if (!BrowserWanted(Settings().Browsers.Opera, config_.InstalledBrowsers.Opera)) return;
  // Both the old ~/.opera layout and the Chromium profile are tried, each pair checked on its own.
  SweepOperaPair(TQKPaths::OperaRoamingDir(), TQKPaths::OperaLocalDir(), kOperaLayout);
  SweepOperaPair(TQKPaths::OperaRoamingProfileDir(), TQKPaths::OperaLocalProfileDir(),
                 kOperaChromiumLayout);
}

void TQKThreadFind::SweepOperaPair(const std::string& roaming, const std::string& local,
                                   const BrowserLayout& layout) {
  const std::string roamingDir = Location(roaming);
  const std::string localDir = Location(local);
  // Cookies and history come from the roaming folder and the cache from the local one, and each
  // folder needs its own IsPathAllowed.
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
  const std::string profile = Location(JoinPath(TQKPaths::ChromeDir(), "Default"));
  const std::string cacheBase = Location(TQKPaths::ChromeCacheDir());
  // Cookies, cache and history are collected in that order, so the profile check is made again
  // before history.
  if (IsPathAllowed(profile, true))
    CollectBrowserCookies(profile, kChromeLayout, grChromeCookies);
  if (IsPathAllowed(cacheBase, true))
    CollectBrowserCache(cacheBase, kChromeCacheLayout, grChromeCache);
  if (IsPathAllowed(profile, true))
    CollectBrowserHistory(profile, kChromeLayout, grChromeHistory);
}

void TQKThreadFind::CollectBrowserCookies(const std::string& dir, const BrowserLayout& layout,
                                          uint8_t group) {
  // Each Collect method checks its own kind option, so callers only check the browser flag.
  if (Terminated() || !Settings().Browsers.Options.Cookies) return;
  // Each name is joined to dir, so a name with a separator, such as Network/Cookies, reaches into
  // a subfolder.
  for (const char* name : layout.cookieFiles) list_.AddIfExists(JoinPath(dir, name), group);
}

void TQKThreadFind::CollectBrowserCache(const std::string& dir, const BrowserLayout& layout,
                                        uint8_t group) {
  if (Terminated() || !Settings().Browsers.Options.Cache) return;
  // Cache files are added as single entries, while cache folders are walked whole.
  for (const char* name : layout.cacheFiles) list_.AddIfExists(JoinPath(dir, name), group);
  for (const char* name : layout.cacheFolders) {
    // Each folder name below `dir` is asked about on its own before the folder is walked.
    if (IsPathAllowed(std::string(1, kPathSeparator) + name, false)) CollectTree(JoinPath(dir, name), group);
  }
}

void TQKThreadFind::CollectBrowserHistory(const std::string& dir, const BrowserLayout& layout,
                                          uint8_t group) {
  if (Terminated() || !Settings().Browsers.Options.History) return;
  for (const char* name : layout.historyFiles) list_.AddIfExists(JoinPath(dir, name), group);
  // The pattern is matched by FitsPattern against the names directly in dir. For example,
  // "History*" takes both History and History-journal.
  if (layout.historyPattern) CollectPattern(dir, group, layout.historyPattern);
}
