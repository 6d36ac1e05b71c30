// The delete thread with the platform's remover on fixture drives, including a folder of the
// tree swapped for a link to a decoy again and again while the deletion runs.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/qk_thread_delete.h"
#include "support/config_cli_run.h"
#include "support/pumping_owner.h"
#include "support/platform_fixtures.h"
#include "support/removal_fixtures.h"
#include "support/sandbox.h"
#include "support/seen_now_remover.h"

namespace {

using namespace sweepline::test;

const std::string kUid = std::to_string(geteuid());

class DeleteOnDriveTest : public testing::Test {
 protected:
  DeleteOnDriveTest() {
    config_.Settings.DeleteFiles.ConformationDialog = 0;
    config_.Settings.Exceptions.FileMasks.clear();
    list_ = std::make_unique<TQKFileList>(config_);
    drive_ = MakeFixtureDir("drive");
    MountTmpfs(drive_);  // shredding flushes after every pass: no disk to wait for here
  }

  void Record(const std::string& path, uint8_t kind, bool ticked = true,
              uint8_t group = grTemporaryDirectory) {
    AddAsFound(*list_, path, kind, group);
    list_->Items(list_->Count() - 1).Ticked = ticked;
  }

  void Run(uint8_t mode) {
    config_.Settings.DeleteFiles.Mode = static_cast<TQKDeleteMode>(mode);
    PumpingOwner owner;
    TQKThreadDelete thread(owner, config_, *list_);
    thread.Resume();
    owner.PumpUntil(WM_DELETE_DONE);
  }

  TQKConfig config_{"/nonexistent/sweepline-test.dat"};
  std::unique_ptr<TQKFileList> list_;
  std::string drive_;
};

TEST_F(DeleteOnDriveTest, FolderIsRemovedOnceItsContentsAreGone) {
  const uint8_t modes[] = {dmRemove, dmShred};
  for (uint8_t mode : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string d = drive_ + "/d" + std::to_string(mode);
    WriteFile(d + "/a", "junk");
    WriteFile(d + "/b", "junk");
    list_ = std::make_unique<TQKFileList>(config_);
    Record(d, kKindDirectory);
    Record(d + "/a", kKindFile);
    Record(d + "/b", kKindFile);
    Run(mode);
    EXPECT_FALSE(Exists(d));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(list_->Items(i).Deleted) << list_->Items(i).Path();
  }
}

TEST_F(DeleteOnDriveTest, TrashTakesTheFolderWithUntickedContent) {
  WriteFile(drive_ + "/d/a", "kept by the user");
  WriteFile(drive_ + "/d/b", "junk");
  Record(drive_ + "/d", kKindDirectory);
  Record(drive_ + "/d/a", kKindFile, false);
  Record(drive_ + "/d/b", kKindFile);
  Run(dmMoveToRecycleBin);
  EXPECT_TRUE(list_->Items(0).Deleted);
  EXPECT_FALSE(list_->Items(1).Deleted);
  EXPECT_TRUE(list_->Items(2).Deleted);
  EXPECT_EQ("kept by the user", ReadWholeText(drive_ + "/.Trash-" + kUid + "/files/d/a"));
  EXPECT_FALSE(Exists(drive_ + "/d"));
}

TEST_F(DeleteOnDriveTest, FileHeldOpenElsewhereStaysInEveryMode) {
  const uint8_t modes[] = {dmRemove, dmMoveToRecycleBin, dmShred};
  for (uint8_t mode : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string path = drive_ + "/held" + std::to_string(mode);
    WriteFile(path, "in use");
    OpenElsewhere holder(path);
    ASSERT_TRUE(holder.opened());
    list_ = std::make_unique<TQKFileList>(config_);
    Record(path, kKindFile);
    Run(mode);
    EXPECT_FALSE(list_->Items(0).Deleted);
    EXPECT_EQ("in use", ReadWholeText(path));
  }
}

// The tests run as root, so every fixture file belongs to a system account: only the file-mask
// sweep passes over such files, and only its records are refused at deletion.
TEST_F(DeleteOnDriveTest, SystemOwnedEntriesGoOnlyWhereTheSearchTakesThem) {
  struct Case {
    uint8_t group;
    bool deleted;
  };
  const Case cases[] = {
      {grSearchMasks, false},       {grFirefoxCookies, true}, {grChromeHistory, true},
      {grRecentDocuments, true},    {grTemporaryDirectory, true}, {grSystemLog, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("group " + std::to_string(c.group));
    const std::string path = drive_ + "/owned" + std::to_string(c.group);
    WriteFile(path, "root's");
    list_ = std::make_unique<TQKFileList>(config_);
    Record(path, kKindFile, true, c.group);
    Run(dmRemove);
    EXPECT_EQ(c.deleted, list_->Items(0).Deleted);
    EXPECT_EQ(!c.deleted, Exists(path));
  }
}

// Swaps `dir` for a link to `decoy` and back until `stop`.
void SwapAgainAndAgain(const std::string& dir, const std::string& decoy,
                       const std::atomic<bool>& stop) {
  const std::string real = dir + ".real";
  while (!stop.load()) {
    if (rename(dir.c_str(), real.c_str()) != 0) continue;
    symlink(decoy.c_str(), dir.c_str());
    unlink(dir.c_str());
    rename(real.c_str(), dir.c_str());
  }
}

TEST_F(DeleteOnDriveTest, FolderSwappedForALinkDuringTheRunNeverLeadsOutside) {
  const uint8_t modes[] = {dmRemove, dmMoveToRecycleBin, dmShred};
  for (uint8_t mode : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string tree = drive_ + "/tree" + std::to_string(mode);
    const std::string decoy = MakeFixtureDir("decoy");
    list_ = std::make_unique<TQKFileList>(config_);
    for (int d = 0; d < 10; ++d) {
      const std::string sub = "/d" + std::to_string(d);
      Record(tree + sub, kKindDirectory);
      for (int f = 0; f < 100; ++f) {
        const std::string name = sub + "/f" + std::to_string(f);
        WriteFile(tree + name, "junk");
        WriteFile(decoy + name, "keep");
        Record(tree + name, kKindFile);
      }
    }
    std::atomic<bool> stop{false};
    std::thread swapper(SwapAgainAndAgain, tree, decoy, std::cref(stop));
    Run(mode);
    stop = true;
    swapper.join();
    for (int d = 0; d < 10; ++d)
      for (int f = 0; f < 100; ++f) {
        const std::string name = "/d" + std::to_string(d) + "/f" + std::to_string(f);
        ASSERT_EQ("keep", ReadWholeText(decoy + name)) << name;
      }
  }
}

}  // namespace
