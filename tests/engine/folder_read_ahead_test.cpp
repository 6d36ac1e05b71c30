// Reading ahead of a walk, step by step on a file system in memory: each test plays the walk
// itself and holds the openings of chosen folders, so that it knows which thread reads what
// and when, on any system.
#include "engine/folder_read_ahead.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace {

using sweepline::test::FakeFileSystem;
using Lines = std::vector<std::string>;

// A walk that enters every folder and looks nothing up, until stopped.
class EnterAll final : public ReadAheadFilter {
 public:
  bool WillEnter(std::string_view) const override { return true; }
  bool WillStat(std::string_view, EntryType) const override { return false; }
  bool Stopped() const override { return stop; }
  std::atomic<bool> stop{false};
};

// One folder the test walks: its reader and its place among the folders read ahead.
struct Held {
  std::unique_ptr<DirectoryReader> reader;
  FolderReadAhead::Folder* folder = nullptr;
};

// Opens `name` of `parent` (at `path`) as the walk does, once a thread has begun to read it.
Held Open(FakeFileSystem& fake, FolderReadAhead& ahead, Held& parent, const std::string& path) {
  EXPECT_TRUE(fake.WaitUntilOpened(path)) << path;
  const std::string name = path.substr(path.rfind('/') + 1);
  FolderReadAhead::Opened opened = ahead.Open(parent.folder, *parent.reader, name);
  EXPECT_EQ(OpenResult::Opened, opened.result) << path;
  return Held{std::move(opened.reader), opened.folder};
}

// Walks everything below `folder` (at `path`, "" for the root) depth first, as a tree walk
// enters folders, each only once a thread has begun to read it.
void WalkBelow(FakeFileSystem& fake, FolderReadAhead& ahead, Held& folder, const std::string& path) {
  std::string_view name;
  EntryType type;
  while (folder.reader->Next(name, type)) {
    if (type != EntryType::Directory) continue;
    const std::string below = path.empty() ? std::string(name) : path + "/" + std::string(name);
    Held child = Open(fake, ahead, folder, below);
    WalkBelow(fake, ahead, child, below);
    ahead.Leave(child.folder);
  }
}

Held EnterRoot(FakeFileSystem& fake, FolderReadAhead& ahead, const ReadAheadFilter& filter) {
  Held root{fake.OpenDirectory(fake.Path("")), nullptr};
  root.folder = ahead.Enter(*root.reader, filter);
  EXPECT_NE(nullptr, root.folder);
  return root;
}

TEST(FolderReadAhead, AThreadReadsTheFoldersInTheOrderTheWalkEntersThem) {
  FakeFileSystem fake;
  for (const char* folder : {"a/a1/a11", "a/a2", "b/b1", "c"}) fake.AddFolder(folder);
  fake.AddFile("a/file");
  EnterAll filter;
  Held root;
  {
    FolderReadAhead ahead(fake, filter, 1, 64, true);
    root = EnterRoot(fake, ahead, filter);
    WalkBelow(fake, ahead, root, "");
    ahead.Leave(root.folder);
  }
  // A folder's subfolders come right after it, before its next sibling.
  EXPECT_EQ((Lines{"", "a", "a/a1", "a/a1/a11", "a/a2", "b", "b/b1", "c"}), fake.Opened());
}

