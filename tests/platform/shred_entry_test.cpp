// Shredding: only a regular, singly linked file that nobody else holds open is overwritten,
// over its whole length, before it is removed.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/linux_shred.h"
#include "platform/remover.h"
#include "support/config_cli_run.h"
#include "support/platform_fixtures.h"
#include "support/seen_now_remover.h"
#include "support/removal_fixtures.h"
#include "support/search_fixtures.h"
#include "support/sandbox.h"

namespace {

using namespace sweepline::test;

// Whether every byte equals the byte 4096 places before it: one buffer written over and over.
bool RepeatsEveryBlock(const std::string& content) {
  for (size_t k = kShredBlockSize; k < content.size(); ++k)
    if (content[k] != content[k - kShredBlockSize]) return false;
  return true;
}

class ShredTest : public testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeFixtureDir("drive");
    BindMountOnItself(drive_);
    outside_ = MakeFixtureDir("outside");
  }
  std::string drive_, outside_;
  std::unique_ptr<SeenNowRemover> remover_ = std::make_unique<SeenNowRemover>();
  ShredRandom random_ = ShredRandom::FromClock();
};

TEST_F(ShredTest, OverwritesWholeLengthInFivePasses) {
  const std::string path = drive_ + "/f";
  const std::string original(10000, 'A');
  WriteFile(path, original);
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const OverwriteResult result = OverwriteFile(fd, random_);
  close(fd);
  EXPECT_EQ(50000u, result.bytesWritten);
  EXPECT_TRUE(result.complete());
  const std::string after = ReadWholeText(path);
  ASSERT_EQ(original.size(), after.size());
  EXPECT_NE(original.substr(0, 4096), after.substr(0, 4096));
  EXPECT_TRUE(RepeatsEveryBlock(after));
}

TEST_F(ShredTest, EmptyFileGetsEveryPassAndNoByte) {
  WriteFile(drive_ + "/empty", "");
  const int fd = open((drive_ + "/empty").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const OverwriteResult result = OverwriteFile(fd, random_);
  close(fd);
  EXPECT_EQ(0u, result.bytesWritten);
  EXPECT_TRUE(result.complete());
}

TEST_F(ShredTest, FailingWriteEndsTheOverwriting) {
  WriteFile(drive_ + "/ro", std::string(10000, 'A'));
  const int fd = open((drive_ + "/ro").c_str(), O_RDONLY);  // every write fails
  ASSERT_GE(fd, 0);
  const OverwriteResult result = OverwriteFile(fd, random_);
  close(fd);
  EXPECT_EQ(0, result.passesDone);
  EXPECT_EQ(0u, result.bytesWritten);
}

TEST_F(ShredTest, FileIsOverwrittenBeforeItIsRemoved) {
  const std::string path = drive_ + "/secret";
  const std::string original(10000, 'S');
  WriteFile(path, original);
  // An O_PATH handle keeps the inode reachable without counting as an open file.
  const int handle = open(path.c_str(), O_PATH);
  ASSERT_GE(handle, 0);
  const OsError error = remover_->ShredEntry(path, false);
  EXPECT_FALSE(error.Failed()) << error.Text();
  EXPECT_FALSE(Exists(path));
  const std::string left = ReadWholeText("/proc/self/fd/" + std::to_string(handle));
  close(handle);
  ASSERT_EQ(original.size(), left.size());
  EXPECT_EQ(std::string::npos, left.find(std::string(64, 'S')));
  EXPECT_TRUE(RepeatsEveryBlock(left));
}

TEST_F(ShredTest, EntriesThatAreNotALoneRegularFileAreLeftUntouched) {
  WriteFile(outside_ + "/target", "keep");
  MakeSymlink(outside_ + "/target", drive_ + "/link");
  WriteFile(drive_ + "/linked", "keep");
  ASSERT_EQ(0, link((drive_ + "/linked").c_str(), (drive_ + "/second-name").c_str()));
  ASSERT_EQ(0, mkfifo((drive_ + "/fifo").c_str(), 0600));
  struct Row {
    const char* name;
    int code;
  } rows[] = {{"/link", ENOTSUP}, {"/linked", EMLINK}, {"/fifo", ENOTSUP}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.code, remover_->ShredEntry(drive_ + row.name, false).code);
    EXPECT_TRUE(Exists(drive_ + row.name));
  }
  EXPECT_EQ("keep", ReadWholeText(outside_ + "/target"));
  EXPECT_EQ("keep", ReadWholeText(drive_ + "/second-name"));
}

TEST_F(ShredTest, FileHeldOpenElsewhereIsLeftUntouched) {
  WriteFile(drive_ + "/held", "keep");
  OpenElsewhere holder(drive_ + "/held");
  ASSERT_TRUE(holder.opened());
  EXPECT_EQ(EBUSY, remover_->ShredEntry(drive_ + "/held", false).code);
  EXPECT_EQ("keep", ReadWholeText(drive_ + "/held"));
}

