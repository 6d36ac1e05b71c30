/*
 * Checks which browser records a search over a fixture home folder and a second fixture drive
 * finds, in which group and in what order. SetUp writes each browser's files, including some the
 * sweep must pass over. Config then switches every browser on, marks each one as installed, and
 * adds both drives. Each test runs RunSearch and compares either the sequence of groups or the set
 * of records described as text. The member fields must be built before SetUp runs, because it
 * writes into the profile folder on the other drive.
 */
#include <sys/stat.h>

#include <set>

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// Compares records without regard to order or repeats. The first test checks the record count
// separately so that duplicates are still caught.
std::set<std::string> AsSet(const Lines& lines) { return {lines.begin(), lines.end()}; }

// Group of each record in the order found, so the test can check order apart from the paths.
std::vector<int> Groups(const SearchOutcome& outcome) {
  std::vector<int> groups;
  for (const TQKRecordFile& r : outcome.records) groups.push_back(r.Group);
  return groups;
}

// A home folder with the data of every browser, and a second drive holding an absolute
// Firefox profile.
class BrowserSweep : public testing::Test {
 protected:
  void SetUp() override {
    const std::string h = home.Home();
    const std::string ff = h + "/.mozilla/firefox";
    const std::string ffCache = home.Cache() + "/mozilla/firefox";
    // The section and key names mix upper and lower case, profile1 has spaces around its key and
    // value, and there is no Profile2 before Profile3. The first test expects the absolute
    // profile1 to be found and no record from Profiles/after-a-gap.
    WriteFile(ff + "/profiles.ini",
              "[General]\nStartWithLastProfile=1\n\n"
              "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/abc.default\n\n"
              "[profile1]\nname=elsewhere\n isrelative = 0 \npath=" + absoluteProfile + "\n\n"
              "[Profile3]\nIsRelative=1\nPath=Profiles/after-a-gap\n");
    // prefs.js and cache2/entries/E0 in the profile folder are absent from the expected records.
    // Cache records are taken only from the cache folder.
    for (const char* name : {"cookies.sqlite", "formhistory.sqlite", "places.sqlite",
                             "prefs.js", "cache2/entries/E0"})
      WriteFile(ff + "/Profiles/abc.default/" + name, "");
    // startupCache/z is absent from the expected set, so only the other three cache folders are
    // taken.
    for (const char* name : {"Cache/x", "OfflineCache/y", "cache2/entries/E1", "startupCache/z"})
      WriteFile(ffCache + "/Profiles/abc.default/" + name, "");
    WriteFile(ff + "/Profiles/after-a-gap/cookies.sqlite", "");
    for (const char* name : {"cookies.sqlite", "places.sqlite", "cache2/entries/E2"})
      WriteFile(absoluteProfile + "/" + name, "");

    // operaprefs.ini is absent from the expected set, so only cookies, history and the two caches
    // count here.
    for (const char* name : {"cookies4.dat", "global_history.dat", "cache4/a", "cache/b",
                             "operaprefs.ini"})
      WriteFile(h + "/.opera/" + name, "");
    // Preferences is absent from the expected set, so only the cookie and history files are taken.
    for (const char* name : {"Cookies", "Network/Cookies", "History", "History-journal",
                             "Preferences"})
      WriteFile(home.Config() + "/opera/" + name, "");
    WriteFile(home.Cache() + "/opera/Cache/Cache_Data/f", "");

    const std::string chrome = home.Config() + "/google-chrome";
    // Profile 1/Cookies, Default/Preferences and Code Cache/js/c are absent from the expected set,
    // so only the Default profile's cookies, history and Cache folder count.
    for (const char* name : {"Default/Cookies", "Default/Network/Cookies", "Default/History",
                             "Default/History-journal", "Default/Preferences",
                             "Profile 1/Cookies"})
      WriteFile(chrome + "/" + name, "");
    WriteFile(home.Cache() + "/google-chrome/Default/Cache/Cache_Data/data_0", "");
    WriteFile(home.Cache() + "/google-chrome/Default/Code Cache/js/c", "");
  }

