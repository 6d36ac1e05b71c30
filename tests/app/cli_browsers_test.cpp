// `clean` and `preview` over browser profiles as the browsers leave them: history goes and
// bookmarks stay, site data goes and extension data stays, a running browser is left alone
// and named, a database in use is named.
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "support/config_cli_run.h"
#include "support/holding_child.h"
#include "support/places_fixture.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// The same desktop entry text is written for Firefox ESR and Chromium in SetUp.
const char* const kLaunchable = "[Desktop Entry]\nType=Application\nName=B\nExec=browser %u\n";

// A home with Firefox (in its current folder below ~/.config) and Chromium, both used and
// quit, and a configuration that cleans their cookies, cache and history and nothing else.
class BrowserClean : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(home.Data() + "/applications/firefox-esr.desktop", kLaunchable);
    WriteFile(home.Data() + "/applications/chromium.desktop", kLaunchable);
    // The Path is relative, so the profile is the abc.default-esr folder below mozilla/firefox,
    // which the firefox member names.
    WriteFile(home.Config() + "/mozilla/firefox/profiles.ini",
              "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\n");
    // Cookies with their write-ahead log, session backups and site storage are to go; prefs.js and
    // the moz-extension storage are to stay.
    for (const char* name :
         {"cookies.sqlite", "cookies.sqlite-wal", "prefs.js",
          "sessionstore-backups/recovery.jsonlz4",
          "storage/default/https+++site.example/ls/data.sqlite",
          "storage/default/moz-extension+++1234/idb/data"})
      WriteFile(firefox + "/" + name, "x");
    // This database is later queried for moz_historyvisits, expected empty, and for a bookmark
    // titled Kept, expected to remain. So the file is cleaned rather than deleted.
    MakePlacesDatabase(firefox + "/places.sqlite");
    // Firefox caches sit below the cache home under the profile folder's name. Both cache folders
    // go while that profile folder stays.
    WriteFile(home.Cache() + "/mozilla/firefox/abc.default-esr/cache2/entries/E", "x");
    WriteFile(home.Cache() + "/mozilla/firefox/abc.default-esr/startupCache/s", "x");
    // There are two Chromium profiles, Default and Profile 1: cookies, history and local storage
    // go, while bookmarks and extension settings stay.
    for (const char* name :
         {"Default/Cookies", "Default/History", "Default/Bookmarks",
          "Default/Local Storage/leveldb/000003.log",
          "Default/Local Extension Settings/ext/000003.log", "Profile 1/Cookies",
          "Profile 1/Bookmarks"})
      WriteFile(chromium + "/" + name, "x");
    WriteFile(home.Cache() + "/chromium/Default/Cache/Cache_Data/data_0", "x");
    // The files stay root's, as root's browsers left them: as root the program takes only a
    // home and folders that root owns.

    TQKConfig config(MakeFixtureDir("config") + "/system.dat");
    config.Settings.AdditionalOptions = TQKAdditionalOptions{0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, {}};
    configFile = config.FileName;
    // Checked before saving, so that both browsers are on in the configuration the runs read.
    EXPECT_TRUE(config.Settings.Browsers.Firefox && config.Settings.Browsers.Chrome);
    config.Save();
  }

  CliResult Run(const std::vector<std::string>& args) {
    // Every run reads this configuration and searches the fixture home's drive, and the test's own
    // arguments follow.
    std::vector<std::string> all = {"--config", configFile, "--drive", home.Drive()};
    all.insert(all.end(), args.begin(), args.end());
    return RunSweeplineCli(all);
  }

  // Declared before firefox and chromium, whose initialisers call home's methods and so need it
  // built first.
  FixtureHome home;
  const std::string firefox = home.Config() + "/mozilla/firefox/abc.default-esr";
  const std::string chromium = home.Config() + "/chromium";
  std::string configFile;
};

