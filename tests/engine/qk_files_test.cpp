/*
 * Tests the found-file list built from a quiet config. They check that capacity grows by a hundred
 * records at a time and that file exceptions are tried against the bare name. They also check that
 * records are ticked only when the review flag is zero, that a path is kept once across sweeps and
 * after withdrawals, and how `AddIfExists` records what it finds on disk. An invalid exception
 * mask makes construction itself throw.
 */
#include "engine/qk_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;

TEST(FileList, GrowsInStepsOfAHundred) {
  auto config = QuietConfig();
  TQKFileList list(*config);
  EXPECT_EQ(0, list.Capacity());
  list.Add("/a/0", 1, kKindFile, grSearchMasks);
  // The first add sets aside a hundred slots. The 101st add, "/a/100", takes it to 200, and the
  // order of the records is kept across that growth.
  EXPECT_EQ(100, list.Capacity());
  for (int i = 1; i < 100; ++i) list.Add("/a/" + std::to_string(i), 1, kKindFile, 0);
  EXPECT_EQ(100, list.Capacity());
  list.Add("/a/100", 1, kKindFile, grSearchMasks);
  EXPECT_EQ(200, list.Capacity());
  ASSERT_EQ(101, list.Count());
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ("/a/" + std::to_string(i), list.Items(i).Path());
}

