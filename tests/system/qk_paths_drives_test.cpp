// The drives of the machine as the test process's private mount namespace has them: real
// loop, tmpfs and bind mounts made below the sandbox.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <algorithm>

#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "system/qk_paths.h"

namespace sweepline::test {
namespace {

// Counts the records whose root equals the path exactly: 0 means not listed, 1 means listed once,
// and a higher count would mean a duplicate record.
int TimesListed(const std::string& root) {
  const std::vector<DriveRecord> drives = TQKPaths::ListDrives();
  return static_cast<int>(std::count_if(drives.begin(), drives.end(),
                                        [&](const DriveRecord& d) { return d.root == root; }));
}

// "/" must be listed once and be fixed and ready. A file below it maps to "/".
TEST(PathsDrives, RootIsAFixedReadyDrive) {
  EXPECT_EQ(1, TimesListed("/"));
  EXPECT_TRUE(TQKPaths::IsListedDrive("/"));
  EXPECT_TRUE(TQKPaths::IsFixedDrive("/"));
  EXPECT_TRUE(TQKPaths::IsDriveReady("/"));
  EXPECT_EQ("/", TQKPaths::DriveOf("/"));
  EXPECT_EQ("/", TQKPaths::DriveOf("/etc/passwd"));
}

// Every listed root is compared with each pseudo folder; SCOPED_TRACE names the drive that failed.
TEST(PathsDrives, NoPseudoFileSystemIsListed) {
  for (const DriveRecord& drive : TQKPaths::ListDrives()) {
    SCOPED_TRACE(drive.root);
    for (const char* pseudo : {"/proc", "/sys", "/dev", "/dev/pts", "/dev/shm", "/sys/fs/cgroup"})
      EXPECT_NE(pseudo, drive.root);
  }
}

// LoopMountExt4 puts an ext4 image on the folder. A path below it maps to the mount folder, not to
// "/".
TEST(PathsDrives, LoopMountedExt4ImageIsAFixedDrive) {
  const std::string dir = MakeFixtureDir("ext4");
  LoopMountExt4(dir);
  EXPECT_EQ(1, TimesListed(dir));
  EXPECT_TRUE(TQKPaths::IsFixedDrive(dir));
  EXPECT_TRUE(TQKPaths::IsDriveReady(dir));
  EXPECT_EQ(dir, TQKPaths::DriveOf(dir + "/lost+found"));
}

// A tmpfs is not a drive: it is neither listed nor fixed, and DriveOf for a path inside it falls
// through to the drive that holds the sandbox.
TEST(PathsDrives, TmpfsIsNotListed) {
  const std::string dir = MakeFixtureDir("tmpfs");
  MountTmpfs(dir);
  EXPECT_EQ(0, TimesListed(dir));
  EXPECT_FALSE(TQKPaths::IsListedDrive(dir));
  EXPECT_FALSE(TQKPaths::IsFixedDrive(dir));
  EXPECT_EQ(TQKPaths::DriveOf(SandboxRoot()), TQKPaths::DriveOf(dir + "/x"));
}

// A folder bind-mounted onto itself counts as a fixed drive. A second bind stacked on it adds no
// record, and binding the same folder again at another place lists nothing there while the first
// place keeps its one record.
TEST(PathsDrives, BindMountOfAFolderIsListedOnce) {
  const std::string dir = MakeFixtureDir("bind");
  BindMountOnItself(dir);
  EXPECT_EQ(1, TimesListed(dir));
  EXPECT_TRUE(TQKPaths::IsFixedDrive(dir));

  BindMountOnItself(dir);  // stacked on the first
  EXPECT_EQ(1, TimesListed(dir));

  const std::string again = MakeFixtureDir("bind-again");
  BindMount(dir, again);  // the same folder a second time elsewhere
  EXPECT_EQ(0, TimesListed(again));
  EXPECT_EQ(1, TimesListed(dir));
}

// WriteFile makes the inner folder, which must exist for the bind. The tmpfs mounted later on its
// parent hides that bind from every path, so it drops out of the list.
TEST(PathsDrives, MountsThatAPathCannotReachAreNotListed) {
  const std::string outer = MakeFixtureDir("outer");
  const std::string inner = outer + "/inner";
  WriteFile(inner + "/keep", "");
  BindMountOnItself(inner);
  ASSERT_EQ(1, TimesListed(inner));
  MountTmpfs(outer);  // hides the inner mount
  EXPECT_EQ(0, TimesListed(inner));
}

// The mount point of a bound single file is never listed.
TEST(PathsDrives, MountedFilesAreNotDrives) {
  const std::string dir = MakeFixtureDir("file-mount");
  WriteFile(dir + "/source", "x");
  WriteFile(dir + "/target", "");
  BindMount(dir + "/source", dir + "/target");
  EXPECT_EQ(0, TimesListed(dir + "/target"));
}

// Needs an existing /media folder to mount on, otherwise the test skips. The tmpfs gives room to
// create "stick"; the fixture folder bound there is then a drive below /media, which is listed as
// Removable and is not fixed. Unmounting goes in reverse order, the inner mount first.
TEST(PathsDrives, DrivesBelowMediaAreRemovable) {
  struct stat st;
  if (stat("/media", &st) != 0 || !S_ISDIR(st.st_mode)) GTEST_SKIP() << "no /media folder";
  MountTmpfs("/media");  // private to this process: nothing is made in the real /media
  WriteFile("/media/stick/.keep", "");
  BindMount(MakeFixtureDir("stick"), "/media/stick");
  const std::vector<DriveRecord> drives = TQKPaths::ListDrives();
  const auto stick = std::find_if(drives.begin(), drives.end(),
                                  [](const DriveRecord& d) { return d.root == "/media/stick"; });
  ASSERT_NE(drives.end(), stick);
  EXPECT_EQ(DriveKind::Removable, stick->kind);
  EXPECT_TRUE(TQKPaths::IsListedDrive("/media/stick"));
  EXPECT_FALSE(TQKPaths::IsFixedDrive("/media/stick"));
  Unmount("/media/stick");
  Unmount("/media");
}

// The names make byte order differ from component order: '-' sorts before '/', so "/a-b" comes
// before "/a/z". is_sorted on std::string therefore demands plain byte order. "/a/z" is bound
// inside the bound "/a" and must still be listed once.
TEST(PathsDrives, DrivesAreInAscendingOrderOfTheRoot) {
  const std::string base = MakeFixtureDir("order");
  for (const char* name : {"/b", "/a", "/a-b", "/a/z"}) {
    // The folders must exist before they can be mount points; writing a .keep file creates them.
    WriteFile(base + name + "/.keep", "");
  }
  for (const char* name : {"/b", "/a", "/a-b", "/a/z"}) BindMountOnItself(base + name);
  std::vector<std::string> roots;
  for (const DriveRecord& drive : TQKPaths::ListDrives()) roots.push_back(drive.root);
  EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
  EXPECT_EQ(1, TimesListed(base + "/a/z"));
}

// An empty drive means the drive that holds the fixture itself.
struct DriveOfCase {
  const char* path;  // below the fixture
  const char* drive;
};

// Matching goes by whole components. "/dx" is not below "/d", and "/d/innermost" is not below
// "/d/inner" although its text starts with it. "/d/" maps to "/d", paths that do not exist map by
// prefix, and the nested drive wins for its own paths as the longer prefix.
TEST(PathsDrives, DriveOfIsTheLongestComponentWisePrefix) {
  const std::string base = MakeFixtureDir("prefix");
  WriteFile(base + "/d/inner/.keep", "");
  WriteFile(base + "/d/innermost/.keep", "");
  BindMountOnItself(base + "/d");
  BindMountOnItself(base + "/d/inner");
  const DriveOfCase cases[] = {
      {"/d", "/d"},
      {"/d/", "/d"},
      {"/d/file", "/d"},
      {"/d/inner", "/d/inner"},
      {"/d/inner/deep/file", "/d/inner"},
      {"/d/innermost/file", "/d"},
      {"/dx", ""},
  };
  // The drive that holds base, against which paths on none of the new mounts are checked.
  const std::string outside = TQKPaths::DriveOf(base);
  for (const DriveOfCase& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string expected = *c.drive ? base + c.drive : outside;
    EXPECT_EQ(expected, TQKPaths::DriveOf(base + c.path));
  }
  // Relative and empty paths belong to no drive and give an empty string.
  EXPECT_EQ("", TQKPaths::DriveOf("relative/path"));
  EXPECT_EQ("", TQKPaths::DriveOf(""));
}

// Each entry of /proc/self/task is one thread; readdir also returns "." and "..", but only
// differences between two counts are used. If opendir fails, the count stays 0.
int ThreadCount() {
  int count = 0;
  std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir("/proc/self/task"), closedir);
  while (tasks && readdir(tasks.get())) ++count;
  return count;
}

// A FUSE mount whose daemon never answers: every request to it waits, as on a dead server.
TEST(PathsDrives, ADriveThatNeverAnswersIsListedButNotReady) {
  const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse < 0) GTEST_SKIP() << "no /dev/fuse";
  const std::string dir = MakeFixtureDir("dead");
  // The fd option hands this process's open device to the kernel as the mount's channel.
  const std::string options =
      "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
  // strerror names the cause when the kernel refuses the mount.
  ASSERT_EQ(0, mount("dead", dir.c_str(), "fuse.dead", 0, options.c_str())) << strerror(errno);

  EXPECT_TRUE(TQKPaths::IsListedDrive(dir));
  const int threadsBefore = ThreadCount();
  EXPECT_FALSE(TQKPaths::IsDriveReady(dir));
  EXPECT_FALSE(TQKPaths::IsDriveReady(dir));
  EXPECT_EQ(threadsBefore + 1, ThreadCount()) << "the second ask did not wait on the first query";

  Unmount(dir);
  close(fuse);  // ends the waiting query
}

// An empty path and a path that does not exist are neither ready nor fixed.
TEST(PathsDrives, NothingMountedIsNotReady) {
  EXPECT_FALSE(TQKPaths::IsDriveReady(""));
  EXPECT_FALSE(TQKPaths::IsDriveReady(SandboxRoot() + "/does-not-exist"));
  EXPECT_FALSE(TQKPaths::IsFixedDrive(SandboxRoot() + "/does-not-exist"));
}

}  // namespace
}  // namespace sweepline::test
