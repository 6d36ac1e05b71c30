/*
 * Checks the sweeps aimed at fixed system places: temporary folders, the recent-documents list,
 * trash folders, package caches and rotated logs. Each test builds the place with FixtureHome,
 * ShadowFolder or fixture mounts, switches on one AdditionalOptions flag and compares the records
 * Below a root. Several tests also check order, counts or ownership, and one runs the search both
 * as an ordinary user and as the test process.
 */
#include <sys/mount.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <ctime>
#include <set>

#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

std::set<std::string> AsSet(const Lines& lines) { return {lines.begin(), lines.end()}; }

// Records of `outcome` below `root` only, described relative to it.
Lines Below(const SearchOutcome& outcome, const std::string& root) {
  Lines lines;
  for (const std::string& line : Describe(outcome.records, root))
    if (line.find(" /") == std::string::npos) lines.push_back(line);
  return lines;
}

// Taken below TMPDIR: the leftover file and the folder old with all it holds, each folder recorded
// too. Left: the X11 and ICE folders, the X lock, xauth, ksocket, ssh and systemd-private entries,
// and the socket. In /var/tmp only systemd-private-1 is left.
TEST(TemporaryDirectorySweep, TakesBothFoldersButNotTheDesktopSessionFiles) {
  FixtureHome home;
  ShadowFolder("/var/tmp");
  for (const char* name : {"leftover", ".X11-unix/X0", ".X0-lock", ".ICE-unix/123",
                           "xauth_AbCdEf", "ksocket-user/klauncher", "ssh-XXXX/agent.1",
                           "systemd-private-abc-colord.service-x/tmp/f", "old/nested/f"})
    WriteFile(home.Tmp() + "/" + name, "");
  MakeSocket(home.Tmp() + "/some.sock");
  WriteFile("/var/tmp/systemd-private-1/x", "");
  WriteFile("/var/tmp/cache-file", "");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.TemporaryDirectory = 1;
  AddDrive(*config, home.Drive());
  AddDrive(*config, "/var/tmp");
  const SearchOutcome outcome = RunSearch(*config);
  const Lines tmp = Below(outcome, home.Tmp());
  EXPECT_EQ(AsSet({"16 F leftover", "16 D old", "16 D old/nested", "16 F old/nested/f"}),
            AsSet(tmp));
  EXPECT_EQ(Lines{"16 F cache-file"}, Below(outcome, "/var/tmp"));
  // Five in all: four below TMPDIR plus cache-file, so nothing else from either folder.
  EXPECT_EQ(5u, outcome.records.size());
  EXPECT_EQ(outcome.records.back().Path(), "/var/tmp/cache-file") << "TMPDIR comes first";
}

