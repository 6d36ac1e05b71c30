// Browser detection from desktop entries in fixture XDG data folders.
#include "system/qk_browsers.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"

namespace sweepline::test {
namespace {

// The smallest entry that counts as launchable: a [Desktop Entry] group with a non-blank Exec key.
// Most cases below reuse it.
const char* const kLaunchable = "[Desktop Entry]\nType=Application\nName=B\nExec=browser %u\n";

// Fresh, empty application folders: the user's data folder and two system data folders.
class BrowsersTest : public testing::Test {
 protected:
  // Members are built in declaration order, so base_ exists before the two ScopedEnv members use
  // it, and browsers_ is built last, with the variables already set. XDG_DATA_DIRS lists two
  // folders separated by a colon, the second with a trailing slash, so detection must accept both
  // forms.
  BrowsersTest()
      : base_(MakeFixtureDir("xdg")),
        dataHome_("XDG_DATA_HOME", base_ + "/home-data"),
        dataDirs_("XDG_DATA_DIRS", base_ + "/sys1:" + base_ + "/sys2/") {}

  // Paths below XDG_DATA_HOME's applications folder; WriteFile is expected to create the folders
  // on the way.
  std::string UserEntry(const std::string& name) const {
    return base_ + "/home-data/applications/" + name;
  }
  // Only the second system folder is used, the one given with a trailing slash, so a match here
  // proves that form is searched.
  std::string SystemEntry(const std::string& name) const {
    return base_ + "/sys2/applications/" + name;
  }