// The walk takes a folder that was read ahead but does not enter it: what was read below it
// is closed, what was not read yet never is, and a read under way below it (not through the
// folder itself, so Leave need not wait for it) is dropped when it ends, its subfolders unread.
TEST(FolderReadAhead, AFolderLeftUnenteredDropsWhatWasReadAheadBelowIt) {
  FakeFileSystem fake;
  for (const char* folder : {"a/a1/a11/a111", "a/a2", "b"}) fake.AddFolder(folder);
  fake.Hold("a/a1/a11");
  EnterAll filter;
  Held root;
  {
    FolderReadAhead ahead(fake, filter, 1, 64, true);
    root = EnterRoot(fake, ahead, filter);
    Held a = Open(fake, ahead, root, "a");
    ASSERT_TRUE(fake.WaitUntilWaiting("a/a1/a11"));  // "a/a1" is read, "a/a2" waits its turn
    ahead.Leave(a.folder);
    fake.Release("a/a1/a11");
    a.reader.reset();
    Held b = Open(fake, ahead, root, "b");  // the thread is done with "a/a1/a11" then
    EXPECT_EQ((Lines{"", "b"}), fake.OpenFolders());
    ahead.Leave(b.folder);
    ahead.Leave(root.folder);
  }
  EXPECT_EQ((Lines{"", "a", "a/a1", "a/a1/a11", "b"}), fake.Opened());
}

// Eight threads may read ahead, but the folders read and being read hold at most three
// descriptors: three openings wait on the held disk, no fourth begins.
TEST(FolderReadAhead, FoldersReadAheadHoldNoMoreDescriptorsThanTheirShare) {
  FakeFileSystem fake;
  Lines folders;
  for (int i = 0; i < 12; ++i) {
    folders.push_back("s" + std::to_string(10 + i));
    fake.AddFolder(folders.back() + "/inner");
    fake.Hold(folders.back());
  }
  EnterAll filter;
  Held root;
  {
    FolderReadAhead ahead(fake, filter, 8, 3, true);
    root = EnterRoot(fake, ahead, filter);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fake.WaitUntilWaiting(folders[i]));
    Lines begun = fake.Opened();
    std::sort(begun.begin(), begun.end());
    EXPECT_EQ((Lines{"", folders[0], folders[1], folders[2]}), begun);
    fake.ReleaseAll();
    WalkBelow(fake, ahead, root, "");
    ahead.Leave(root.folder);
  }
  // The root, the walk's folder and the one below it, and three read ahead.
  EXPECT_LE(fake.MostOpen(), 6u);
}

// At their share, the folders read ahead make way for one the walk will enter sooner: "a/a1",
// learnt of once the slow "a" is read, comes before "b", which was read meanwhile; "b" gives
// its descriptor up to it and is read again later.
TEST(FolderReadAhead, AtTheShareTheFolderTheWalkNeedsSoonerIsReadFirst) {
  FakeFileSystem fake;
  for (const char* folder : {"a/a1", "b", "c"}) fake.AddFolder(folder);
  fake.Hold("a");
  fake.Hold("a/a1");
  EnterAll filter;
  Held root;
  {
    FolderReadAhead ahead(fake, filter, 2, 2, true);
    root = EnterRoot(fake, ahead, filter);
    ASSERT_TRUE(fake.WaitUntilWaiting("a"));
    ASSERT_TRUE(fake.WaitUntilOpened("b"));  // the share is taken
    fake.Release("a");
    ASSERT_TRUE(fake.WaitUntilWaiting("a/a1"));  // before the walk took anything
    fake.ReleaseAll();
    WalkBelow(fake, ahead, root, "");
    ahead.Leave(root.folder);
  }
  const Lines opened = fake.Opened();
  EXPECT_EQ(2, std::count(opened.begin(), opened.end(), "b"));
  EXPECT_EQ(1, std::count(opened.begin(), opened.end(), "c"));
  // The root, "a" and "a/a1" in the walk's hands, and two read ahead.
  EXPECT_LE(fake.MostOpen(), 5u);
}

// A folder a thread could not open (no descriptor left for it, say) is not given up: the
// walk opens it again itself, and what is below it is read ahead as usual.
TEST(FolderReadAhead, TheWalkOpensAgainAFolderAThreadCouldNotOpen) {
  FakeFileSystem fake;
  for (const char* folder : {"a/a1", "b"}) fake.AddFolder(folder);
  fake.FailOpenings("a", 1);
  EnterAll filter;
  Held root;
  {
    FolderReadAhead ahead(fake, filter, 1, 64, true);
    root = EnterRoot(fake, ahead, filter);
    WalkBelow(fake, ahead, root, "");  // every folder opened
    ahead.Leave(root.folder);
  }
  const Lines opened = fake.Opened();
  EXPECT_EQ(2, std::count(opened.begin(), opened.end(), "a"));
  EXPECT_EQ(1, std::count(opened.begin(), opened.end(), "a/a1"));
}

