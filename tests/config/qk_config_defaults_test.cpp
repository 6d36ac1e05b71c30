// The factory defaults, entry for entry, and what they take from the machine.
#include <algorithm>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "i18n/gnugettext.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "system/qk_paths.h"

namespace sweepline::test {
namespace {

// The expected factory file search masks in order, 44 entries; ExpectListsEqual compares position
// by position, so a reordering fails as well as a missing mask.
const TStringList kExpectedSearchMasks = {
    "*.---",        "*.$$$",        "*.??~",        "*.?~?",         "*._mp",
    "*.~*",         "*.001",        "*.002",        "*.alt",         "*.bak",
    "*.cb",         "*.cln",        "*.cor",        "*.cpy",         "*.dmp",
    "*.err",        "*.fix",        "*.fts",        "*.gid",         "*.nav",
    "*.old",        "*.prv",        "*.qdk",        "*.sc0",         "*.sik",
    "*.syd",        "*.tmp",        "*.ubk",        "*.umb",         "*.ump",
    "*~.*",         "~*.*",         "0???????.nch", "bootlog.txt",   "chkdsk.chk",
    "Deleted Items.dbx", "drwtsn32.log", "file*.chk", "modem.log",   "mscreate.dir",
    "scandisk.log", "swapfile.*",   "Thumbs.db",
    "*~",  // editors' backups, on Linux only
};

// The expected factory file exceptions, 27 entries, compared in order like the search masks.
const TStringList kExpectedFileExceptions = {
    "AUTOEXEC.BAT",  "boot.ini",    "CONFIG.SYS",  "DATA.BAK",    "Data.sav",
    "EDB.chk",       "INFO2",       "INSTAL.log",  "INSTALL.log", "IO.SYS",
    "MSDOS.SYS",     "MSFORMS.exd", "NTGRDT.log",  "OPA??.bak",   "REFEDIT.EXD",
    "Script.bak",    "SETUP LOG File.log", "System.bak", "System.old", "UNINSTAL.log",
    "UNINSTALL.log", "UNPATCH.bak", "User.old",    "WBEMESS.log", "Win.bak",
    "Win.old",       "WNCCDCTL.log",
};

// A size mismatch stops this helper through ASSERT_EQ but not its caller, so the other fields
// still get checked; entry numbers are reported counting from 1.
void ExpectListsEqual(const TStringList& expected, const TStringList& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(expected[i], actual[i]) << "entry " << i + 1;
}

// Checks every field that does not depend on the machine; browser ticks and drives are left to the
// tests further down.
void ExpectFactoryRecord(const TQKRecordConfig& record) {
  {
    SCOPED_TRACE("FileSearchMasks");
    ExpectListsEqual(kExpectedSearchMasks, record.FileSearchMasks);
  }
  {
    SCOPED_TRACE("Exceptions.FileMasks");
    ExpectListsEqual(kExpectedFileExceptions, record.Exceptions.FileMasks);
  }
  EXPECT_EQ((TStringList{"$hf_mig$", "winsxs"}), record.Exceptions.DirectoryMasks);
  EXPECT_EQ(dmRemove, record.DeleteFiles.Mode);
  EXPECT_EQ(1, record.DeleteFiles.ConformationDialog);
  EXPECT_EQ(1, record.Browsers.Options.Cookies);
  EXPECT_EQ(1, record.Browsers.Options.Cache);
  EXPECT_EQ(1, record.Browsers.Options.History);
  const TQKAdditionalOptions& a = record.AdditionalOptions;
  for (TQKFlag flag : {a.FileSearchMasks, a.TemporaryDirectory, a.RecentDocuments, a.RecycleBin,
                       a.OldUpdateFiles, a.SystemLog, a.JournalArchives, a.Thumbnails,
                       a.CrashReports})
    EXPECT_EQ(1, flag);
  EXPECT_EQ(0, a.ApplicationCaches) << "caches are taken only when asked for";
  // Only these five names must be present; the keep list may hold others in any order.
  for (const char* kept : {"ccache", "JetBrains", "huggingface", "pypoetry", "tracker3"})
    EXPECT_NE(a.ApplicationCacheKeepList.end(), std::find(a.ApplicationCacheKeepList.begin(),
                                                          a.ApplicationCacheKeepList.end(), kept))
        << kept;
  // The expected value follows whatever language the translation instance reports, not a fixed
  // code.
  EXPECT_EQ(DefaultInstance().GetCurrentLanguage(), record.Language);
}

TEST(ConfigDefaults, SettingsAndDefaultsHoldTheFactoryValuesEntryForEntry) {
  // The file name is stored as given; Defaults and Settings must hold the factory values whatever
  // it names.
  const TQKConfig config("does-not-matter.dat");
  EXPECT_EQ("does-not-matter.dat", config.FileName);
  {
    SCOPED_TRACE("Defaults");
    ExpectFactoryRecord(config.Defaults);
  }
  {
    SCOPED_TRACE("Settings");
    ExpectFactoryRecord(config.Settings);
  }
}

TEST(ConfigDefaults, BrowserTicksFollowDetection) {
  const std::string data = MakeFixtureDir("data");
  ScopedEnv dataHome("XDG_DATA_HOME", data);
  // Pointing the system data folders at an empty fixture leaves only the two desktop files below
  // to be found.
  ScopedEnv dataDirs("XDG_DATA_DIRS", MakeFixtureDir("no-system-data"));
  WriteFile(data + "/applications/firefox.desktop", "[Desktop Entry]\nExec=firefox\n");
  WriteFile(data + "/applications/google-chrome.desktop", "[Desktop Entry]\nExec=chrome\n");

  const TQKConfig config("x.dat");
  // InstalledBrowsers holds what was detected, apart from the ticks written into the records
  // below.
  EXPECT_FALSE(config.InstalledBrowsers.InternetExplorer);  // never on Linux
  EXPECT_TRUE(config.InstalledBrowsers.Firefox);
  EXPECT_FALSE(config.InstalledBrowsers.Opera);
  EXPECT_FALSE(config.InstalledBrowsers.Safari);
  EXPECT_TRUE(config.InstalledBrowsers.Chrome);
  // Both records must tick exactly the browsers that detection found, as 1 or 0.
  for (const TQKRecordConfig* record : {&config.Defaults, &config.Settings}) {
    EXPECT_EQ(0, record->Browsers.InternetExplorer);
    EXPECT_EQ(1, record->Browsers.Firefox);
    EXPECT_EQ(0, record->Browsers.Opera);
    EXPECT_EQ(0, record->Browsers.Safari);
    EXPECT_EQ(1, record->Browsers.Chrome);
  }
}

TEST(ConfigDefaults, DrivesAreTheMachinesWithRootAndHomeTicked) {
  const std::string home = MakeFixtureDir("home-drive");
  // Two bind mounts add entries to the machine's drive list; only the one that HOME names is
  // expected to be ticked.
  BindMountOnItself(home);
  ScopedEnv homeVar("HOME", home);
  const std::string other = MakeFixtureDir("other-drive");
  BindMountOnItself(other);

  const TQKConfig config("x.dat");
  const std::vector<DriveRecord> machine = TQKPaths::ListDrives();
  const std::vector<TQKDriveEntry>& entries = config.Settings.Drives.Entries;
  // The entries must follow ListDrives one for one, in the same order.
  ASSERT_EQ(machine.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].Letter);
    EXPECT_EQ(machine[i].root, entries[i].Letter);
    // Only the root and the home mount are ticked; other-drive, though mounted too, must stay at
    // 0.
    const bool ticked = entries[i].Letter == "/" || entries[i].Letter == home;
    EXPECT_EQ(ticked ? 1 : 0, entries[i].Ticked);
    // Defaults and Settings must agree drive for drive, in letter and tick.
    EXPECT_EQ(entries[i].Letter, config.Defaults.Drives.Entries[i].Letter);
    EXPECT_EQ(entries[i].Ticked, config.Defaults.Drives.Entries[i].Ticked);
  }
}