  // The home drive is added first, so Settings.Drives.Entries[1] is the other drive.
  // directoryExceptions is passed straight to QuietConfig.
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
  // Members initialise in declaration order, and absoluteProfile is built from otherDrive, so
  // these two lines must keep this order.
  const std::string otherDrive = MakeFixtureDrive("profiles");
  const std::string absoluteProfile = otherDrive + "/ff-absolute";
};

// Records described relative to the home folder, or to the other drive as "@/...".
Lines Describe(const SearchOutcome& outcome, const std::string& home,
               const std::string& otherDrive) {
  Lines lines;
  for (std::string line : sweepline::test::Describe(outcome.records, home)) {
    // Only the first occurrence is replaced. The replaced length leaves the trailing slash, so
    // "<drive>/ff-absolute/x" becomes "@/ff-absolute/x".
    const size_t at = line.find(otherDrive + "/");
    if (at != std::string::npos) line.replace(at, otherDrive.size(), "@");
    lines.push_back(line);
  }
  return lines;
}

TEST_F(BrowserSweep, FindsEveryKindOfEveryBrowserInOrder) {
  const SearchOutcome outcome = RunSearch(*Config());
  // A walked cache folder shows up as a D record before its files, which is why group 5 appears
  // four times for the relative profile: Cache/x, OfflineCache/y, the cache2/entries folder and
  // E1.
  EXPECT_EQ((std::vector<int>{4, 6, 6, 5, 5, 5, 5,  // relative Firefox profile
                              4, 5, 5, 6,           // absolute Firefox profile
                              7, 9, 8, 8,           // Opera in ~/.opera
                              7, 7, 9, 9, 8, 8,     // current Opera
                              13, 13, 14, 14, 15, 15}),
            Groups(outcome));
  const std::string profile = ".mozilla/firefox/Profiles/abc.default/";
  const std::string cache = ".cache/mozilla/firefox/Profiles/abc.default/";
  EXPECT_EQ(AsSet({"4 F " + profile + "cookies.sqlite", "6 F " + profile + "formhistory.sqlite",
                   "6 F " + profile + "places.sqlite", "5 F " + cache + "Cache/x",
                   "5 F " + cache + "OfflineCache/y", "5 D " + cache + "cache2/entries",
                   "5 F " + cache + "cache2/entries/E1", "4 F @/ff-absolute/cookies.sqlite",
                   "5 D @/ff-absolute/cache2/entries", "5 F @/ff-absolute/cache2/entries/E2",
                   "6 F @/ff-absolute/places.sqlite", "7 F .opera/cookies4.dat",
                   "9 F .opera/global_history.dat", "8 F .opera/cache4/a", "8 F .opera/cache/b",
                   "7 F .config/opera/Cookies", "7 F .config/opera/Network/Cookies",
                   "9 F .config/opera/History", "9 F .config/opera/History-journal",
                   "8 D .cache/opera/Cache/Cache_Data", "8 F .cache/opera/Cache/Cache_Data/f",
                   "13 F .config/google-chrome/Default/Cookies",
                   "13 F .config/google-chrome/Default/Network/Cookies",
                   "14 D .cache/google-chrome/Default/Cache/Cache_Data",
                   "14 F .cache/google-chrome/Default/Cache/Cache_Data/data_0",
                   "15 F .config/google-chrome/Default/History",
                   "15 F .config/google-chrome/Default/History-journal"}),
            AsSet(Describe(outcome, home.Home(), otherDrive)));
  // The set comparison above would hide a duplicate record, so the count of 27 is checked too.
  EXPECT_EQ(27u, outcome.records.size());
}

TEST_F(BrowserSweep, ACacheDirectoryExceptionStopsEveryFolderOfThatName) {
  const SearchOutcome outcome = RunSearch(*Config({"Cache"}));
  Lines caches;
  // Keeps groups 5, 8 and 14, the cache groups. The "14" prefix check cannot match "15", and a
  // first character of '5' cannot match any two-digit group.
  for (const std::string& line : Describe(outcome, home.Home(), otherDrive))
    if (line[0] == '5' || line[0] == '8' || line.compare(0, 2, "14") == 0) caches.push_back(line);
  const std::string cache = ".cache/mozilla/firefox/Profiles/abc.default/";
  // Lower-case .opera/cache/b is gone along with every Cache folder, while OfflineCache and cache4
  // stay. So the exception matches the whole folder name, without regard to case.
  EXPECT_EQ(AsSet({"5 F " + cache + "OfflineCache/y", "5 D " + cache + "cache2/entries",
                   "5 F " + cache + "cache2/entries/E1", "5 D @/ff-absolute/cache2/entries",
                   "5 F @/ff-absolute/cache2/entries/E2", "8 F .opera/cache4/a"}),
            AsSet(caches));
}