  std::string base_;
  ScopedEnv dataHome_;
  ScopedEnv dataDirs_;
  // One object is asked again after entries are written or unlinked, as the tests below do. The
  // answers change, so each Has call looks at the folders afresh.
  TQKBrowsers browsers_;
};

// With all three application folders empty, every query answers false.
TEST_F(BrowsersTest, NothingRegisteredFindsNothing) {
  EXPECT_FALSE(browsers_.HasInternetExplorer()) << "Linux has no Internet Explorer";
  EXPECT_FALSE(browsers_.HasFirefox());
  EXPECT_FALSE(browsers_.HasOpera());
  EXPECT_FALSE(browsers_.HasSafari());
  EXPECT_FALSE(browsers_.HasChrome());
}

// Each of the four names is tried once in the user folder and once in the system folder. Unlinking
// the entry straight after must turn the answer back to false, which also keeps each case from
// leaking into the next.
TEST_F(BrowsersTest, FirefoxUnderAnyOfItsNamesInAnyDataFolder) {
  for (const char* name : {"firefox.desktop", "firefox-esr.desktop", "firefox_firefox.desktop",
                           "org.mozilla.firefox.desktop"}) {
    for (bool inUserFolder : {true, false}) {
      SCOPED_TRACE(std::string(name) + (inUserFolder ? " (user)" : " (system)"));
      const std::string entry = inUserFolder ? UserEntry(name) : SystemEntry(name);
      WriteFile(entry, kLaunchable);
      EXPECT_TRUE(browsers_.HasFirefox());
      // ASSERT, because an entry that could not be removed would make every later case
      // meaningless.
      ASSERT_EQ(0, unlink(entry.c_str()));
      EXPECT_FALSE(browsers_.HasFirefox());
    }
  }
}

struct EntryCase {
  const char* name;
  const char* content;
  bool detected;
};

// Every case overwrites the same user entry, so no state carries over between cases. The Exec key
// must be non-blank and must sit in the [Desktop Entry] group. A key in another group, a key with
// no group at all, or an empty file does not count.
TEST_F(BrowsersTest, AnEntryCountsOnlyWhenItNamesACommand) {
  const EntryCase cases[] = {
      {"command", "[Desktop Entry]\nExec=firefox %u\n", true},
      {"empty command", "[Desktop Entry]\nName=Firefox\nExec=\n", false},
      {"blank command", "[Desktop Entry]\nExec=   \n", false},
      {"no command", "[Desktop Entry]\nName=Firefox\n", false},
      {"command in another group only", "[Desktop Action new]\nExec=firefox\n", false},
      {"not a key file", "Exec=firefox\n", false},
      {"empty file", "", false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(UserEntry("firefox.desktop"), c.content);
    EXPECT_EQ(c.detected, browsers_.HasFirefox());
  }
}

// The rule for HasOpera is looser than for HasFirefox: any readable file whose name starts with
// "opera" and ends in ".desktop" is enough, whatever it holds.
TEST_F(BrowsersTest, OperaByItsEntryOrByAnyReadableOperaEntry) {
  WriteFile(SystemEntry("opera.desktop"), kLaunchable);
  EXPECT_TRUE(browsers_.HasOpera());

  // The same file is rewritten without a command and still counts, unlike the Firefox and Chrome
  // entries.
  WriteFile(SystemEntry("opera.desktop"), "[Desktop Entry]\nExec=\n");
  EXPECT_TRUE(browsers_.HasOpera()) << "a readable opera*.desktop is enough";

  ASSERT_EQ(0, unlink(SystemEntry("opera.desktop").c_str()));
  // An empty file under a longer name in the user folder also counts.
  WriteFile(UserEntry("opera-beta.desktop"), "");
  EXPECT_TRUE(browsers_.HasOpera());

  ASSERT_EQ(0, unlink(UserEntry("opera-beta.desktop").c_str()));
  // Three near misses that must not count: the wrong suffix, a name that does not start with
  // "opera", and a directory whose name ends in ".desktop".
  WriteFile(UserEntry("operator.txt"), kLaunchable);
  WriteFile(UserEntry("my-opera.desktop"), kLaunchable);
  // WriteFile has to create the folder to hold x, so this name exists only as a directory.
  WriteFile(UserEntry("opera-folder.desktop/x"), "");  // a folder is no entry
  EXPECT_FALSE(browsers_.HasOpera());
}

// Each name alone turns HasChrome true without touching HasOpera. The entry is unlinked after each
// name, so every name is tried on empty folders.
TEST_F(BrowsersTest, ChromeSettingCoversTheChromiumFamilyByItsEntries) {
  for (const char* name :
       {"google-chrome.desktop", "google-chrome-beta.desktop", "google-chrome-unstable.desktop",
        "com.google.Chrome.desktop", "chromium.desktop", "chromium-browser.desktop",
        "chromium_chromium.desktop", "org.chromium.Chromium.desktop", "brave-browser.desktop",
        "brave_brave.desktop", "com.brave.Browser.desktop", "vivaldi-stable.desktop",
        "vivaldi_vivaldi-stable.desktop", "com.vivaldi.Vivaldi.desktop",
        "microsoft-edge.desktop", "microsoft-edge-beta.desktop", "microsoft-edge-dev.desktop",
        "com.microsoft.Edge.desktop"}) {
    SCOPED_TRACE(name);
    WriteFile(UserEntry(name), kLaunchable);
    EXPECT_TRUE(browsers_.HasChrome());
    EXPECT_FALSE(browsers_.HasOpera());
    ASSERT_EQ(0, unlink(UserEntry(name).c_str()));
    EXPECT_FALSE(browsers_.HasChrome());
  }
  // For this family, as for HasFirefox, an entry with an empty Exec is not enough.
  WriteFile(UserEntry("chromium.desktop"), "[Desktop Entry]\nExec=\n");
  EXPECT_FALSE(browsers_.HasChrome()) << "an entry without a command";
}

// A browser unpacked into a folder of its own is registered nowhere; its profile shows it.
TEST_F(BrowsersTest, AnExistingProfileFolderCountsAsInstalled) {
  // The folder must be a profile folder below a known configuration folder: Default or "Profile N"
  // counts, the bare configuration folder and "Default.bak" do not. The one folder that counts as
  // it stands is the one below .config/opera, with no profile folder inside.
  const struct {
    const char* folder;
    bool chrome;
    bool opera;
  } cases[] = {
      {".config/chromium", false, false},  // no profile in it
      {".config/chromium/Default", true, false},
      {".config/BraveSoftware/Brave-Browser/Profile 2", true, false},
      {"snap/chromium/common/chromium/Default", true, false},
      {".var/app/com.microsoft.Edge/config/microsoft-edge/Default", true, false},
      {".config/google-chrome/Default.bak", false, false},
      {".config/opera", false, true},  // Opera keeps its one profile in the folder itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // A new home for each case, so a Preferences file written earlier is not seen again.
    const std::string home = MakeFixtureDir("home");
    ScopedEnv homeVar("HOME", home);
    ScopedEnv config("XDG_CONFIG_HOME", home + "/.config");
    // The Preferences file marks the folder; WriteFile creates the folders above it.
    WriteFile(home + "/" + c.folder + "/Preferences", "{}");
    EXPECT_EQ(c.chrome, browsers_.HasChrome());
    EXPECT_EQ(c.opera, browsers_.HasOpera());
  }
}

// Even a launchable entry under this name never counts.
TEST_F(BrowsersTest, SafariIsNeverFound) {
  WriteFile(UserEntry("safari.desktop"), kLaunchable);
  EXPECT_FALSE(browsers_.HasSafari());
}

// HOME and the current folder are both base_, so relative values would find the entries just
// written there. The false answer shows they are ignored, and the true answer after writing below
// HOME shows the default folder under HOME is used instead.
TEST_F(BrowsersTest, RelativeDataFoldersAreIgnored) {
  ScopedEnv currentHome("HOME", base_);
  ScopedEnv relativeHome("XDG_DATA_HOME", std::string("home-data"));
  ScopedEnv relativeDirs("XDG_DATA_DIRS", std::string("sys2"));
  WriteFile(UserEntry("firefox.desktop"), kLaunchable);
  WriteFile(SystemEntry("firefox.desktop"), kLaunchable);
  ScopedCurrentDirectory inBase(base_);
  EXPECT_FALSE(browsers_.HasFirefox()) << "a relative data folder was followed";
  WriteFile(base_ + "/.local/share/applications/firefox.desktop", kLaunchable);
  EXPECT_TRUE(browsers_.HasFirefox()) << "the default below HOME was not used";
}

}  // namespace
}  // namespace sweepline::test
