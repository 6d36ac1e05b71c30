// The delete thread with the platform's remover on fixture drives, including a folder of the
// tree swapped for a link to a decoy again and again while the deletion runs.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
#include "support/search_fixtures.h"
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
    MountTmpfs(drive_, "16m");  // shredding flushes after every pass: no disk to wait for here
  }

  // Adds `path` to the list as the search finds it now.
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

// A socket bound at `path` that listens until the object ends.
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 &&
                 bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 1) == 0;
  }
  ~ListeningSocket() { close(fd_); }
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// What the search never judged stays where it is, with every method: a folder goes only once
// empty, its entries one by one under the same checks. Into the trash a folder with many
// records goes whole, and then all of these go back to its place.
TEST_F(DeleteOnDriveTest, AFolderGoesOnlyWhenEmptyWithEveryMethod) {
  enum When { kBeforeTheSearch, kAfterTheSearch };
  struct Case {
    const char* name;
    When when;
    bool recordedAndHeldOpen;  // found by the search, then held open by another process
    void (*make)(const std::string& left);  // puts the entry `left` into the folder
  };
  const Case cases[] = {
      {"another user's file held open", kBeforeTheSearch, true,
       [](const std::string& left) {
         WriteFile(left, "theirs");
         ASSERT_EQ(0, chown(left.c_str(), 65534, 65534));
       }},
      {"a file written after the search", kAfterTheSearch, false,
       [](const std::string& left) { WriteFile(left, "new"); }},
      {"a read-only file the walk never takes", kBeforeTheSearch, false,
       [](const std::string& left) {
         WriteFile(left, "theirs");
         ASSERT_EQ(0, chown(left.c_str(), 65534, 65534));
         ASSERT_EQ(0, chmod(left.c_str(), 0444));
       }},
      {"a live socket", kBeforeTheSearch, false, nullptr},
      {"a mount point", kBeforeTheSearch, false,
       [](const std::string& left) {
         MakeDirs(left);
         MountTmpfs(left);
         WriteFile(left + "/on the mount", "theirs");
       }},
  };
  for (const int junk : {1, TQKThreadDelete::kWholeFolderMinRecords}) {
    for (uint8_t mode : {dmRemove, dmMoveToRecycleBin, dmShred}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode) + ", " +
                     std::to_string(junk) + " junk files");
        const std::string d =
            drive_ + "/d" + std::to_string(mode) + "-" + std::to_string(junk) + c.name;
        const std::string left = d + "/left";
        for (int i = 0; i < junk; ++i) WriteFile(d + "/junk" + std::to_string(i), "junk");
        std::unique_ptr<ListeningSocket> socket;
        if (!c.make) {
          socket = std::make_unique<ListeningSocket>(left);
          ASSERT_TRUE(socket->listening());
        }
        if (c.make && c.when == kBeforeTheSearch) c.make(left);
        list_ = std::make_unique<TQKFileList>(config_);
        Record(d, kKindDirectory);
        for (int i = 0; i < junk; ++i) Record(d + "/junk" + std::to_string(i), kKindFile);
        std::unique_ptr<OpenElsewhere> holder;
        if (c.recordedAndHeldOpen) {
          Record(left, kKindFile);
          holder = std::make_unique<OpenElsewhere>(left);
          ASSERT_TRUE(holder->opened());
        }
        if (c.make && c.when == kAfterTheSearch) c.make(left);
        Run(mode);
        for (int i = 0; i < junk; ++i) {
          EXPECT_FALSE(Exists(d + "/junk" + std::to_string(i))) << i;
          EXPECT_TRUE(list_->Items(1 + i).Deleted) << i;
        }
        EXPECT_TRUE(Exists(left));
        EXPECT_FALSE(list_->Items(0).Deleted);
        EXPECT_EQ(ndNotEmpty, list_->Items(0).NotDeleted);
        if (c.recordedAndHeldOpen) EXPECT_EQ(ndInUse, list_->Items(1 + junk).NotDeleted);
        if (std::string(c.name) == "a mount point") {
          EXPECT_EQ("theirs", ReadWholeText(left + "/on the mount"));
          Unmount(left);
        }
      }
    }
  }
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
