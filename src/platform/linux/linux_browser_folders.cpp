// The folders of the Chromium-family browsers on Linux (native packages below the XDG base
// folders, snaps and flatpaks below the home folder) and the desktop entries of the browsers.
#include <json-glib/json-glib.h>

#include <memory>

#include "platform/browser_folders.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/system_locations.h"

namespace {

// What a row's folder names are relative to.
enum class Base {
  Xdg,   // the data below $XDG_CONFIG_HOME, the cache below $XDG_CACHE_HOME
  Home,  // both below the home folder (snaps and flatpaks keep their own XDG folders there)
};

// One place where a Chromium-family browser keeps its data; ChromiumInstalls turns it into full
// paths.
struct InstallRow {
  BrowserSetting setting;
  // The browser's name, the same on every row of one browser.
  const char* browser;
  // Distinct on every row, telling editions and packagings apart.
  const char* id;
  Base base;
  // Like cache, relative to the folder that base chooses.
  const char* userData;
  const char* cache;
  // Copied unchanged into ChromiumInstall; true on the Opera rows and only on them.
  bool singleProfile;
};

// Short names that keep the rows below readable.
constexpr BrowserSetting kChrome = BrowserSetting::Chrome;
constexpr BrowserSetting kOpera = BrowserSetting::Opera;
constexpr BrowserSetting kFirefox = BrowserSetting::Firefox;

// ChromiumInstalls keeps this order within a setting, so each browser's native packages come
// before its snap and flatpak.
const InstallRow kInstalls[] = {
    {kChrome, "Google Chrome", "google-chrome", Base::Xdg, "google-chrome", "google-chrome", false},
    {kChrome, "Google Chrome", "google-chrome-beta", Base::Xdg, "google-chrome-beta",
     "google-chrome-beta", false},
    {kChrome, "Google Chrome", "google-chrome-unstable", Base::Xdg, "google-chrome-unstable",
     "google-chrome-unstable", false},
    {kChrome, "Google Chrome", "google-chrome-flatpak", Base::Home,
     ".var/app/com.google.Chrome/config/google-chrome",
     ".var/app/com.google.Chrome/cache/google-chrome", false},
    {kChrome, "Chromium", "chromium", Base::Xdg, "chromium", "chromium", false},
    {kChrome, "Chromium", "chromium-snap", Base::Home, "snap/chromium/common/chromium",
     "snap/chromium/common/.cache/chromium", false},
    {kChrome, "Chromium", "chromium-flatpak", Base::Home,
     ".var/app/org.chromium.Chromium/config/chromium",
     ".var/app/org.chromium.Chromium/cache/chromium", false},
    {kChrome, "Brave", "brave", Base::Xdg, "BraveSoftware/Brave-Browser",
     "BraveSoftware/Brave-Browser", false},
    {kChrome, "Brave", "brave-snap", Base::Home,
     "snap/brave/current/.config/BraveSoftware/Brave-Browser",
     "snap/brave/current/.cache/BraveSoftware/Brave-Browser", false},
    {kChrome, "Brave", "brave-flatpak", Base::Home,
     ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser",
     ".var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser", false},
    {kChrome, "Vivaldi", "vivaldi", Base::Xdg, "vivaldi", "vivaldi", false},
    {kChrome, "Vivaldi", "vivaldi-snap", Base::Home, "snap/vivaldi/current/.config/vivaldi",
     "snap/vivaldi/current/.cache/vivaldi", false},
    {kChrome, "Vivaldi", "vivaldi-flatpak", Base::Home,
     ".var/app/com.vivaldi.Vivaldi/config/vivaldi", ".var/app/com.vivaldi.Vivaldi/cache/vivaldi",
     false},
    {kChrome, "Microsoft Edge", "microsoft-edge", Base::Xdg, "microsoft-edge", "microsoft-edge",
     false},
    {kChrome, "Microsoft Edge", "microsoft-edge-beta", Base::Xdg, "microsoft-edge-beta",
     "microsoft-edge-beta", false},
    {kChrome, "Microsoft Edge", "microsoft-edge-dev", Base::Xdg, "microsoft-edge-dev",
     "microsoft-edge-dev", false},
    {kChrome, "Microsoft Edge", "microsoft-edge-flatpak", Base::Home,
     ".var/app/com.microsoft.Edge/config/microsoft-edge",
     ".var/app/com.microsoft.Edge/cache/microsoft-edge", false},
    {kOpera, "Opera", "opera", Base::Xdg, "opera", "opera", true},
    {kOpera, "Opera", "opera-beta", Base::Xdg, "opera-beta", "opera-beta", true},
    {kOpera, "Opera", "opera-developer", Base::Xdg, "opera-developer", "opera-developer", true},
    {kOpera, "Opera", "opera-snap", Base::Home, "snap/opera/current/.config/opera",
     "snap/opera/current/.cache/opera", true},
    {kOpera, "Opera", "opera-flatpak", Base::Home, ".var/app/com.opera.Opera/config/opera",
     ".var/app/com.opera.Opera/cache/opera", true},
};

// A desktop entry whose presence shows that a browser is installed; BrowserRegistered tries the
// rows in this order.
struct EntryRow {
  BrowserSetting setting;
  const char* pattern;  // the desktop entry's file name, shell wildcards allowed
  bool needCommand;     // the entry must name a command to run
};

// Firefox is known only through these entries: it has no row in kInstalls, so ChromiumInstalls
// gives nothing for it.
const EntryRow kDesktopEntries[] = {
    {kFirefox, "firefox.desktop", true},
    {kFirefox, "firefox-esr.desktop", true},
    {kFirefox, "firefox_firefox.desktop", true},
    {kFirefox, "org.mozilla.firefox.desktop", true},
    {kChrome, "google-chrome.desktop", true},
    {kChrome, "google-chrome-beta.desktop", true},
    {kChrome, "google-chrome-unstable.desktop", true},
    {kChrome, "com.google.Chrome.desktop", true},
    {kChrome, "chromium.desktop", true},
    {kChrome, "chromium-browser.desktop", true},
    {kChrome, "chromium_chromium.desktop", true},
    {kChrome, "org.chromium.Chromium.desktop", true},
    {kChrome, "brave-browser.desktop", true},
    {kChrome, "brave_brave.desktop", true},
    {kChrome, "com.brave.Browser.desktop", true},
    {kChrome, "vivaldi-stable.desktop", true},
    {kChrome, "vivaldi_vivaldi-stable.desktop", true},
    {kChrome, "com.vivaldi.Vivaldi.desktop", true},
    {kChrome, "microsoft-edge.desktop", true},
    {kChrome, "microsoft-edge-beta.desktop", true},
    {kChrome, "microsoft-edge-dev.desktop", true},
    {kChrome, "com.microsoft.Edge.desktop", true},
    // Opera's own entry, or any entry of an Opera edition at all.
    {kOpera, "opera.desktop", true},
    {kOpera, "opera*.desktop", false},
    {kOpera, "com.opera.Opera.desktop", true},
};

// An unknown base gives an empty path rather than a relative one: Below("", "x") is "". Callers
// can thus tell a missing folder from a real one.
std::string Below(const std::string& base, const char* name) {
  return base.empty() ? std::string() : JoinPath(base, name);
}

// A base folder in long form: links up to it resolved, so that what lies below it is found
// without resolving anything more.
std::string Base(const std::string& path) { return WithoutTrailingSeparator(LongPathForm(path)); }

}  // namespace

