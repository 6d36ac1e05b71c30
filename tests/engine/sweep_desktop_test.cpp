// The desktop's own junk on a fixture machine: a journal folder with archived, corrupt and
// active files (one held open), thumbnails old and fresh, crash folders, and a cache folder
// with a locked cache, an open one and a keep-listed one. Each option takes exactly its
// table.
#include <sys/file.h>
#include <sys/prctl.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "support/holding_child.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::set<std::string>;

// The records of `outcome` below `root`, described relative to it.
Lines Found(const SearchOutcome& outcome, const std::string& root) {
  Lines lines;
  for (const std::string& line : Describe(outcome.records, root))
    if (line.find(" /") == std::string::npos) lines.insert(line);
  return lines;
}

// A child that keeps `path` open for reading, as the journal service keeps its journal.
std::unique_ptr<HoldingChild> HoldOpen(const std::string& path) {
  return std::make_unique<HoldingChild>([path] { return open(path.c_str(), O_RDONLY) >= 0; });
}

// A child holding a lock on `path`: a POSIX record lock, or with `whole` one by flock (which
// takes folders too).
std::unique_ptr<HoldingChild> HoldLock(const std::string& path, bool whole) {
  return std::make_unique<HoldingChild>([path, whole] {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    if (whole) return flock(fd, LOCK_EX) == 0;
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &lock) == 0;
  });
}

// A child of the user `uid` that keeps `path` open, as an application its cache database
// (and, as an application started by the user, may be looked at by the user's processes).
std::unique_ptr<HoldingChild> HoldOpenAs(const std::string& path, uid_t uid) {
  return std::make_unique<HoldingChild>([path, uid] {
    const int fd = open(path.c_str(), O_RDONLY);  // kept across the change of user
    return fd >= 0 && setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0 &&
           prctl(PR_SET_DUMPABLE, 1) == 0;
  });
}

TEST(JournalArchives, OnlyClosedJournalFilesGoNeverActiveOrHeldOnes) {
  FixtureHome home;
  ShadowFolder("/var/log");
  const std::string run = ShadowFolder("/run/log/journal");
  const std::string persistent = "/var/log/journal/0123abcd";
  for (const char* name :
       {"system.journal", "user-1000.journal", "system@0001-0002-0003.journal",
        "user-1000@aa-bb-cc.journal", "system@000611-1a2b.journal~", "system.journal~",
        "held@0001-0002-0003.journal", "notes.txt", "system@.journal", "sub/system@1-2.journal"})
    WriteFile(persistent + "/" + name, "entries");
  MakeSymlink("system.journal", persistent + "/link@1-2.journal");
  WriteFile("/run/log/journal/0123abcd/system.journal", "");
  WriteFile("/run/log/journal/0123abcd/system@9-9-9.journal", "volatile");
  const auto journald = HoldOpen(persistent + "/held@0001-0002-0003.journal");
  const auto reader = HoldOpen(persistent + "/system.journal");

  auto config = QuietConfig();
  config->Settings.AdditionalOptions.JournalArchives = 1;
  AddDrive(*config, "/var/log");
  AddDrive(*config, "/run/log/journal");
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_EQ((Lines{"21 F journal/0123abcd/system@0001-0002-0003.journal",
                   "21 F journal/0123abcd/user-1000@aa-bb-cc.journal",
                   "21 F journal/0123abcd/system@000611-1a2b.journal~",
                   "21 F journal/0123abcd/system.journal~",
                   "21 F journal/0123abcd/sub/system@1-2.journal"}),
            Found(outcome, "/var/log"));
  EXPECT_EQ(Lines{"21 F 0123abcd/system@9-9-9.journal"}, Found(outcome, "/run/log/journal"));
  EXPECT_EQ(6u, outcome.records.size());

  // A normal user may not delete what the journal service owns: the sum counts it, the held
  // file too (the user cannot see who holds it; an administrator's run leaves it).
  const std::string asUser = RunAsUser(kOrdinaryUid, [&] {
    const SearchOutcome seen = RunSearch(*config);
    return std::to_string(seen.records.size()) + " records, " +
           std::to_string(seen.needsAdmin.count) + " need the administrator";
  });
  EXPECT_EQ("0 records, 7 need the administrator", asUser);

  // Off, or the drive not ticked: nothing.
  config->Settings.Drives.Entries[0].Ticked = 0;
  EXPECT_EQ(Lines{"21 F 0123abcd/system@9-9-9.journal"},
            Found(RunSearch(*config), "/run/log/journal"));
  config->Settings.AdditionalOptions.JournalArchives = 0;
  EXPECT_TRUE(RunSearch(*config).records.empty());
}