TEST(FileList, FileExceptionsApplyToTheBareNameOnly) {
  // The third list holds the file exceptions; only the name after the last separator is matched
  // against them.
  auto config = QuietConfig({}, {}, {"INFO2", "*.tmp", "OPA??.bak"});
  TQKFileList list(*config);
  struct Row {
    const char* path;
    uint8_t kind;
    bool accepted;
  };
  const Row rows[] = {
      {"/Recycled/INFO2", kKindFile, false},
      {"/dir/a.TMP", kKindFile, false},
      {"/x.tmp/b.txt", kKindFile, true},
      {"/a/INFO2", kKindDirectory, false},
      {"/a/OPA12.bak", kKindFile, false},
      {"/a/OPA1.bak", kKindFile, true},
      {"INFO2", kKindFile, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const int before = list.Count();
    EXPECT_EQ(row.accepted, list.Accepts(row.path));
    EXPECT_EQ(row.accepted, list.Add(row.path, 0, row.kind, grTemporaryDirectory));
    EXPECT_EQ(before + (row.accepted ? 1 : 0), list.Count());
  }
}

TEST(FileList, RecordsAreTickedExactlyWhenTheReviewIsOff) {
  // Any nonzero flag, 1 or 7 alike, leaves the record unticked.
  for (TQKFlag review : {TQKFlag(0), TQKFlag(1), TQKFlag(7)}) {
    SCOPED_TRACE(int(review));
    auto config = QuietConfig();
    config->Settings.DeleteFiles.ConformationDialog = review;
    TQKFileList list(*config);
    list.Add("/a", 5, kKindFile, grSystemLog);
    const TQKRecordFile& r = list.Items(0);
    EXPECT_EQ(review == 0, r.Ticked);
    EXPECT_FALSE(r.Deleted);
    EXPECT_EQ(5, r.Size);
    EXPECT_EQ(grSystemLog, r.Group);
  }
}

// Two sweeps that find the same entry would list it twice and count its size twice: the
// first one keeps it. Paths that differ only in case or by a trailing part are different.
TEST(FileList, SamePathFromTwoSweepsIsRecordedOnce) {
  auto config = QuietConfig();
  TQKFileList list(*config);
  EXPECT_TRUE(list.Add("/t/a.tmp", 1, kKindFile, grSearchMasks));
  EXPECT_FALSE(list.Add("/t/a.tmp", 7, kKindFile, grTemporaryDirectory));
  EXPECT_TRUE(list.Add("/t/A.tmp", 1, kKindFile, grTemporaryDirectory));
  EXPECT_TRUE(list.Add("/t/a.tmp.1", 1, kKindFile, grTemporaryDirectory));
  // "/t/<i/2>" was already added at or before step i, so every second add is refused. That gives
  // three records from above plus 250, which is 253.
  for (int i = 0; i < 250; ++i) {  // across the list's growth steps
    EXPECT_TRUE(list.Add("/t/" + std::to_string(i), 0, kKindFile, grSearchMasks));
    EXPECT_FALSE(list.Add("/t/" + std::to_string(i / 2), 0, kKindFile, grSystemLog));
  }
  ASSERT_EQ(253, list.Count());
  // The first sweep's group and size, 1 rather than 7, are what stay.
  EXPECT_EQ(grSearchMasks, list.Items(0).Group);
  EXPECT_EQ(1, list.Items(0).Size);
  EXPECT_EQ("/t/A.tmp", list.Items(1).Path());
}

// A folder withdrawn during the search takes its path out of the run's paths, and the
// records after it stay known under their own paths.
TEST(FileList, WithdrawKeepsThePathsOfTheRunRight) {
  auto config = QuietConfig();
  TQKFileList list(*config);
  for (const char* path : {"/t/d", "/t/d/a", "/t/d/b"})
    ASSERT_TRUE(list.Add(path, 0, kKindFile, grTemporaryDirectory));
  list.Withdraw(0);
  ASSERT_EQ(2, list.Count());
  EXPECT_EQ("/t/d/a", list.Items(0).Path());
  // After the withdrawal the later records still block their paths, and only "/t/d" can be added
  // again.
  EXPECT_FALSE(list.Add("/t/d/a", 0, kKindFile, grSearchMasks));
  EXPECT_FALSE(list.Add("/t/d/b", 0, kKindFile, grSearchMasks));
  EXPECT_TRUE(list.Add("/t/d", 0, kKindFile, grSearchMasks));
  EXPECT_EQ(3, list.Count());
}

TEST(FileList, AddIfExistsTakesWhatIsThereAsAFile) {
  const std::string dir = MakeFixtureDir("lookup");
  WriteFile(dir + "/plain", "12345");
  WriteFile(dir + "/readonly", "1");
  chmod((dir + "/readonly").c_str(), 0444);
  WriteFile(dir + "/.hidden", "12");
  MakeDirs(dir + "/folder");
  MakeSymlink("plain", dir + "/link");
  MakeFifo(dir + "/fifo");
  MakeSocket(dir + "/sock");
  WriteFile(dir + "/INFO2", "excepted");
  // A sparse file beyond what 32 bits hold.
  WriteFile(dir + "/huge", "");
  // 5 << 30 is 5368709120 bytes, too large for a 32-bit size.
  ASSERT_EQ(0, truncate((dir + "/huge").c_str(), int64_t(5) << 30));

  auto config = QuietConfig({}, {}, {"INFO2"});
  TQKFileList list(*config);
  // Only "fifo", "sock", the excepted "INFO2" and "missing" are left out. Every record kept is of
  // the file kind, the folder included.
  for (const char* name : {"plain", "readonly", ".hidden", "folder", "link", "fifo", "sock",
                           "INFO2", "missing", "huge"})
    list.AddIfExists(dir + "/" + name, grChromeCookies);
  std::vector<std::string> got;
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    EXPECT_EQ(kKindFile, r.Kind) << r.Path();
    got.push_back(r.Path().substr(dir.size() + 1) + " " + std::to_string(r.Size));
  }
  EXPECT_EQ((std::vector<std::string>{"plain 5", "readonly 1", ".hidden 2", "folder 0",
                                      "link 0", "huge 5368709120"}),
            got);
}

TEST(FileList, AnInvalidFileExceptionFailsTheConstruction) {
  auto config = QuietConfig({}, {}, {"*.tmp", "[abc"});
  // "[abc" is an unclosed set, so compiling the exceptions throws before the list exists.
  EXPECT_THROW(TQKFileList list(*config), EMaskException);
}

}  // namespace