TEST_F(BrowserSweep, OnlyTheKindsSwitchedOnAreTaken) {
  auto config = Config();
  // With these options, and Firefox and Opera off, only Chrome's history records remain.
  config->Settings.Browsers.Options = TQKBrowserOptions{0, 0, 1};
  config->Settings.Browsers.Firefox = config->Settings.Browsers.Opera = 0;
  EXPECT_EQ(AsSet({"15 F .config/google-chrome/Default/History",
                   "15 F .config/google-chrome/Default/History-journal"}),
            AsSet(Describe(RunSearch(*config), home.Home(), otherDrive)));
}

TEST_F(BrowserSweep, ABrowserRunsOnlyWhenDetectedAndSwitchedOn) {
  struct Row {
    const char* name;
    TQKFlag flag;
    bool installed;
    bool found;
  };
  // Records appear only when the browser's flag is on and the browser is detected. Each other
  // combination finds nothing.
  const Row rows[] = {{"on and detected", 1, true, true},
                      {"on, not detected", 1, false, false},
                      {"detected, off", 0, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto config = Config();
    TQKBrowserFlags& b = config->Settings.Browsers;
    // Firefox and Opera are the only other browsers with data in the fixture, so any record left
    // comes from Chrome.
    b.Firefox = b.Opera = 0;
    b.Chrome = row.flag;
    config->InstalledBrowsers.Chrome = row.installed;
    EXPECT_EQ(row.found, !RunSearch(*config).records.empty());
  }
}

TEST_F(BrowserSweep, ProfilesOnUntickedDrivesAreLeftAlone) {
  auto config = Config();
  // Index 1 is the other drive because Config adds the home drive first.
  config->Settings.Drives.Entries[1].Ticked = 0;  // the absolute Firefox profile's drive
  for (const std::string& line : Describe(RunSearch(*config), home.Home(), otherDrive))
    EXPECT_EQ(std::string::npos, line.find("@/")) << line;
}

TEST_F(BrowserSweep, NamedFilesAreTakenWhateverTheirModeButFoldersWalkOnlyWritableOnes) {
  const std::string profile = home.Home() + "/.mozilla/firefox/Profiles/abc.default";
  const std::string cache = home.Cache() + "/mozilla/firefox/Profiles/abc.default";
  // The named places.sqlite is taken even when read-only. The read-only Cache/x, reached only by
  // walking its folder, is not.
  chmod((profile + "/places.sqlite").c_str(), 0444);
  chmod((cache + "/Cache/x").c_str(), 0444);
  const Lines lines = Describe(RunSearch(*Config()), home.Home(), otherDrive);
  const std::set<std::string> found = AsSet(lines);
  EXPECT_TRUE(found.count("6 F .mozilla/firefox/Profiles/abc.default/places.sqlite"));
  EXPECT_FALSE(found.count("5 F .cache/mozilla/firefox/Profiles/abc.default/Cache/x"));
}

TEST_F(BrowserSweep, ARelativeProfileNeedsAKnownFirefoxFolder) {
  // Overwrites the profiles.ini written by SetUp before the search reads it.
  WriteFile(home.Home() + "/.mozilla/firefox/profiles.ini",
            "[Profile0]\nIsRelative=maybe\nPath=Profiles/abc.default\n"
            "[Profile1]\nIsRelative=0\nPath=relative/but/said/absolute\n");
  auto config = Config();
  TQKBrowserFlags& b = config->Settings.Browsers;
  b.Opera = b.Chrome = 0;
  // "maybe" is no number, so the profile counts as relative; the second one names no folder.
  const SearchOutcome outcome = RunSearch(*config);
  // These are the same seven groups the first test gets from the abc.default profile alone.
  EXPECT_EQ((std::vector<int>{4, 6, 6, 5, 5, 5, 5}), Groups(outcome));
}

}  // namespace