TEST(JournalArchives, ArchivedNamesAreToldApartFromActiveOnes) {
  const struct {
    const char* name;
    bool archived;
  } rows[] = {
      {"system.journal", false},       {"user-1000.journal", false},
      {"system@a-b-c.journal", true},  {"user-1000@a-b-c.journal", true},
      {"system@a-b.journal~", true},   {"system.journal~", true},
      {".journal~", false},            {"@x.journal", false},
      {"system@.journal", false},      {"system@a-b-c.journal.gz", false},
      {"system@a-b-c.journa", false},  {"journal", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.archived, IsJournalArchiveName(row.name));
  }
}

// The thumbnail cache is a drive of its own here, made with aged entries.
TEST(Thumbnails, OldFilesGoTheFoldersAndFreshOnesStay) {
  FixtureHome home;
  const std::string stage = MakeFixtureDir("thumbs");
  for (const char* file : {"normal/old.png", "normal/fresh.png", "large/old.png",
                           "x-large/read-lately.png", "fail/gnome-thumbnail-factory/old.png"})
    WriteFile(stage + "/" + file, "png");
  const std::vector<EntryAge> ages = {
      {"normal", 48, 48, 48},         {"normal/old.png", 48, 48, 48},
      {"normal/fresh.png", 1, 1, 1},  {"large", 48, 48, 48},
      {"large/old.png", 30, 30, 30},  {"x-large/read-lately.png", 2, 48, 48},
      {"fail/gnome-thumbnail-factory/old.png", 72, 72, 72},
  };
  const std::string thumbnails = home.Cache() + "/thumbnails";
  MakeDirs(thumbnails);
  LoopMountAgedTree(stage, ages, thumbnails);
  const struct {
    uint32_t minimumAge;
    Lines expected;
  } rows[] = {
      {24, {"22 F normal/old.png", "22 F large/old.png",
            "22 F fail/gnome-thumbnail-factory/old.png"}},
      {0, {"22 F normal/old.png", "22 F normal/fresh.png", "22 F large/old.png",
           "22 F x-large/read-lately.png", "22 F fail/gnome-thumbnail-factory/old.png"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.minimumAge);
    auto config = QuietConfig();
    config->Settings.AdditionalOptions.Thumbnails = 1;
    config->Settings.AdditionalOptions.TemporaryMinimumAge = row.minimumAge;
    AddDrive(*config, home.Drive());
    AddDrive(*config, thumbnails);
    EXPECT_EQ(row.expected, Found(RunSearch(*config), thumbnails));
  }
}

TEST(CrashReports, TheFilesOfEveryCrashFolderGoAndNoFolder) {
  FixtureHome home;
  ShadowFolder("/var/crash");
  ShadowFolder("/var/lib/systemd/coredump");
  WriteFile("/var/crash/_usr_bin_app.1000.crash", "report");
  WriteFile("/var/crash/_usr_bin_app.1000.upload", "");
  WriteFile("/var/lib/systemd/coredump/core.app.1000.abc.123.zst", "core");
  const std::string firefox = home.Home() + "/.mozilla/firefox";
  WriteFile(firefox + "/profiles.ini", "[Profile0]\nPath=p.default\n");
  WriteFile(firefox + "/Crash Reports/pending/abc.dmp", "dump");
  WriteFile(firefox + "/Crash Reports/pending/abc.extra", "{}");
  WriteFile(firefox + "/Crash Reports/InstallTime20240101", "kept");
  WriteFile(firefox + "/p.default/minidumps/def.dmp", "dump");
  WriteFile(firefox + "/p.default/places.sqlite", "kept");
  WriteFile(home.Config() + "/chromium/Crash Reports/pending/x.dmp", "dump");
  WriteFile(home.Config() + "/chromium/Default/History", "kept");
  const struct {
    uint32_t minimumAge;
    size_t records;
  } rows[] = {{0, 7}, {24, 0}};  // every file here was written a moment ago
  for (const auto& row : rows) {
    SCOPED_TRACE(row.minimumAge);
    auto config = QuietConfig();
    config->Settings.AdditionalOptions.CrashReports = 1;
    config->Settings.AdditionalOptions.TemporaryMinimumAge = row.minimumAge;
    for (const char* drive : {"/var/crash", "/var/lib/systemd/coredump"}) AddDrive(*config, drive);
    AddDrive(*config, home.Drive());
    const SearchOutcome outcome = RunSearch(*config);
    EXPECT_EQ(row.records, outcome.records.size());
    if (row.records == 0) continue;
    EXPECT_EQ((Lines{"23 F _usr_bin_app.1000.crash", "23 F _usr_bin_app.1000.upload"}),
              Found(outcome, "/var/crash"));
    EXPECT_EQ(Lines{"23 F core.app.1000.abc.123.zst"},
              Found(outcome, "/var/lib/systemd/coredump"));
    EXPECT_EQ((Lines{"23 F .mozilla/firefox/Crash Reports/pending/abc.dmp",
                     "23 F .mozilla/firefox/Crash Reports/pending/abc.extra",
                     "23 F .mozilla/firefox/p.default/minidumps/def.dmp",
                     "23 F .config/chromium/Crash Reports/pending/x.dmp"}),
              Found(outcome, home.Home()));
  }
}

// The cache folder holds caches of every kind: the ones that go, the ones other options take,
// the keep-listed ones and the ones a running application holds. The user searches; the
// locks are root's, whose open files the user cannot see: only the system's list of locks
// tells of them.
TEST(ApplicationCaches, TakesTheCacheFolderButWhatIsKeptHeldOrSweptElsewhere) {
  FixtureHome home;
  const std::string cache = home.Cache();
  for (const char* file :
       {"pip/http/a/b", "fontconfig/abc-le64.cache-7", "loose.bin", "thumbnails/normal/t.png",
        "mozilla/firefox/p.default/cache2/entries/E", "google-chrome/Default/Cache/Cache_Data/d",
        "JetBrains/IdeaIC/index/i", "locked/lockfile", "locked/data/x", "flocked/deep/lock",
        "flocked/other", "open/db.sqlite", "open/sub/blob", "dirlock/inside/x"})
    WriteFile(cache + "/" + file, "cache");
  WriteFile(home.Home() + "/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=p.default\n");
  SetOwnerOfTree(home.Home(), kOrdinaryUid);
  const auto recordLock = HoldLock(cache + "/locked/lockfile", false);
  const auto fileLock = HoldLock(cache + "/flocked/deep/lock", true);
  const auto folderLock = HoldLock(cache + "/dirlock", true);
  const auto openCache = HoldOpenAs(cache + "/open/db.sqlite", kOrdinaryUid);
  const struct {
    const char* row;
    TStringList keep;
    const char* expected;
  } rows[] = {
      {"JetBrains kept",
       {"JetBrains", "ccache"},
       "24 D fontconfig;24 D pip;24 D pip/http;24 D pip/http/a;"
       "24 F fontconfig/abc-le64.cache-7;24 F loose.bin;24 F pip/http/a/b;"},
      {"pip kept, JetBrains not",
       {"p?p"},
       "24 D JetBrains;24 D JetBrains/IdeaIC;24 D JetBrains/IdeaIC/index;24 D fontconfig;"
       "24 F JetBrains/IdeaIC/index/i;24 F fontconfig/abc-le64.cache-7;24 F loose.bin;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    auto config = QuietConfig();
    config->Settings.AdditionalOptions.ApplicationCaches = 1;
    config->Settings.AdditionalOptions.ApplicationCacheKeepList = row.keep;
    AddDrive(*config, home.Drive());
    EXPECT_EQ(row.expected, RunAsUser(kOrdinaryUid, [&] {
                std::string found;
                for (const std::string& line : Found(RunSearch(*config), cache)) found += line + ";";
                return found;
              }));
  }
}

// A cache younger than the minimum age stays with the folders holding it; a cache of another
// user is not this user's to take.
TEST(ApplicationCaches, YoungEntriesStayAndOffTakesNothing) {
  FixtureHome home;
  WriteFile(home.Cache() + "/pip/a", "");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.ApplicationCaches = 1;
  config->Settings.AdditionalOptions.TemporaryMinimumAge = 24;
  AddDrive(*config, home.Drive());
  EXPECT_TRUE(RunSearch(*config).records.empty());
  config->Settings.AdditionalOptions.TemporaryMinimumAge = 0;
  config->Settings.AdditionalOptions.ApplicationCaches = 0;
  EXPECT_TRUE(RunSearch(*config).records.empty());
}

}  // namespace