// Returns four pairs of profile folder and cache folder: the classic ~/.mozilla layout with its
// cache in ~/.cache, the XDG config and cache folders, the snap and the flatpak. Below the flatpak
// folder the cache lies in "cache" without a dot, as that package's own XDG cache.
std::vector<BrowserFolderPair> FirefoxLayouts() {
  const SystemInfo& system = SystemInfo::Default();
  const std::string home = Base(system.HomeDirectory());
  const std::string snap = Below(home, "snap/firefox/common");
  const std::string flatpak = Below(home, ".var/app/org.mozilla.firefox");
  return {
      {Below(home, ".mozilla/firefox"), Below(home, ".cache/mozilla/firefox")},
      {Below(Base(system.UserFolderPath(UserFolder::Config)), "mozilla/firefox"),
       Below(Base(system.UserFolderPath(UserFolder::Cache)), "mozilla/firefox")},
      {Below(snap, ".mozilla/firefox"), Below(snap, ".cache/mozilla/firefox")},
      {Below(flatpak, ".mozilla/firefox"), Below(flatpak, "cache/mozilla/firefox")},
  };
}

// Classic Opera keeps profile and cache in one folder, so both halves are the same path.
BrowserFolderPair OperaClassicFolders() {
  const std::string opera = Below(Base(SystemInfo::Default().HomeDirectory()), ".opera");
  return {opera, opera};
}

