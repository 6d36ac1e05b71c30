// The tree walk on a file system in memory, through its recorder: what it records and what it
// counts not searched, however many folders it may hold open and however it reads ahead, on
// any system and without root.
#include "engine/tree_walk.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/qk_thread_find.h"
#include "support/fake_file_system.h"
#include "support/list_recorder.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// How a walk reads: threads reading ahead (started with the walk, or once it waits for the
// held disk) and the folders it may hold open.
struct Way {
  size_t threads;
  bool atOnce;
  size_t budget;
};
const Way kWays[] = {{0, false, 256}, {0, false, 4}, {1, true, 256}, {8, true, 256},
                     {8, true, 8},    {8, true, 4},  {8, false, 8}};

struct Walked {
  Lines records;
  Lines notSearched;
  int needsAdministrator = 0;
};

// Walks everything below `dir` of `fake` the way `way` says.
Walked Walk(FakeFileSystem& fake, const std::string& dir, const WalkRules& rules, const Way& way,
            ListRecorder* recorder = nullptr) {
  fake.SetBudget(way.budget);
  fake.SetReadAhead(way.threads, way.atOnce);
  ListRecorder own(fake);
  ListRecorder& used = recorder ? *recorder : own;
  auto root = fake.OpenDirectory(fake.Path(dir));
  EXPECT_TRUE(root) << dir;
  if (root) TreeWalk(fake, used, rules).Run(*root, fake.Path(dir));
  return {used.records, used.notSearched, used.needsAdministrator};
}

// Fills `dir` with a tree of many shapes: names of varied lengths, files and folders mixed,
// a bushy top and a spine 30 folders deep. Appends the records a walk makes of it, in order.
void MakeVariedTree(FakeFileSystem& fake, const std::string& dir, std::mt19937& random,
                    int depth, Lines& records) {
  const int entries = static_cast<int>(random() % 6);
  for (int i = 0; i < entries; ++i) {
    const std::string path = dir + "/" +
                             std::string(1 + random() % 12, static_cast<char>('a' + random() % 26)) +
                             std::to_string(i);
    if (depth < 5 && random() % 3 == 0) {
      fake.AddFolder(path);
      records.push_back("D " + path);
      MakeVariedTree(fake, path, random, depth + 1, records);
    } else {
      fake.AddFile(path);
      records.push_back("F " + path);
    }
  }
  if (depth < 30) {
    fake.AddFolder(dir + "/spine");
    records.push_back("D " + dir + "/spine");
    MakeVariedTree(fake, dir + "/spine", random, depth + 1, records);
  }
}

TEST(TreeWalkOnFake, KeepsTheOrderOfARecursiveWalkHoweverItReads) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(std::to_string(way.threads) + " threads, budget " + std::to_string(way.budget));
    FakeFileSystem fake;
    std::mt19937 random(20261213);
    Lines expected;
    fake.AddFolder("t");
    MakeVariedTree(fake, "t", random, 0, expected);
    ASSERT_GT(expected.size(), 100u);
    // A walk that starts reading ahead only once it had to wait: its first folder is slow.
    const std::string slow =
        std::find_if(expected.begin(), expected.end(),
                     [](const std::string& line) { return line[0] == 'D'; })->substr(2);
    std::thread release;
    bool waited = true;
    if (!way.atOnce && way.threads > 0) {
      fake.Hold(slow);
      release = std::thread([&] {
        waited = fake.WaitUntilWaiting(slow);
        fake.Release(slow);
      });
    }
    WalkRules rules;
    const Walked walked = Walk(fake, "t", rules, way);
    if (release.joinable()) release.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(expected, walked.records);
    EXPECT_EQ(Lines{}, walked.notSearched);
    // One more than the budget: the folder being opened before the walk closes one above.
    EXPECT_LE(fake.MostOpen(), way.budget + 1);
    EXPECT_EQ(Lines{}, fake.OpenFolders());
  }
}

// While the walk is deep down, a folder far above it is moved elsewhere. A walk that closed
// the folders above cannot prove, on its way back, that what it reaches is what it left: it
// searches them no further and says so. One that held them open goes on in them.
TEST(TreeWalkOnFake, FoldersMovedWhileClosedAreNotSearchedFurther) {
  struct Case {
    size_t budget;
    Lines notSearched;
    bool laterFound;
  };
  for (const Case& c : {Case{256, {}, true}, Case{4, {"t/d/d", "t/d"}, false}}) {
    SCOPED_TRACE(c.budget);
    FakeFileSystem fake;
    std::string deep = "t";
    for (int level = 0; level < 12; ++level) fake.AddFolder(deep += "/d");
    fake.AddFile(deep + "/bottom");
    fake.AddFile("t/d/later");
    ListRecorder recorder(fake);
    recorder.onEntering = [&](const std::string& folder) {
      if (folder == deep) fake.Move("t/d/d/d", "moved");
    };
    const Walked walked = Walk(fake, "t", WalkRules(), Way{0, false, c.budget}, &recorder);
    EXPECT_EQ(c.notSearched, walked.notSearched);
    EXPECT_EQ(c.laterFound, walked.records.back() == "F t/d/later");
    EXPECT_EQ(1, std::count(walked.records.begin(), walked.records.end(),
                            "F " + deep + "/bottom"));
  }
}

