/*
 * Tests the browser part of the sweep against a fixture home that holds Firefox (a relative
 * profile, an absolute one on a second drive, and one listed after a numbering gap), old and
 * current Opera, Chrome and Chromium, each with data that must stay beside what is taken. Each
 * test builds a config through BrowserSweep::Config, adjusts flags, options, drives, locks or file
 * modes, then runs RunSearch. It then checks the record groups in order, the described paths as a
 * set, the actions, or the browsers reported as running. Groups 4/7/13 belong to Cookies, 5/8/14
 * to Cache and 6/9/15 to History, for Firefox, Opera and Chrome respectively.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "support/holding_child.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// Comparing as sets ignores the order of records and folds duplicates together, so tests that use
// this pin order through Groups and the total through records.size().
std::set<std::string> AsSet(const Lines& lines) { return {lines.begin(), lines.end()}; }

// Keeps record order, so comparing this vector checks both which groups were found and the order
// in which the browsers and profiles were visited.
std::vector<int> Groups(const SearchOutcome& outcome) {
  std::vector<int> groups;
  for (const TQKRecordFile& r : outcome.records) groups.push_back(r.Group);
  return groups;
}

// A home folder with the data of every browser, and a second drive holding an absolute
// Firefox profile. Beside what is taken lies what must stay: preferences, bookmarks, and the
// extensions' own storage.
class BrowserSweep : public testing::Test {
 protected:
  // The trees written here feed every test; each test may add to or change them before it calls
  // RunSearch.
  void SetUp() override {
    const std::string h = home.Home();
    const std::string ff = h + "/.mozilla/firefox";
    const std::string ffCache = home.Cache() + "/mozilla/firefox";
    // The lower-case "[profile1]" and the spaced " isrelative = 0 " must still be read, because
    // the absolute profile shows up in the results. "[Profile3]" follows a missing Profile2, and
    // its folder never appears in the results.
    WriteFile(ff + "/profiles.ini",
              "[General]\nStartWithLastProfile=1\n\n"
              "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/abc.default\n\n"
              "[profile1]\nname=elsewhere\n isrelative = 0 \npath=" + absoluteProfile + "\n\n"
              "[Profile3]\nIsRelative=1\nPath=Profiles/after-a-gap\n");
    // Of these, prefs.js, the moz-extension storage, storage/permanent and cache2/entries/E0 are
    // not taken by default. The first test checks the other eight files, plus the folders leading
    // to the site's ls file.
    for (const char* name :
         {"cookies.sqlite", "cookies.sqlite-wal", "webappsstore.sqlite", "formhistory.sqlite",
          "places.sqlite", "prefs.js", "sessionstore.jsonlz4",
          "sessionstore-backups/recovery.jsonlz4", "storage/default/https+++example.com/ls/d",
          "storage/default/moz-extension+++1234/idb/x", "storage/permanent/chrome/x",
          "cache2/entries/E0"})
      WriteFile(ff + "/Profiles/abc.default/" + name, "");
    // Every file and folder below this cache folder is expected under group 5.
    for (const char* name : {"Cache/x", "OfflineCache/y", "cache2/entries/E1", "startupCache/z"})
      WriteFile(ffCache + "/Profiles/abc.default/" + name, "");
    // Only referenced by the section after the gap, so the expected count of 56 leaves this file
    // out.
    WriteFile(ff + "/Profiles/after-a-gap/cookies.sqlite", "");
    // The absolute profile's own cache2/entries is taken under group 5, since the cache is looked
    // for inside the profile.
    for (const char* name : {"cookies.sqlite", "places.sqlite", "cache2/entries/E2"})
      WriteFile(absoluteProfile + "/" + name, "");

    // Old Opera: cookies4.dat goes to 7, global_history.dat to 9, both cache folders to 8, and
    // operaprefs.ini stays.
    for (const char* name : {"cookies4.dat", "global_history.dat", "cache4/a", "cache/b",
                             "operaprefs.ini"})
      WriteFile(h + "/.opera/" + name, "");
    // Current Opera: Bookmarks stays, while Preferences is taken under History (group 9).
    for (const char* name : {"Cookies", "Network/Cookies", "History", "History-journal",
                             "Preferences", "Bookmarks"})
      WriteFile(home.Config() + "/opera/" + name, "");
    WriteFile(home.Cache() + "/opera/Cache/Cache_Data/f", "");

    const std::string chrome = home.Config() + "/google-chrome";
    // Bookmarks, the extension IndexedDB, Local Extension Settings and Extension State stay.
    // "Profile 1" is found without any list naming it, and only its Cookies is taken.
    for (const char* name :
         {"Default/Cookies", "Default/Network/Cookies", "Default/History",
          "Default/History-journal", "Default/Visited Links", "Default/Preferences",
          "Default/Bookmarks", "Default/Sessions/Session_1",
          "Default/Sessions_Encrypted/Session_13441625074668406", "Default/GPUCache/data_0",
          "Default/Local Storage/leveldb/000003.log",
          "Default/IndexedDB/https_example.com_0.indexeddb.leveldb/LOG",
          "Default/IndexedDB/chrome-extension_abc_0.indexeddb.leveldb/LOG",
          "Default/Local Extension Settings/abc/000003.log", "Default/Extension State/LOG",
          "Profile 1/Cookies", "Profile 1/Bookmarks"})
      WriteFile(chrome + "/" + name, "");
    WriteFile(home.Cache() + "/google-chrome/Default/Cache/Cache_Data/data_0", "");
    WriteFile(home.Cache() + "/google-chrome/Default/Code Cache/js/c", "");
    // Chromium: a profile that only "Local State" names, and a name there that would leave
    // the folder.
    const std::string chromium = home.Config() + "/chromium";
    // Only "Work" may become a profile. ".." and "../escape" would resolve to the chromium folder
    // itself or to the sibling .config/escape, and the History written there must never appear.
    WriteFile(chromium + "/Local State",
              R"({"profile": {"info_cache": {"Work": {}, "..": {}, "../escape": {}}}})");
    WriteFile(chromium + "/Work/History", "");
    WriteFile(home.Config() + "/escape/History", "");
  }

  // Switches on all five browser flags and marks them all installed. It adds the home drive first
  // and the second drive next, which makes Settings.Drives.Entries[1] the drive that holds the
  // absolute profile. directoryExceptions is handed on to QuietConfig unchanged.
  std::unique_ptr<TQKConfig> Config(const TStringList& directoryExceptions = {}) {
    auto config = QuietConfig({}, directoryExceptions);
    TQKBrowserFlags& b = config->Settings.Browsers;
    b.InternetExplorer = b.Firefox = b.Opera = b.Safari = b.Chrome = 1;
    config->InstalledBrowsers = TQKInstalledBrowsers{true, true, true, true, true};
    AddDrive(*config, home.Drive());
    AddDrive(*config, otherDrive);
    return config;
  }

  FixtureHome home;
  // Declared before absoluteProfile so it is initialised first, because absoluteProfile is built
  // from it.
  const std::string otherDrive = MakeFixtureDrive("profiles");
  const std::string absoluteProfile = otherDrive + "/ff-absolute";
};

// Records described relative to the home folder, or to the other drive as "@/...".
Lines Describe(const SearchOutcome& outcome, const std::string& home,
               const std::string& otherDrive) {
  Lines lines;
  // Home-relative lines come from the shared helper; only paths on the other drive are rewritten
  // here.
  for (std::string line : sweepline::test::Describe(outcome.records, home)) {
    const size_t at = line.find(otherDrive + "/");
    // Only the first match is replaced, and only otherDrive.size() characters, so the slash
    // survives: "<drive>/ff-absolute/cookies.sqlite" becomes "@/ff-absolute/cookies.sqlite".
    if (at != std::string::npos) line.replace(at, otherDrive.size(), "@");
    lines.push_back(line);
  }
  return lines;
}

TEST_F(BrowserSweep, FindsEveryKindOfEveryBrowserInOrder) {
  const SearchOutcome outcome = RunSearch(*Config());
  // Firefox comes first (relative profile, then its cache folder, then the absolute profile), then
  // old and current Opera, then Chrome's Default and "Profile 1", and Chromium's "Work" last. The
  // after-a-gap profile adds nothing.
  EXPECT_EQ((std::vector<int>{4, 4, 4, 4, 4, 4, 6, 6, 6, 6,   // relative Firefox profile
                              5, 5, 5, 5, 5, 5, 5, 5, 5,      // and its cache folder
                              4, 5, 5, 6,                     // absolute Firefox profile
                              7, 9, 8, 8,                     // Opera in ~/.opera
                              7, 7, 8, 8, 8, 9, 9, 9,         // current Opera
                              13, 13, 13, 13, 13, 13,         // Chrome's Default profile
                              14, 14, 14, 14, 14, 14, 14,     //
                              15, 15, 15, 15, 15, 15,         //
                              13,                             // its "Profile 1"
                              15}),                           // Chromium's "Work"
            Groups(outcome));
  const std::string p = ".mozilla/firefox/Profiles/abc.default/";
  const std::string c = ".cache/mozilla/firefox/Profiles/abc.default/";
  const std::string g = ".config/google-chrome/Default/";
  const std::string gc = ".cache/google-chrome/Default/";
  // Compared as a set because the group vector already fixes the order; the lines give kind (F
  // file, D folder) and path.
  EXPECT_EQ(
      AsSet({"4 F " + p + "cookies.sqlite", "4 F " + p + "cookies.sqlite-wal",
             "4 F " + p + "webappsstore.sqlite", "4 D " + p + "storage/default/https+++example.com",
             "4 D " + p + "storage/default/https+++example.com/ls",
             "4 F " + p + "storage/default/https+++example.com/ls/d",
             "6 F " + p + "sessionstore.jsonlz4", "6 F " + p + "formhistory.sqlite",
             "6 F " + p + "places.sqlite", "6 F " + p + "sessionstore-backups/recovery.jsonlz4",
             "5 D " + c + "Cache", "5 F " + c + "Cache/x", "5 D " + c + "OfflineCache",
             "5 F " + c + "OfflineCache/y", "5 D " + c + "cache2", "5 D " + c + "cache2/entries",
             "5 F " + c + "cache2/entries/E1", "5 D " + c + "startupCache",
             "5 F " + c + "startupCache/z",
             "4 F @/ff-absolute/cookies.sqlite", "5 D @/ff-absolute/cache2/entries",
             "5 F @/ff-absolute/cache2/entries/E2", "6 F @/ff-absolute/places.sqlite",
             "7 F .opera/cookies4.dat", "9 F .opera/global_history.dat", "8 F .opera/cache4/a",
             "8 F .opera/cache/b", "7 F .config/opera/Cookies", "7 F .config/opera/Network/Cookies",
             "8 D .cache/opera/Cache", "8 D .cache/opera/Cache/Cache_Data",
             "8 F .cache/opera/Cache/Cache_Data/f", "9 F .config/opera/History",
             "9 F .config/opera/History-journal", "9 F .config/opera/Preferences",
             "13 F " + g + "Cookies", "13 F " + g + "Network/Cookies",
             "13 D " + g + "Local Storage/leveldb",
             "13 F " + g + "Local Storage/leveldb/000003.log",
             "13 D " + g + "IndexedDB/https_example.com_0.indexeddb.leveldb",
             "13 F " + g + "IndexedDB/https_example.com_0.indexeddb.leveldb/LOG",
             "14 D " + gc + "Cache", "14 D " + gc + "Cache/Cache_Data",
             "14 F " + gc + "Cache/Cache_Data/data_0", "14 D " + gc + "Code Cache",
             "14 D " + gc + "Code Cache/js", "14 F " + gc + "Code Cache/js/c",
             "14 F " + g + "GPUCache/data_0", "15 F " + g + "History",
             "15 F " + g + "History-journal", "15 F " + g + "Visited Links",
             "15 F " + g + "Preferences",
             "15 F " + g + "Sessions/Session_1",
             "15 F " + g + "Sessions_Encrypted/Session_13441625074668406",
             "13 F .config/google-chrome/Profile 1/Cookies",
             "15 F .config/chromium/Work/History"}),
      AsSet(Describe(outcome, home.Home(), otherDrive)));
  // Guards against duplicates that the set comparison would hide: 10 + 9 + 4 + 4 + 8 + 19 + 1 + 1
  // records.
  EXPECT_EQ(56u, outcome.records.size());
  // No lock or SingletonLock exists in the fixture, so no browser counts as running.
  EXPECT_TRUE(outcome.runningBrowsers.empty());
}

// How many records lie at or below one of `folders`.
int CountBelow(const SearchOutcome& outcome, const std::vector<std::string>& folders) {
  // A record counts once for each listed folder it lies below, and the folder itself never counts.
  int count = 0;
  for (const TQKRecordFile& r : outcome.records)
    for (const std::string& folder : folders)
      if (r.Path().rfind(folder + "/", 0) == 0) ++count;
  return count;
}

std::string HostName() {
  // The buffer is zeroed and one byte is held back, so the string stays terminated even if
  // gethostname truncates it.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

TEST_F(BrowserSweep, ARunningBrowserIsLeftAloneAsAWhole) {
  const std::string chrome = home.Config() + "/google-chrome";
  const std::vector<std::string> chromeFolders = {chrome, home.Cache() + "/google-chrome"};
  const std::string profile = home.Home() + "/.mozilla/firefox/Profiles/abc.default";
  const std::vector<std::string> profileFolders = {
      profile, home.Cache() + "/mozilla/firefox/Profiles/abc.default"};
  // A child process that stays alive gives a pid that the lock targets can point at as a running
  // browser.
  const HoldingChild browser([] { return true; });
  const std::string live = std::to_string(browser.Pid());
  const std::string ended = std::to_string(DeadProcessId());
  const struct {
    const char* name;
    std::string link;
    std::string target;
    Lines running;
  } cases[] = {
      {"Chrome running here", chrome + "/SingletonLock", HostName() + "-" + live,
       {"Google Chrome"}},
      {"Chrome running on another host", chrome + "/SingletonLock", "elsewhere-" + live, {}},
      {"Chrome ended", chrome + "/SingletonLock", HostName() + "-" + ended, {}},
      {"Firefox running", profile + "/lock", "127.0.1.1:+" + live, {"Firefox"}},
      {"Firefox ended", profile + "/lock", "127.0.1.1:+" + ended, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The symlink is created fresh in each case and removed at the end of the loop body, so cases
    // never see each other's lock.
    MakeSymlink(c.target, c.link);
    const SearchOutcome outcome = RunSearch(*Config());
    EXPECT_EQ(c.running, outcome.runningBrowsers);
    const bool chromeRuns = c.running == Lines{"Google Chrome"};
    const bool firefoxRuns = c.running == Lines{"Firefox"};
    // A running Chrome keeps its data folder and its cache folder out of the results entirely; in
    // every other case something is taken from them.
    EXPECT_EQ(chromeRuns, CountBelow(outcome, chromeFolders) == 0);
    EXPECT_EQ(firefoxRuns, CountBelow(outcome, profileFolders) == 0);
    // Other installs and profiles are still cleaned.
    EXPECT_EQ(1, CountBelow(outcome, {home.Config() + "/chromium"}));
    // Only the locked profile and its cache folder are spared: the absolute profile still yields
    // its 4 records and Chromium its 1.
    EXPECT_EQ(4, CountBelow(outcome, {absoluteProfile}));
    // ASSERT stops the loop if the link cannot be removed, since the next case would otherwise
    // meet a stale lock.
    ASSERT_EQ(0, unlink(c.link.c_str()));
  }
}

TEST_F(BrowserSweep, AFirefoxProfileWhoseLockFileIsHeldIsLeftAlone) {
  const std::string profile = home.Home() + "/.mozilla/firefox/Profiles/abc.default";
  const std::string lockFile = profile + "/.parentlock";
  WriteFile(lockFile, "");
  // An existing but unheld .parentlock counts for nothing: all 10 taken records of the profile are
  // still found.
  EXPECT_EQ(10, CountBelow(RunSearch(*Config()), {profile})) << "a lock file nobody holds";

  const HoldingChild firefox([&] {
    const int fd = open(lockFile.c_str(), O_RDWR);
    // A zeroed l_start and l_len together with SEEK_SET make the write lock cover the whole file.
    // The child reports success only once the lock is actually held.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
  });
  const SearchOutcome outcome = RunSearch(*Config());
  EXPECT_EQ(0, CountBelow(outcome, {profile}));
  EXPECT_EQ(Lines{"Firefox"}, outcome.runningBrowsers);
}

TEST_F(BrowserSweep, OnlyTheStoresThatHoldWhatTheUserKeepsAreCleanedInPlace) {
  for (const TQKRecordFile& r : RunSearch(*Config()).records) {
    // Among the default fixture's records, only these two names hold data the user keeps besides
    // the traces, and every other record is removed outright.
    const bool inPlace = r.Name() == "places.sqlite" || r.Name() == "Preferences";
    EXPECT_EQ(inPlace ? acCleanInPlace : acRemove, r.Action) << r.Path();
  }
}

// Every store that names a visited site, under the option it belongs to: site data under
// Cookies, caches under Cache, traces of visits under History; those that also hold what the
// user keeps are cleaned inside.
TEST_F(BrowserSweep, EveryStoreThatNamesAVisitedSiteIsTakenUnderItsOption) {
  const std::string ff = ".mozilla/firefox/Profiles/abc.default/";
  const std::string g = ".config/google-chrome/";
  const struct {
    std::string path;  // below the home folder; "/" at the end: a folder with a file "f"
    int group;
    bool inPlace;
  } stores[] = {
      {ff + "serviceworker.txt", 4, false},
      {ff + "SiteSecurityServiceState.txt", 6, false},
      {ff + "bounce-tracking-protection.sqlite", 6, false},
      {ff + "bounce-tracking-protection.sqlite-wal", 6, false},
      {ff + "favicons.sqlite", 6, true},
      {ff + "storage.sqlite", 6, true},
      {ff + "permissions.sqlite", 6, true},
      {g + "Default/File System/", 13, false},
      {g + "Default/WebStorage/QuotaManager", 13, false},
      {g + "Default/WebStorage/QuotaManager-journal", 13, false},
      {g + "Default/Network Persistent State", 15, false},
      {g + "Default/Network/Network Persistent State", 15, false},
      {g + "Default/TransportSecurity", 15, false},
      {g + "Default/Network/TransportSecurity", 15, false},
      {g + "Default/DIPS", 15, false},
      {g + "Default/DIPS-wal", 15, false},
      {g + "Default/shared_proto_db/", 15, false},
      {g + "Default/Site Characteristics Database/", 15, false},
      {g + "Default/Favicons", 15, true},
      {g + "Default/Web Data", 15, true},
      {g + "Profile 1/Favicons", 15, true},
      {g + "segmentation_platform/ukm_db", 15, false},
      {g + "segmentation_platform/ukm_db-journal", 15, false},
  };
  for (const auto& store : stores)
    WriteFile(home.Home() + "/" + store.path + (store.path.back() == '/' ? "f" : ""), "");
  // Beside them what stays: the storage buckets and the segmentation platform's own models.
  WriteFile(home.Home() + "/" + g + "Default/WebStorage/7/IndexedDB/x", "");
  WriteFile(home.Home() + "/" + g + "segmentation_platform/segment_info_db/x", "");

  // The index matches the field order of TQKBrowserOptions, so each pass switches exactly one
  // option on.
  const char* const options[] = {"Cookies", "Cache", "History"};
  for (int option = 0; option < 3; ++option) {
    SCOPED_TRACE(options[option]);
    auto config = Config();
    config->Settings.Browsers.Options =
        TQKBrowserOptions{TQKFlag(option == 0), TQKFlag(option == 1), TQKFlag(option == 2)};
    std::set<std::string> expected;
    for (const auto& store : stores) {
      // Groups 4 and 13 belong to Cookies and all others here to History. No store in this table
      // is a cache, so the Cache pass expects an empty set; for example "Default/DIPS" (group 15)
      // shows up only in the History pass.
      const int wanted = store.group == 4 || store.group == 13 ? 0 : 2;
      if (wanted != option) continue;
      // A folder's contents are taken, the folder stays.
      const std::string path = store.path + (store.path.back() == '/' ? "f" : "");
      expected.insert(std::to_string(store.group) + " F " + path +
                      (store.inPlace ? " in place" : ""));
    }
    std::set<std::string> found;
    for (const TQKRecordFile& r : RunSearch(*config).records) {
      // Strips the home folder and its slash, so paths compare directly with the table's
      // home-relative paths.
      const std::string path = r.Path().substr(home.Home().size() + 1);
      for (const char* kept : {"WebStorage/7", "segment_info_db"})
        EXPECT_EQ(std::string::npos, path.find(kept)) << path;
      for (const auto& store : stores) {
        // Only records below a listed store are compared, so the fixture's other records cannot
        // disturb the expected set.
        if (path.rfind(store.path, 0) != 0) continue;
        found.insert(std::to_string(r.Group) + (r.Kind ? " D " : " F ") + path +
                     (r.Action == acCleanInPlace ? " in place" : ""));
      }
    }
    EXPECT_EQ(expected, found);
  }
}

// With the cache folders set to be the data folders, a profile's cache folder would be the
// profile itself: only the caches inside it are taken, never the bookmarks, passwords,
// settings or extension data beside them.
TEST_F(BrowserSweep, ACacheFolderThatIsTheProfileItselfIsNotWalkedWhole) {
  // Moves Firefox under the config folder so that, once XDG_CACHE_HOME points at the config folder
  // too, the profile's cache folder resolves to the profile itself.
  mkdir((home.Config() + "/mozilla").c_str(), 0700);
  ASSERT_EQ(0, rename((home.Home() + "/.mozilla/firefox").c_str(),
                      (home.Config() + "/mozilla/firefox").c_str()));
  // The old value is saved and written back straight after the search, before any expectation can
  // end the test.
  const char* const before = getenv("XDG_CACHE_HOME");
  const std::string cacheHome = before ? before : "";
  setenv("XDG_CACHE_HOME", home.Config().c_str(), 1);
  auto config = Config();
  // Only the Cache option is on, so every expected line is a group 5, 8 or 14 cache.
  config->Settings.Browsers.Options = TQKBrowserOptions{0, 1, 0};
  const SearchOutcome outcome = RunSearch(*config);
  setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
  const std::string p = ".config/mozilla/firefox/Profiles/abc.default/";
  EXPECT_EQ(AsSet({"5 D " + p + "cache2/entries", "5 F " + p + "cache2/entries/E0",
                   "5 D @/ff-absolute/cache2/entries", "5 F @/ff-absolute/cache2/entries/E2",
                   "8 F .opera/cache4/a", "8 F .opera/cache/b",
                   "14 F .config/google-chrome/Default/GPUCache/data_0"}),
            AsSet(Describe(outcome, home.Home(), otherDrive)));
}

TEST_F(BrowserSweep, ACacheDirectoryExceptionStopsEveryFolderOfThatName) {
  // "Cache" drops Firefox's Cache, ".opera/cache" and both Cache folders of Opera and Chrome.
  // OfflineCache, startupCache, "Code Cache" and cache4 stay, because a folder is stopped only
  // when its whole name matches.
  const SearchOutcome outcome = RunSearch(*Config({"Cache"}));
  Lines caches;
  for (const std::string& line : Describe(outcome, home.Home(), otherDrive))
    if (line[0] == '5' || line[0] == '8' || line.compare(0, 2, "14") == 0) caches.push_back(line);
  const std::string cache = ".cache/mozilla/firefox/Profiles/abc.default/";
  EXPECT_EQ(AsSet({"5 D " + cache + "OfflineCache", "5 F " + cache + "OfflineCache/y",
                   "5 D " + cache + "cache2", "5 D " + cache + "cache2/entries",
                   "5 F " + cache + "cache2/entries/E1", "5 D " + cache + "startupCache",
                   "5 F " + cache + "startupCache/z", "5 D @/ff-absolute/cache2/entries",
                   "5 F @/ff-absolute/cache2/entries/E2", "8 F .opera/cache4/a",
                   "14 D .cache/google-chrome/Default/Code Cache",
                   "14 D .cache/google-chrome/Default/Code Cache/js",
                   "14 F .cache/google-chrome/Default/Code Cache/js/c",
                   "14 F .config/google-chrome/Default/GPUCache/data_0"}),
            AsSet(caches));
}

TEST_F(BrowserSweep, OnlyTheKindsSwitchedOnAreTaken) {
  auto config = Config();
  config->Settings.Browsers.Options = TQKBrowserOptions{0, 0, 1};
  // With Firefox and Opera off and only History on, just Chrome's and Chromium's group 15 records
  // remain.
  config->Settings.Browsers.Firefox = config->Settings.Browsers.Opera = 0;
  EXPECT_EQ(AsSet({"15 F .config/google-chrome/Default/History",
                   "15 F .config/google-chrome/Default/History-journal",
                   "15 F .config/google-chrome/Default/Visited Links",
                   "15 F .config/google-chrome/Default/Preferences",
                   "15 F .config/google-chrome/Default/Sessions/Session_1",
                   "15 F .config/google-chrome/Default/Sessions_Encrypted/Session_13441625074668406",
                   "15 F .config/chromium/Work/History"}),
            AsSet(Describe(RunSearch(*config), home.Home(), otherDrive)));
}

TEST_F(BrowserSweep, ABrowserRunsOnlyWhenDetectedAndSwitchedOn) {
  struct Row {
    const char* name;
    TQKFlag flag;
    bool installed;
    bool found;
  };
  // Only the first row may find anything. With Firefox and Opera off, the empty results of the
  // other two rows show that Chromium is governed by Chrome's flag and detection as well.
  const Row rows[] = {{"on and detected", 1, true, true},
                      {"on, not detected", 1, false, false},
                      {"detected, off", 0, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto config = Config();
    TQKBrowserFlags& b = config->Settings.Browsers;
    b.Firefox = b.Opera = 0;
    b.Chrome = row.flag;
    config->InstalledBrowsers.Chrome = row.installed;
    EXPECT_EQ(row.found, !RunSearch(*config).records.empty());
  }
}

TEST_F(BrowserSweep, ProfilesOnUntickedDrivesAreLeftAlone) {
  auto config = Config();
  // Entries[1] is the second drive added by Config, the one that holds the absolute profile.
  config->Settings.Drives.Entries[1].Ticked = 0;  // the absolute Firefox profile's drive
  for (const std::string& line : Describe(RunSearch(*config), home.Home(), otherDrive))
    EXPECT_EQ(std::string::npos, line.find("@/")) << line;
}

TEST_F(BrowserSweep, NamedFilesAreTakenWhateverTheirModeButFoldersWalkOnlyWritableOnes) {
  const std::string profile = home.Home() + "/.mozilla/firefox/Profiles/abc.default";
  const std::string cache = home.Cache() + "/mozilla/firefox/Profiles/abc.default";
  // A read-only file named by the browser's rules is still taken, whereas a read-only file met
  // while walking a cache folder is left alone.
  chmod((profile + "/places.sqlite").c_str(), 0444);
  chmod((cache + "/Cache/x").c_str(), 0444);
  const Lines lines = Describe(RunSearch(*Config()), home.Home(), otherDrive);
  const std::set<std::string> found = AsSet(lines);
  EXPECT_TRUE(found.count("6 F .mozilla/firefox/Profiles/abc.default/places.sqlite"));
  EXPECT_FALSE(found.count("5 F .cache/mozilla/firefox/Profiles/abc.default/Cache/x"));
}

TEST_F(BrowserSweep, ARelativeProfileNeedsAKnownFirefoxFolder) {
  // The replacement drops the absolute and gap profiles; only Profile0's folder can still be
  // found.
  WriteFile(home.Home() + "/.mozilla/firefox/profiles.ini",
            "[Profile0]\nIsRelative=maybe\nPath=Profiles/abc.default\n"
            "[Profile1]\nIsRelative=0\nPath=relative/but/said/absolute\n");
  auto config = Config();
  TQKBrowserFlags& b = config->Settings.Browsers;
  b.Opera = b.Chrome = 0;
  // "maybe" is no number, so the profile counts as relative; the second one names no folder.
  const SearchOutcome outcome = RunSearch(*config);
  // 10 profile records and 9 from its cache folder, the same as the first 19 groups of the full
  // run.
  EXPECT_EQ((std::vector<int>{4, 4, 4, 4, 4, 4, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5}),
            Groups(outcome));
}

}  // namespace
