/*
 * Checks the file-mask sweep end to end on the real file system. Each test builds fixture drives,
 * configures a search through MaskConfig, adds ticked or unticked drives, runs it and compares the
 * records Describe renders relative to a drive. Files that must be recorded go to kOrdinaryUid,
 * since ownership decides what the sweep takes.
 */
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// Comparing as sets ignores walk order but hides duplicates, so callers that care check the count
// separately.
std::set<std::string> AsSet(const Lines& lines) { return {lines.begin(), lines.end()}; }

// "winsxs" and "Data.bak" become the directory exception and the file exception the first test
// relies on. FileSearchMasks is set so the sweep runs at all.
std::unique_ptr<TQKConfig> MaskConfig(const TStringList& masks = {"*.tmp", "*.bak", "~*.*"}) {
  auto config = QuietConfig(masks, {"winsxs"}, {"Data.bak"});
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  return config;
}

// Writes a file owned by an ordinary user, as the sweep records only those.
void WriteUserFile(const std::string& path) {
  WriteFile(path, "");
  SetOwner(path, kOrdinaryUid);
}

// Only ten records are expected. Left out: non-matching names, the file exception, the folder
// x.tmp itself, anything below winsxs, the read-only file, special files, links to folders, the
// bind mount, the unticked drive and files not owned by kOrdinaryUid.
TEST(FileMaskSweep, RecordsMatchingFilesOfEveryTickedDrive) {
  const std::string drive = MakeFixtureDrive("masks");
  WriteFile(drive + "/a.tmp", "1234");
  WriteFile(drive + "/keep.txt", "");
  // Upper-case .BAK still matches "*.bak".
  WriteFile(drive + "/deep/er/still/b.BAK", "");
  WriteFile(drive + "/.hidden.tmp", "");
  WriteFile(drive + "/~lock.odt", "");
  WriteFile(drive + "/name with space.tmp", "");
  WriteFile(drive + "/new\nline.tmp", "");
  WriteFile(drive + "/bad\xfe.tmp", "");
  WriteFile(drive + "/Data.bak", "");                // a file exception
  WriteFile(drive + "/x.tmp/inside.txt", "");        // a folder named like a mask
  WriteFile(drive + "/x.tmp/inside.tmp", "");
  WriteFile(drive + "/sub/winsxs/c.tmp", "");        // below a directory exception
  WriteFile(drive + "/readonly.tmp", "");
  chmod((drive + "/readonly.tmp").c_str(), 0444);
  MakeSymlink("/etc/passwd", drive + "/link.bak");   // recorded as a file, never followed
  MakeSymlink("/", drive + "/root-link");            // never walked
  MakeSymlink(".", drive + "/cycle");
  MakeFifo(drive + "/fifo.tmp");
  MakeSocket(drive + "/sock.tmp");
  MakeDevice(drive + "/dev.tmp");
  const std::string other = MakeFixtureDir("elsewhere");
  WriteUserFile(other + "/mounted.tmp");
  MakeDirs(drive + "/mnt");
  // mounted.tmp is a matching user file, so its absence shows the walk does not descend into the
  // mount at mnt.
  ASSERT_EQ(0, mount(other.c_str(), (drive + "/mnt").c_str(), nullptr, MS_BIND, nullptr));
  const std::string unticked = MakeFixtureDrive("unticked");
  WriteFile(unticked + "/never.tmp", "");
  // Entries made after this keep the test process's owner, except the hard link, which shares
  // a.tmp's inode and so its owner.
  SetOwnerOfTree(drive, kOrdinaryUid);
  ASSERT_EQ(0, link((drive + "/a.tmp").c_str(), (drive + "/hard-link.bak").c_str()));
  WriteFile(drive + "/by-root.tmp", "");             // files of system accounts stay, like
  WriteFile(drive + "/by-system.tmp", "");           // /var/backups/shadow.bak
  SetOwner(drive + "/by-system.tmp", kSystemUid);
  MakeSymlink("/boot/vmlinuz", drive + "/vmlinuz.old");

  auto config = MaskConfig();
  AddDrive(*config, drive);
  AddDrive(*config, unticked, false);
  const SearchOutcome outcome = RunSearch(*config);
  const Lines records = Describe(outcome.records, drive);
  EXPECT_EQ(AsSet({"0 F a.tmp", "0 F deep/er/still/b.BAK", "0 F .hidden.tmp", "0 F ~lock.odt",
                   "0 F name with space.tmp", "0 F new\nline.tmp", "0 F bad\xfe.tmp",
                   "0 F x.tmp/inside.tmp", "0 F link.bak", "0 F hard-link.bak"}),
            AsSet(records));
  // The set hides duplicates; ten records shows a.tmp and its hard link count once each.
  EXPECT_EQ(10u, records.size());
  for (const TQKRecordFile& r : outcome.records) {
    EXPECT_TRUE(r.Ticked);
    if (r.PathIs(drive + "/a.tmp")) {
      EXPECT_EQ(4, r.Size);
    }
    if (r.PathIs(drive + "/link.bak")) {
      // The link's target is not read for its size.
      EXPECT_EQ(0, r.Size);
    }
  }
}