TEST_F(ShredTest, FolderGoesOnlyWhenEmpty) {
  MakeDirs(drive_ + "/empty");
  WriteFile(drive_ + "/full/keep", "keep");
  EXPECT_FALSE(remover_->ShredEntry(drive_ + "/empty", true).Failed());
  EXPECT_EQ(ENOTEMPTY, remover_->ShredEntry(drive_ + "/full", true).code);
  EXPECT_FALSE(Exists(drive_ + "/empty"));
  EXPECT_EQ("keep", ReadWholeText(drive_ + "/full/keep"));
}

TEST_F(ShredTest, FileRecordedAsFolderIsNotOverwritten) {
  WriteFile(drive_ + "/f", "keep");
  EXPECT_EQ(ENOTDIR, remover_->ShredEntry(drive_ + "/f", true).code);
  EXPECT_EQ("keep", ReadWholeText(drive_ + "/f"));
}

TEST_F(ShredTest, FolderOnThePathSwappedForLinkFails) {
  WriteFile(drive_ + "/a/f", "junk");
  WriteFile(outside_ + "/f", "keep");
  ASSERT_EQ(0, rename((drive_ + "/a").c_str(), (drive_ + "/a.real").c_str()));
  MakeSymlink(outside_, drive_ + "/a");
  EXPECT_TRUE(remover_->ShredEntry(drive_ + "/a/f", false).Failed());
  EXPECT_EQ("keep", ReadWholeText(outside_ + "/f"));
}

// Removal is proved possible before anything is written: in a folder that refuses changes
// (immutable), the file keeps its bytes.
TEST_F(ShredTest, FileThatCannotBeRemovedIsNotOverwritten) {
  const std::string ext4 = MakeFixtureDir("ext4");
  LoopMountExt4(ext4);
  WriteFile(ext4 + "/locked/f", "keep");
  ASSERT_EQ(0, system(("chattr +i '" + ext4 + "/locked'").c_str()));
  const OsError error = remover_->ShredEntry(ext4 + "/locked/f", false);
  system(("chattr -i '" + ext4 + "/locked'").c_str());
  EXPECT_EQ(EPERM, error.code) << error.Text();
  EXPECT_EQ("keep", ReadWholeText(ext4 + "/locked/f"));
}

// Only the parts that hold data are written: a sparse file far larger than its drive is
// shredded without filling the drive.
TEST_F(ShredTest, SparseFileHasOnlyItsDataOverwritten) {
  const std::string small = MakeFixtureDir("small");
  MountTmpfs(small);  // 1 MB
  const std::string path = small + "/sparse";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(5, pwrite(fd, "head!", 5, 0));
  ASSERT_EQ(5, pwrite(fd, "tail!", 5, (off_t{1} << 40) - 5));  // 1 TiB apparent size
  close(fd);
  const int handle = open(path.c_str(), O_PATH);
  ASSERT_GE(handle, 0);
  const OsError error = remover_->ShredEntry(path, false);
  EXPECT_FALSE(error.Failed()) << error.Text();
  EXPECT_FALSE(Exists(path));
  const int left = open(("/proc/self/fd/" + std::to_string(handle)).c_str(), O_RDONLY);
  char head[5] = {}, tail[5] = {};
  ASSERT_EQ(5, pread(left, head, 5, 0));
  ASSERT_EQ(5, pread(left, tail, 5, (off_t{1} << 40) - 5));
  struct stat st;
  ASSERT_EQ(0, fstat(left, &st));
  close(left);
  close(handle);
  EXPECT_NE("head!", std::string(head, 5));
  EXPECT_NE("tail!", std::string(tail, 5));
  EXPECT_EQ(off_t{1} << 40, st.st_size);
  EXPECT_LE(st.st_blocks * 512, 2 * 4096 * 2);  // the two written pages, no more
}

// Someone opening the file while it is being shredded makes the kernel signal the lease
// holder; that must not end this process.
TEST_F(ShredTest, OpenerDuringShredDoesNotKillTheShredder) {
  const std::string path = drive_ + "/big";
  WriteFile(path, std::string(32 << 20, 'B'));
  const char* name = path.c_str();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a shredder that was killed
    for (;;) {
      const int fd = open(name, O_RDONLY);
      if (fd < 0 && errno == ENOENT) _exit(0);
      if (fd >= 0) close(fd);
    }
  }
  ASSERT_GT(child, 0);
  const OsError error = remover_->ShredEntry(path, false);
  kill(child, SIGKILL);  // a file left in use would keep the opener looping
  int status = 0;
  waitpid(child, &status, 0);
  // The opener may have had the file open when the shred began; then it is in use.
  EXPECT_TRUE(!error.Failed() || error.code == EBUSY) << error.Text();
  EXPECT_EQ(error.Failed(), Exists(path));
}

}  // namespace