TEST(ConfigDefaults, FillingARecordTwiceGivesTheSameRecord) {
  const TQKConfig config("x.dat");
  TQKRecordConfig record = config.Defaults;
  record.FileSearchMasks.push_back("*.extra");
  // The extra mask and drive must disappear: filling replaces the lists rather than adding to
  // them.
  record.Drives.Entries.push_back(TQKDriveEntry{1, "/nowhere"});
  config.GetDefaults(record);
  // A second fill over the result must give the same record again, with nothing appended twice.
  config.GetDefaults(record);
  EXPECT_EQ(config.Defaults.FileSearchMasks, record.FileSearchMasks);
  ASSERT_EQ(config.Defaults.Drives.Entries.size(), record.Drives.Entries.size());
  for (size_t i = 0; i < record.Drives.Entries.size(); ++i)
    EXPECT_EQ(config.Defaults.Drives.Entries[i].Letter, record.Drives.Entries[i].Letter);
}

TEST(ConfigDefaults, DefaultFileLiesInTheConfigFolder) {
  const std::string home = MakeFixtureDir("home");
  ScopedEnv homeVar("HOME", home);
  {
    // With XDG_CONFIG_HOME unset the file falls back to HOME/.config/sweepline/system.dat.
    ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(home + "/.config/sweepline/system.dat", DefaultConfigFileName());
  }
  // Root takes a settings folder only when it is one of root's own (a missing one is not).
  const std::string elsewhere = MakeFixtureDir("elsewhere");
  ScopedEnv config("XDG_CONFIG_HOME", elsewhere);
  EXPECT_EQ(elsewhere + "/sweepline/system.dat", DefaultConfigFileName());
  // This setting replaces the previous one; /etc/elsewhere is a missing folder, so the home
  // fallback is expected.
  ScopedEnv missing("XDG_CONFIG_HOME", "/etc/elsewhere");
  EXPECT_EQ(home + "/.config/sweepline/system.dat", DefaultConfigFileName());
}

}  // namespace
}  // namespace sweepline::test