// inner is bound on itself, so only the mount table marks it; image is a separate ext4 file
// system. Walking outer never enters either; ticked, each adds its own file, in the order the
// drives were added.
TEST(FileMaskSweep, AMountPointInsideADriveIsLeftToItsOwnDrive) {
  const std::string outer = MakeFixtureDrive("outer");
  WriteUserFile(outer + "/o.tmp");
  MakeDirs(outer + "/inner");
  BindMountOnItself(outer + "/inner");  // the same file system: only the mount tells
  WriteUserFile(outer + "/inner/i.tmp");
  MakeDirs(outer + "/image");
  LoopMountExt4(outer + "/image");
  WriteUserFile(outer + "/image/e.tmp");
  for (bool innerTicked : {false, true}) {
    SCOPED_TRACE(innerTicked ? "inner drives ticked" : "inner drives unticked");
    auto config = MaskConfig();
    AddDrive(*config, outer);
    AddDrive(*config, outer + "/image", innerTicked);
    AddDrive(*config, outer + "/inner", innerTicked);
    Lines expected = {"0 F o.tmp"};
    if (innerTicked) expected.insert(expected.end(), {"0 F image/e.tmp", "0 F inner/i.tmp"});
    EXPECT_EQ(expected, Describe(RunSearch(*config).records, outer));
  }
}

TEST(FileMaskSweep, GatesKeepTheDrivesUnwalked) {
  const std::string drive = MakeFixtureDrive("gates");
  WriteUserFile(drive + "/a.tmp");
  struct Row {
    const char* name;
    TQKFlag flag;
    TStringList masks;
  };
  // Each gate alone must stop the walk: the flag off with a mask, or the flag on with no masks.
  const Row rows[] = {{"flag off", 0, {"*.tmp"}}, {"no masks", 1, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto config = MaskConfig(row.masks);
    config->Settings.AdditionalOptions.FileSearchMasks = row.flag;
    AddDrive(*config, drive);
    const SearchOutcome outcome = RunSearch(*config);
    EXPECT_TRUE(outcome.records.empty());
    EXPECT_EQ(1u, outcome.messages.size()) << "a folder was announced";
  }
}

// a.tmp matches both masks yet yields one record.
TEST(FileMaskSweep, TwoMatchingMasksRecordAFileOnce) {
  const std::string drive = MakeFixtureDrive("twice");
  WriteUserFile(drive + "/a.tmp");
  auto config = MaskConfig({"*.tmp", "a.*"});
  AddDrive(*config, drive);
  EXPECT_EQ(Lines{"0 F a.tmp"}, Describe(RunSearch(*config).records, drive));
}

// "*.001" and "*.002" never take a part of a split archive: one whose whole is an archive,
// or one with another part of its whole beside it (whatever that part's number and type; a
// folder is no part).
TEST(FileMaskSweep, PartsOfSplitArchivesStay) {
  // Worked through: backup.7z.* and disk.IMG.001 stay as parts of an archive; pair.*, far.002
  // beside far.117 and linked.001 beside linked.005 stay as parts with a sibling; lone.001, the
  // notes in separate folders, c/d.001 and e/x.002, whose x.001 is a folder, are recorded.
  const std::string drive = MakeFixtureDrive("split");
  for (const char* name :
       {"backup.7z.001", "backup.7z.002", "backup.7z.003", "lone.001", "pair.001", "pair.002",
        "far.002", "far.117", "a/notes.001", "b/notes.002", "disk.IMG.001", "c/d.001",
        "c/d.001.tmp", "e/x.002", "e/x.001/inside.txt"})
    WriteUserFile(drive + "/" + name);
  MakeSymlink("nowhere", drive + "/linked.001");
  MakeSymlink("nowhere", drive + "/linked.005");
  SetOwnerOfTree(drive, kOrdinaryUid);
  auto config = MaskConfig({"*.001", "*.002", "*.tmp"});
  AddDrive(*config, drive);
  // The result must not change between no read-ahead threads and four.
  for (const size_t threads : {size_t{0}, size_t{4}}) {
    SCOPED_TRACE(threads);
    ReadAheadAs readAhead(threads, true);
    EXPECT_EQ(AsSet({"0 F lone.001", "0 F a/notes.001", "0 F b/notes.002", "0 F c/d.001",
                     "0 F c/d.001.tmp", "0 F e/x.002"}),
              AsSet(Describe(RunSearch(*config).records, drive)));
  }
}

// Neither the drive root nor winsxs, a directory exception, is announced.
TEST(FileMaskSweep, EveryFolderEnteredIsAnnouncedWhenTheOwnerAsks) {
  const std::string drive = MakeFixtureDrive("announce");
  WriteFile(drive + "/a/b/c.txt", "");
  WriteFile(drive + "/winsxs/d.txt", "");
  auto config = MaskConfig();
  AddDrive(*config, drive);
  const SearchOutcome outcome = RunSearch(*config);
  Lines paths;
  for (const auto& [message, path] : outcome.messages)
    if (message == WM_CURRENT_PATH) paths.push_back(path);
  EXPECT_EQ((Lines{drive + "/a", drive + "/a/b"}), paths);
}

}  // namespace