// What each kind of entry comes to, the same whether the walk reads ahead or not.
TEST(TreeWalkOnFake, RecordsWhatTheRulesAndTheFileSystemAllow) {
  for (const Way& way : {Way{0, false, 256}, Way{8, true, 8}}) {
    SCOPED_TRACE(way.threads);
    FakeFileSystem fake;
    fake.AddFile("t/plain");
    fake.AddLink("t/link");                     // recorded as itself, never followed
    fake.AddSpecial("t/fifo");                  // never recorded
    fake.AddFile("t/readonly");
    fake.Attributes("t/readonly").readOnly = true;
    fake.AddFile("t/mnt/inner");                // another mount: passed over
    fake.AddMount("t/mnt");
    fake.MakeUnreadable("t/locked");            // recorded, not searched
    fake.AddFile("t/broken/first");             // its listing fails after one entry
    fake.AddFile("t/broken/second");
    fake.FailListingAfter("t/broken", 1);
    fake.AddFile("t/admin/x");                  // only an administrator may remove it
    fake.Protect("t/admin");
    fake.AddFile("t/skipme/x");                 // a directory exception
    fake.AddFile("t/young/old");                // a young entry keeps its folder
    fake.AddFile("t/young/new");
    fake.Attributes("t/young/new").touched = 2000;
    TQKArrayMasks exceptions;
    BuildMasks(exceptions, {"skipme"});
    WalkRules rules;
    rules.keepChangedAfter = 1000;
    rules.directoryExceptions = &exceptions;
    const Walked walked = Walk(fake, "t", rules, way);
    FreeMasks(exceptions);
    EXPECT_EQ((Lines{"F t/plain", "F t/link", "D t/locked", "D t/broken", "F t/broken/first",
                     "D t/admin", "F t/young/old"}),
              walked.records);
    EXPECT_EQ((Lines{"t/locked", "t/broken"}), walked.notSearched);
    EXPECT_EQ(1, walked.needsAdministrator);
  }
}

// A walk stopped at the n-th folder it enters, while threads read ahead of it: what it
// recorded is the beginning of what a whole walk records, and it leaves no folder open.
TEST(TreeWalkOnFake, AStoppedWalkRecordsABeginningAndLeavesNothingOpen) {
  FakeFileSystem fake;
  std::mt19937 random(5);
  Lines whole;
  fake.AddFolder("t");
  MakeVariedTree(fake, "t", random, 0, whole);
  for (const int stopAt : {1, 10, 100}) {
    SCOPED_TRACE(stopAt);
    ListRecorder recorder(fake);
    int entered = 0;
    recorder.onEntering = [&](const std::string&) {
      if (++entered == stopAt) recorder.stop = true;
    };
    const Walked walked = Walk(fake, "t", WalkRules(), Way{8, true, 256}, &recorder);
    ASSERT_LE(walked.records.size(), whole.size());
    EXPECT_EQ(Lines(whole.begin(), whole.begin() + walked.records.size()), walked.records);
    EXPECT_EQ(Lines{}, fake.OpenFolders());
  }
}

// Runs messages in the calling thread, as the search's tests drive a sweep there.
class InlineOwner : public TQKThreadOwner {
 public:
  void Post(std::function<void()> task) override { task(); }
  void HandleMessage(int, const std::string&) override {}
};

// The search thread reads the file system it is given: a search folder that exists only in
// the fake is searched with the masks and the directory exceptions.
TEST(TreeWalkOnFake, TheSearchThreadWalksTheFileSystemItIsGiven) {
  FakeFileSystem fake;
  for (const char* file : {"p/a.tmp", "p/b.txt", "p/sub/c.tmp", "p/skipme/d.tmp"})
    fake.AddFile(file);
  auto config = QuietConfig({"*.tmp"}, {"skipme"});
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  config->SearchFolders = {fake.Path("p")};
  TQKFileList list(*config);
  InlineOwner owner;
  TQKThreadFind thread(owner, *config, list, fake);
  thread.SweepSearchMasks();
  Lines found;
  for (int i = 0; i < list.Count(); ++i) found.push_back(list.Items(i).Path());
  EXPECT_EQ((Lines{fake.Path("p/a.tmp"), fake.Path("p/sub/c.tmp")}), found);
  EXPECT_EQ(0, thread.NotSearched());
}

}  // namespace