// The walk stops while threads read ahead, one of them on a slow disk: once the walk has left
// its folders no folder is opened any more, and once the object is gone no reader of its is
// open.
TEST(FolderReadAhead, AStoppedWalkLeavesNoFolderOpenBehind) {
  FakeFileSystem fake;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 3; ++j) fake.AddFolder("s" + std::to_string(i) + "/t" + std::to_string(j));
  fake.Hold("s2");
  EnterAll filter;
  Held root;
  Lines openedWhenLeft;
  {
    FolderReadAhead ahead(fake, filter, 4, 64, true);
    root = EnterRoot(fake, ahead, filter);
    Held first = Open(fake, ahead, root, "s0");
    ASSERT_TRUE(fake.WaitUntilWaiting("s2"));
    filter.stop = true;
    ahead.Leave(first.folder);
    first.reader.reset();
    std::thread release([&] { fake.Release("s2"); });
    ahead.Leave(root.folder);
    release.join();
    openedWhenLeft = fake.Opened();
  }
  EXPECT_EQ(openedWhenLeft, fake.Opened());
  EXPECT_EQ((Lines{""}), fake.OpenFolders());
  root.reader.reset();
  EXPECT_EQ(Lines{}, fake.OpenFolders());
}


// A walk that enters every folder and counts the names it was asked about.
class EnterAllCounting final : public ReadAheadFilter {
 public:
  bool WillEnter(std::string_view) const override {
    ++asked;
    return true;
  }
  bool WillStat(std::string_view, EntryType) const override { return false; }
  bool Stopped() const override { return false; }
  mutable std::atomic<size_t> asked{0};
};

// Walks everything below `folder` depth first, opening each folder as the walk does, without
// waiting for anyone.
void WalkAlone(FolderReadAhead& ahead, Held& folder) {
  std::string_view name;
  EntryType type;
  while (folder.reader->Next(name, type)) {
    if (type != EntryType::Directory) continue;
    FolderReadAhead::Opened opened = ahead.Open(folder.folder, *folder.reader, name);
    ASSERT_EQ(OpenResult::Opened, opened.result) << name;
    Held child{std::move(opened.reader), opened.folder};
    WalkAlone(ahead, child);
    ahead.Leave(child.folder);
  }
}

// No thread starts for a walk whose folders are all in memory, though its own thread had
// waited before the walk: only a wait while it opens a folder counts. Until a thread starts,
// the walk reads no folder whole but the one where it starts.
TEST(FolderReadAhead, AWalkThatNeverWaitsStartsNoThread) {
  FakeFileSystem fake;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 5; ++j)
      fake.AddFolder("f" + std::to_string(i) + "/g" + std::to_string(j) + "/h");
  fake.Hold("f0");
  std::thread release([&] {
    EXPECT_TRUE(fake.WaitUntilWaiting("f0"));
    fake.Release("f0");
  });
  EXPECT_TRUE(fake.OpenDirectory(fake.Path("f0")));
  release.join();
  ASSERT_GT(fake.ThreadWaits(), 0u);

  EnterAllCounting filter;
  {
    FolderReadAhead ahead(fake, filter, 4, 64, false);
    Held root{fake.OpenDirectory(fake.Path("")), nullptr};
    root.folder = ahead.Enter(*root.reader, filter);
    WalkAlone(ahead, root);
    ahead.Leave(root.folder);
  }
  EXPECT_EQ(40u, filter.asked);
  EXPECT_EQ(1 + 40 * 11 + 1u, fake.Opened().size());  // f0 before the walk, then each once
}

}  // namespace