TEST_F(BrowserClean, HistoryAndSiteDataGoBookmarksAndExtensionsStay) {
  const CliResult run = Run({"--json", "clean"});
  ASSERT_EQ(0, run.exitCode) << run.err;
  // The record for places.sqlite is looked up, and only its own line, up to the next newline, is
  // checked, so another record's fields cannot satisfy the match.
  const std::string placesRecord = "{\"path\": \"" + firefox + "/places.sqlite\"";
  const size_t at = run.out.find(placesRecord);
  ASSERT_NE(std::string::npos, at) << run.out;
  EXPECT_NE(std::string::npos,
            run.out.substr(at, run.out.find('\n', at) - at)
                .find("\"deleted\": true, \"result\": \"cleaned\", "
                      "\"action\": \"clean-in-place\"}"))
      << run.out;

  EXPECT_EQ("0", QueryRows(firefox + "/places.sqlite", "SELECT count(*) FROM moz_historyvisits"));
  EXPECT_EQ("Kept",
            QueryRows(firefox + "/places.sqlite", "SELECT title FROM moz_bookmarks WHERE fk"));
  for (const std::string& gone :
       {firefox + "/cookies.sqlite", firefox + "/cookies.sqlite-wal",
        firefox + "/sessionstore-backups/recovery.jsonlz4",
        firefox + "/storage/default/https+++site.example",
        home.Cache() + "/mozilla/firefox/abc.default-esr/cache2",
        home.Cache() + "/mozilla/firefox/abc.default-esr/startupCache",
        chromium + "/Default/Cookies",
        chromium + "/Default/History", chromium + "/Default/Local Storage/leveldb",
        chromium + "/Profile 1/Cookies", home.Cache() + "/chromium/Default/Cache"})
    EXPECT_FALSE(Exists(gone)) << gone;
  // Parent folders such as sessionstore-backups and the two cache profile folders stay, even
  // though files inside them go.
  for (const std::string& kept :
       {firefox + "/prefs.js", firefox + "/sessionstore-backups",
        firefox + "/storage/default/moz-extension+++1234/idb/data",
        home.Cache() + "/mozilla/firefox/abc.default-esr", chromium + "/Default/Bookmarks",
        chromium + "/Default/Local Extension Settings/ext/000003.log",
        chromium + "/Profile 1/Bookmarks", home.Cache() + "/chromium/Default"})
    EXPECT_TRUE(Exists(kept)) << kept;
}

TEST_F(BrowserClean, ARunningBrowserIsNamedAndLeftAlone) {
  // A child is kept alive, and the SingletonLock link names this host and its pid, which makes
  // Chromium count as running.
  const HoldingChild browser([] { return true; });
  char host[256] = {};
  // host is zeroed and one byte is held back, so the name stays terminated even if it is cut.
  gethostname(host, sizeof host - 1);
  ASSERT_EQ(0, symlink((std::string(host) + "-" + std::to_string(browser.Pid())).c_str(),
                       (chromium + "/SingletonLock").c_str()));
  // Preview lists no Chromium path, still lists Firefox history, and names Chromium on a line of
  // its own.
  const CliResult preview = Run({"preview"});
  ASSERT_EQ(0, preview.exitCode) << preview.err;
  EXPECT_EQ(std::string::npos, preview.out.find(chromium)) << preview.out;
  EXPECT_NE(std::string::npos, preview.out.find("Firefox/History\thistory entries removed\t"))
      << preview.out;
  EXPECT_NE(std::string::npos,
            preview.out.find("\nChromium is running: close it to clean its data\n"))
      << preview.out;

  // The JSON clean names the running browser and leaves its cookies and cache in place.
  const CliResult clean = Run({"--json", "clean"});
  ASSERT_EQ(0, clean.exitCode) << clean.err;
  EXPECT_NE(std::string::npos, clean.out.find(", \"runningBrowsers\": [\"Chromium\"]"))
      << clean.out;
  EXPECT_TRUE(Exists(chromium + "/Default/Cookies"));
  EXPECT_TRUE(Exists(home.Cache() + "/chromium/Default/Cache/Cache_Data/data_0"));
}

TEST_F(BrowserClean, AHistoryDatabaseInUseIsNamed) {
  const std::string places = firefox + "/places.sqlite";
  // The child holds places.sqlite as a browser would, so clean cannot clean it and exits 1 with
  // the path marked in use.
  const HoldingChild holder([&] { return LockDatabaseAsBrowser(places); });
  const CliResult run = Run({"clean"});
  ASSERT_EQ(1, run.exitCode) << run.err;  // an entry stayed
  EXPECT_NE(std::string::npos, run.out.find("Not deleted: 1 entry,")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("\n" + places + ": in use: close the browser first\n"))
      << run.out;
}

}  // namespace