// An entry's age counts from the newest of its access, modification and status change, and a
// folder is as young as the youngest entry below it: a tree unpacked a moment ago (old
// modification times, fresh status changes) or a file read lately stays.
TEST(TemporaryDirectorySweep, FreshEntriesStayWithTheFoldersHoldingThem) {
  FixtureHome home;
  // The tree is staged in one folder, then LoopMountAgedTree gives it the listed ages as seen from
  // drive; TMPDIR names its tmp folder.
  const std::string drive = MakeFixtureDir("aged");
  const std::string t = drive + "/tmp";
  const std::string stage = MakeFixtureDir("stage") + "/tmp";
  for (const char* file : {"old-file", "fresh-file", "build/deep/fresh.o", "build/deep/old.o",
                           "build/old.o", "archive/a/b", "new-empty/x", "read-lately",
                           "changed-lately", "unpacked/x/y", "unpacked/x/z"})
    WriteFile(stage + "/" + file, "");
  // Entry and its access, modification and status-change ages in hours.
  std::vector<EntryAge> ages = {
      {"old-file", 30, 30, 30},         {"fresh-file", 1, 1, 1},
      {"build", 48, 48, 48},            {"build/deep", 48, 48, 48},
      {"build/deep/fresh.o", 0, 0, 0},  {"build/deep/old.o", 48, 48, 48},
      {"build/old.o", 48, 48, 48},      {"archive", 72, 72, 72},
      {"archive/a", 72, 72, 72},        {"archive/a/b", 72, 72, 72},
      {"new-empty", 2, 2, 2},           {"new-empty/x", 30, 30, 30},
      {"read-lately", 1, 48, 48},       {"changed-lately", 48, 48, 1},
      {"unpacked", 48, 48, 48},         {"unpacked/x", 48, 48, 48},
      {"unpacked/x/y", 48, 48, 48},     {"unpacked/x/z", 48, 48, 0},
  };
  // Ages are relative to the staged tree's root, which holds tmp, hence the prefix.
  for (EntryAge& age : ages) age.path = "tmp/" + age.path;
  LoopMountAgedTree(FolderOfPath(stage), ages, drive);
  ScopedEnv tmpdir("TMPDIR", t);
  // At 24 hours: old-file (30 h) goes, fresh-file (1 h) stays; build and build/deep are 48 h but
  // hold fresh.o at 0 h, so both stay while their old .o files go; new-empty (2 h) stays though
  // its x (30 h) goes; read-lately and changed-lately stay on one fresh time each; z's fresh
  // status change keeps unpacked and unpacked/x, so only y goes. At 0 everything goes.
  struct Row {
    uint32_t minimumAge;
    std::set<std::string> expected;
  } rows[] = {
      {24, {"16 F old-file", "16 F build/deep/old.o", "16 F build/old.o", "16 D archive",
            "16 D archive/a", "16 F archive/a/b", "16 F new-empty/x", "16 F unpacked/x/y"}},
      {0, {"16 F old-file", "16 F fresh-file", "16 D build", "16 D build/deep",
           "16 F build/deep/fresh.o", "16 F build/deep/old.o", "16 F build/old.o",
           "16 D archive", "16 D archive/a", "16 F archive/a/b", "16 D new-empty",
           "16 F new-empty/x", "16 F read-lately", "16 F changed-lately", "16 D unpacked",
           "16 D unpacked/x", "16 F unpacked/x/y", "16 F unpacked/x/z"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.minimumAge);
    auto config = QuietConfig();
    config->Settings.AdditionalOptions.TemporaryDirectory = 1;
    config->Settings.AdditionalOptions.TemporaryMinimumAge = row.minimumAge;
    AddDrive(*config, drive);
    const Lines found = Below(RunSearch(*config), t);
    EXPECT_EQ(row.expected, AsSet(found));
    // Each folder still comes before what it holds.
    for (size_t i = 1; i < found.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_EQ(std::string::npos, found[j].find(found[i].substr(5) + "/")) << found[j];
  }
}

// A folder that holds a socket on which a process listens belongs to a running service:
// nothing in it goes, whatever its age (its pid file, its other files, its subfolders).
TEST(TemporaryDirectorySweep, AFolderWithAListeningSocketIsInUse) {
  // service's socket has a live listener, so nothing in it is taken; stopped's socket has none, so
  // stopped and its pid file go, the socket itself unrecorded.
  FixtureHome home;
  const std::string t = home.Tmp();
  for (const char* file : {"service/app.pid", "service/sub/state", "stopped/app.pid", "loose"})
    WriteFile(t + "/" + file, "");
  MakeSocket(t + "/stopped/app.sock");  // bound once, nobody listens
  ListeningSocket live(t + "/service/app.sock");
  ASSERT_TRUE(live.listening());
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.TemporaryDirectory = 1;
  AddDrive(*config, home.Drive());
  EXPECT_EQ(AsSet({"16 D stopped", "16 F stopped/app.pid", "16 F loose"}),
            AsSet(Below(RunSearch(*config), t)));
}

TEST(TemporaryDirectorySweep, LeavesOtherUsersEntriesUnlessRoot) {
  FixtureHome home;
  // These keep the test process's owner; only mine and mine/inside go to kOrdinaryUid.
  WriteFile(home.Tmp() + "/root-file", "");
  WriteFile(home.Tmp() + "/root-dir/inside", "");
  WriteFile(home.Tmp() + "/mine/inside", "");
  for (const char* name : {"/mine", "/mine/inside"}) SetOwner(home.Tmp() + name, kOrdinaryUid);
  chmod(home.Tmp().c_str(), 01777);
  // Builds a fresh config per call and joins the sorted records with ";", so each run compares as
  // one string.
  auto search = [&] {
    auto config = QuietConfig();
    config->Settings.AdditionalOptions.TemporaryDirectory = 1;
    AddDrive(*config, home.Drive());
    std::string out;
    for (const std::string& line : AsSet(Below(RunSearch(*config), home.Tmp())))
      out += line + ";";
    return out;
  };
  // The ordinary user takes only its own entries; the direct call also takes root-dir and
  // root-file.
  EXPECT_EQ("16 D mine;16 F mine/inside;", RunAsUser(kOrdinaryUid, search));
  EXPECT_EQ("16 D mine;16 D root-dir;16 F mine/inside;16 F root-dir/inside;16 F root-file;",
            search());
}

TEST(RecentDocumentsSweep, TakesOnlyTheListOfRecentFiles) {
  // Only recently-used.xbel is taken: the .bak beside it and the applications folder stay, and a
  // count of one rules out records anywhere else.
  FixtureHome home;
  WriteFile(home.Data() + "/recently-used.xbel", "<xbel/>");
  WriteFile(home.Data() + "/applications/app.desktop", "");
  WriteFile(home.Data() + "/recently-used.xbel.bak", "");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.RecentDocuments = 1;
  AddDrive(*config, home.Drive());
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_EQ(Lines{"17 F recently-used.xbel"}, Below(outcome, home.Data()));
  EXPECT_EQ(1u, outcome.records.size());
  // Not on a ticked drive: nothing.
  config->Settings.Drives.Entries[0].Ticked = 0;
  EXPECT_TRUE(RunSearch(*config).records.empty());
}

TEST(RecycleBinSweep, TakesTheContentsOfEveryTrashOfTheDriveInOrder) {
  // A shared .Trash counts only with the sticky bit and only its numeric folders, so abc is passed
  // by; .Trash-x and .Trash- lack digits after the dash. In each trash, files, info and expunged
  // come in that order, with expunged's folder recorded and directorysizes not. The mount in
  // .Trash-1002 keeps underneath out.
  FixtureHome home;
  const std::string drive = MakeFixtureDrive("trashes");
  WriteFile(drive + "/.Trash/1000/files/a", "");
  WriteFile(drive + "/.Trash/1000/info/a.trashinfo", "");
  WriteFile(drive + "/.Trash/1000/expunged/old/x", "");
  WriteFile(drive + "/.Trash/1000/directorysizes", "");
  WriteFile(drive + "/.Trash/abc/files/no", "");
  chmod((drive + "/.Trash").c_str(), 01777);
  WriteFile(drive + "/.Trash-1001/files/b", "");
  WriteFile(drive + "/.Trash-x/files/no", "");
  WriteFile(drive + "/.Trash-/files/no", "");
  WriteFile(drive + "/.Trash-1002/files/mnt/underneath", "");
  BindMountOnItself(drive + "/.Trash-1002/files/mnt");
  WriteFile(home.Data() + "/Trash/files/c", "");
  WriteFile(home.Data() + "/Trash/info/c.trashinfo", "");

  auto config = QuietConfig();
  config->Settings.AdditionalOptions.RecycleBin = 1;
  AddDrive(*config, drive);
  AddDrive(*config, home.Drive());
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_EQ((Lines{"18 F .Trash/1000/files/a", "18 F .Trash/1000/info/a.trashinfo",
                   "18 D .Trash/1000/expunged/old", "18 F .Trash/1000/expunged/old/x",
                   "18 F .Trash-1001/files/b"}),
            Below(outcome, drive));
  EXPECT_EQ((Lines{"18 F files/c", "18 F info/c.trashinfo"}),
            Below(outcome, home.Data() + "/Trash"));
  EXPECT_EQ(7u, outcome.records.size());

  // Without the sticky bit the shared trash is not a trash; moving to the trash leaves all.
  chmod((drive + "/.Trash").c_str(), 0777);
  EXPECT_EQ(Lines{"18 F .Trash-1001/files/b"}, Below(RunSearch(*config), drive));
  config->Settings.DeleteFiles.Mode = dmMoveToRecycleBin;
  EXPECT_TRUE(RunSearch(*config).records.empty());
}

// A shared trash that another user owns is theirs to change: a <uid> folder in it that is a
// link leads root nowhere, the real ones are walked as any other folder.
TEST(RecycleBinSweep, AUserOwnedSharedTrashLeadsNowhereThroughALink) {
  // The shared trash goes to uid 65534 with the sticky bit; its 1000 entry links to a folder
  // outside, whose precious file must not be recorded.
  FixtureHome home;
  const std::string drive = MakeFixtureDrive("user-trash");
  const std::string outside = MakeFixtureDir("root's folder");
  WriteFile(outside + "/files/precious", "root's");
  WriteFile(drive + "/.Trash/1001/files/e", "");
  ASSERT_EQ(0, symlink(outside.c_str(), (drive + "/.Trash/1000").c_str()));
  ASSERT_EQ(0, chown((drive + "/.Trash").c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod((drive + "/.Trash").c_str(), 01777));
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.RecycleBin = 1;
  AddDrive(*config, drive);
  const SearchOutcome outcome = RunSearch(*config);
  EXPECT_EQ(Lines{"18 F .Trash/1001/files/e"}, Below(outcome, drive));
  EXPECT_TRUE(Below(outcome, outside).empty());
}

// Whatever a trash holds is the trash sweep's alone: the file-mask sweep and the temporary
// folder sweep pass every trash folder by (a trashed file is found again otherwise, and a
// removed one leaves its .trashinfo behind).
TEST(RecycleBinSweep, NoOtherWalkEntersATrash) {
  // XDG_DATA_HOME moves the running user's data folder to home/elsewhere, so that Trash is the
  // user's own; home/other's belongs to another user.
  FixtureHome home;
  const std::string data = home.Home() + "/elsewhere";  // the user's trash by identity
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string d = home.Drive();
  const char* trashes[] = {"/.Trash-1000", "/.Trash-0", "/.Trash/1000",
                           "/home/other/.local/share/Trash", "/home/elsewhere/Trash",
                           "/tmp/.Trash-1000", "/deep/.Trash-7"};
  for (const char* trash : trashes) {
    WriteFile(d + trash + "/files/x.tmp", "");
    WriteFile(d + trash + "/info/x.tmp.trashinfo", "");
  }
  WriteFile(d + "/outside.tmp", "");
  WriteFile(d + "/deep/Trash/files/y.tmp", "");  // not where a home keeps its trash
  WriteFile(d + "/tmp/junk", "");
  SetOwnerOfTree(d, kOrdinaryUid);  // the file-mask sweep takes only users' files
  for (const std::string& own : {d, home.Home(), data, d + "/tmp"}) SetOwner(own, 0);
  SetOwnerOfTree(data, 0);  // the running user's own trash, as the trash sweep takes only that
  chmod((d + "/.Trash").c_str(), 01777);
  // Without the trash sweep no trash yields anything, though the masks match every file there and
  // tmp/.Trash-1000 lies in the swept temporary folder. With it, only the top-level .Trash-1000,
  // .Trash-0, .Trash/1000 and the user's own trash are swept.
  struct Row {
    bool trashSweep;
    std::set<std::string> expected;
  } rows[] = {
      {false, {"0 F outside.tmp", "0 F deep/Trash/files/y.tmp", "16 F tmp/junk"}},
      {true,
       {"0 F outside.tmp", "0 F deep/Trash/files/y.tmp", "16 F tmp/junk",
        "18 F .Trash-1000/files/x.tmp", "18 F .Trash-1000/info/x.tmp.trashinfo",
        "18 F .Trash-0/files/x.tmp", "18 F .Trash-0/info/x.tmp.trashinfo",
        "18 F .Trash/1000/files/x.tmp", "18 F .Trash/1000/info/x.tmp.trashinfo",
        "18 F home/elsewhere/Trash/files/x.tmp",
        "18 F home/elsewhere/Trash/info/x.tmp.trashinfo"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trashSweep);
    auto config = QuietConfig({"*.tmp", "*.trashinfo"});
    config->Settings.AdditionalOptions.FileSearchMasks = 1;
    config->Settings.AdditionalOptions.TemporaryDirectory = 1;
    config->Settings.AdditionalOptions.RecycleBin = row.trashSweep;
    AddDrive(*config, d);
    EXPECT_EQ(row.expected, AsSet(Below(RunSearch(*config), d)));
  }
}

// Skipped without /media. A stick bound under it still has junk.tmp found by the mask sweep, but
// nothing of its trash is recorded; Describe, not Below, so the one line is all.
TEST(RecycleBinSweep, LeavesTheTrashOfARemovableDriveWhoseFilesAreStillSearched) {
  struct stat st;
  if (stat("/media", &st) != 0 || !S_ISDIR(st.st_mode)) GTEST_SKIP() << "no /media folder";
  MountTmpfs("/media");  // private to this process: nothing is made in the real /media
  MakeDirs("/media/stick");
  const std::string stick = MakeFixtureDir("stick");
  WriteFile(stick + "/junk.tmp", "");
  WriteFile(stick + "/.Trash-1000/files/thrown-away.txt", "");
  SetOwnerOfTree(stick, kOrdinaryUid);
  BindMount(stick, "/media/stick");
  auto config = QuietConfig({"*.tmp"});
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  config->Settings.AdditionalOptions.RecycleBin = 1;
  AddDrive(*config, "/media/stick");
  EXPECT_EQ(Lines{"0 F junk.tmp"}, Describe(RunSearch(*config).records, "/media/stick"));
  Unmount("/media/stick");
  Unmount("/media");
}

TEST(OldUpdateFilesSweep, TakesDownloadedPackagesAndPartialDownloadsOnly) {
  // Taken: .deb files at the top and all of partial, its subfolder recorded as a folder; lock,
  // notes.txt and the folder folder.deb with its contents stay.
  ShadowFolder("/var/cache/apt/archives");
  const std::string dir = "/var/cache/apt/archives";
  WriteFile(dir + "/a_1.0_amd64.deb", "12");
  WriteFile(dir + "/lock", "");
  WriteFile(dir + "/notes.txt", "");
  WriteFile(dir + "/partial/b_2.0_all.deb.part", "");
  WriteFile(dir + "/partial/sub/c", "");
  WriteFile(dir + "/folder.deb/d", "");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.OldUpdateFiles = 1;
  AddDrive(*config, dir);
  const SearchOutcome outcome = RunSearch(*config);
  const Lines got = Describe(outcome.records, dir);
  EXPECT_EQ(AsSet({"19 F a_1.0_amd64.deb", "19 F partial/b_2.0_all.deb.part",
                   "19 D partial/sub", "19 F partial/sub/c"}),
            AsSet(got));
  EXPECT_EQ("19 F a_1.0_amd64.deb", got.at(0)) << "packages come before partial downloads";
}

TEST(SystemLogSweep, TakesRotatedLogsAtAnyDepthAndNoFolders) {
  // Live logs, journal files, v1.2.txt and notes-2024010 stay, as do the read-only file, the link
  // and the fifo despite rotated names; no folder is recorded.
  ShadowFolder("/var/log");
  const std::string dir = "/var/log";
  for (const char* name :
       {"syslog", "syslog.1", "syslog.2.gz", "kern.log.4.xz", "auth.log.1.bz2", "Xorg.0.log",
        "Xorg.0.log.old", "dpkg.log-20240101", "dpkg.log-20240101.gz", "apt/history.log",
        "apt/history.log.12.gz", "journal/abc/system.journal", "wtmp", "btmp.1", "log.2024",
        "v1.2.txt", "notes-2024010"})
    WriteFile(dir + "/" + name, "");
  WriteFile(dir + "/readonly.1", "");
  chmod((dir + "/readonly.1").c_str(), 0444);
  MakeSymlink("syslog", dir + "/link.1");
  MakeFifo(dir + "/fifo.1");
  auto config = QuietConfig();
  config->Settings.AdditionalOptions.SystemLog = 1;
  AddDrive(*config, dir);
  EXPECT_EQ(AsSet({"20 F syslog.1", "20 F syslog.2.gz", "20 F kern.log.4.xz",
                   "20 F auth.log.1.bz2", "20 F Xorg.0.log.old", "20 F dpkg.log-20240101",
                   "20 F dpkg.log-20240101.gz", "20 F apt/history.log.12.gz", "20 F btmp.1",
                   "20 F log.2024"}),
            AsSet(Describe(RunSearch(*config).records, dir)));
}

TEST(SystemLogSweep, RotatedNamesAreToldApartFromLiveOnes) {
  struct Row {
    const char* name;
    bool rotated;
  };
  // Rotated means a stem followed by a dotted number, .gz, lower-case .old, or a dash and exactly
  // eight digits; a bare suffix, seven or nine digits, .zst or a.1x is not.
  const Row rows[] = {
      {"syslog.1", true},          {"syslog", false},          {"x.gz", true},
      {".gz", false},              {".1", false},              {"a.old", true},
      {"a.OLD", false},            {"a-20240101", true},       {"a-2024010", false},
      {"a-202401011", false},      {"-20240101", false},       {"a.log", false},
      {"a.log.12", true},          {"a.zst", false},           {"a.1x", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.rotated, IsRotatedLogName(row.name));
  }
}

}  // namespace