// The rows of `setting` in table order, each with its paths made absolute. Base::Xdg rows hang
// below the config or cache folder and Base::Home rows below the home folder. For home /home/u,
// the brave-snap row's user data is /home/u joined with
// snap/brave/current/.config/BraveSoftware/Brave-Browser. A base that is unknown leaves that path
// empty.
std::vector<ChromiumInstall> ChromiumInstalls(BrowserSetting setting) {
  const SystemInfo& system = SystemInfo::Default();
  // The three bases are worked out once, before the loop, rather than for each row.
  const std::string home = Base(system.HomeDirectory());
  const std::string config = Base(system.UserFolderPath(UserFolder::Config));
  const std::string cache = Base(system.UserFolderPath(UserFolder::Cache));
  std::vector<ChromiumInstall> installs;
  for (const InstallRow& row : kInstalls) {
    if (row.setting != setting) continue;
    ChromiumInstall install;
    install.browser = row.browser;
    install.id = row.id;
    install.userData = Below(row.base == Base::Xdg ? config : home, row.userData);
    install.cache = Below(row.base == Base::Xdg ? cache : home, row.cache);
    install.singleProfile = row.singleProfile;
    installs.push_back(install);
  }
  return installs;
}

// True at the first row of `setting` that finds an entry. For Opera, its own entry with a command
// is tried before any opera*.desktop file at all.
bool BrowserRegistered(BrowserSetting setting) {
  for (const EntryRow& row : kDesktopEntries)
    if (row.setting == setting &&
        SystemInfo::Default().HasApplicationEntry(row.pattern, row.needCommand))
      return true;
  return false;
}

// Names the profiles that a Chromium Local State file lists: the member names of
// profile.info_cache. A missing file, a parse failure, or any level that is not an object gives an
// empty list. For example, {"profile":{"info_cache":{"Default":{},"Profile 1":{}}}} gives Default
// and Profile 1.
std::vector<std::string> ListedChromiumProfiles(const std::string& localStatePath) {
  if (SystemInfo::Default().KindOf(localStatePath, false) != PathKind::File) return {};
  std::unique_ptr<JsonParser, decltype(&g_object_unref)> parser(json_parser_new(),
                                                                &g_object_unref);
  if (!json_parser_load_from_file(parser.get(), localStatePath.c_str(), nullptr)) return {};
  JsonNode* root = json_parser_get_root(parser.get());
  if (!root || !JSON_NODE_HOLDS_OBJECT(root)) return {};
  JsonNode* profile = json_object_get_member(json_node_get_object(root), "profile");
  if (!profile || !JSON_NODE_HOLDS_OBJECT(profile)) return {};
  JsonNode* cache = json_object_get_member(json_node_get_object(profile), "info_cache");
  if (!cache || !JSON_NODE_HOLDS_OBJECT(cache)) return {};
  std::vector<std::string> names;
  // The list holds names owned by the parsed object, so they are copied into strings before the
  // parser is released; only the list itself is freed.
  GList* members = json_object_get_members(json_node_get_object(cache));
  for (GList* m = members; m; m = m->next) names.emplace_back(static_cast<const char*>(m->data));
  g_list_free(members);
  return names;
}
