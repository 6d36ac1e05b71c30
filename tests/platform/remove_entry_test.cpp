// Plain removal through the platform's remover: never through a link, never recursive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/remover.h"
#include "support/config_cli_run.h"
#include "support/seen_now_remover.h"
#include "support/removal_fixtures.h"
#include "support/search_fixtures.h"
#include "support/sandbox.h"

namespace {

using namespace sweepline::test;

class RemoveEntryTest : public testing::Test {
 protected:
  // The drive gets its own mount, as in the other platform tests. The decoy is a separate folder
  // that links may point to.
  void SetUp() override {
    drive_ = MakeFixtureDir("drive");
    BindMountOnItself(drive_);
    decoy_ = MakeFixtureDir("decoy");
  }

  // Replaces the folder `dir` by a link to the decoy; the folder moves to dir + ".real".
  void SwapForDecoyLink(const std::string& dir) {
    // After this, paths through `dir` resolve into the decoy, while the real content sits at dir +
    // ".real".
    ASSERT_EQ(0, rename(dir.c_str(), (dir + ".real").c_str()));
    MakeSymlink(decoy_, dir);
  }

  std::string drive_, decoy_;
  std::unique_ptr<SeenNowRemover> remover_ = std::make_unique<SeenNowRemover>();
};

// The second argument says whether the entry was recorded as a folder: false for the file, true
// for the now empty folder.
TEST_F(RemoveEntryTest, RemovesFileAndEmptyFolder) {
  WriteFile(drive_ + "/d/a.tmp", "x");
  EXPECT_FALSE(remover_->RemoveEntry(drive_ + "/d/a.tmp", false).Failed());
  EXPECT_FALSE(remover_->RemoveEntry(drive_ + "/d", true).Failed());
  EXPECT_FALSE(Exists(drive_ + "/d"));
}

TEST_F(RemoveEntryTest, FolderWithContentsStays) {
  WriteFile(drive_ + "/d/keep.txt", "x");
  // Removal is not recursive: a folder with contents fails with ENOTEMPTY and keeps them.
  const OsError error = remover_->RemoveEntry(drive_ + "/d", true);
  EXPECT_EQ(ENOTEMPTY, error.code) << error.Text();
  EXPECT_EQ("x", ReadWholeText(drive_ + "/d/keep.txt"));
}

TEST_F(RemoveEntryTest, KindMismatchFails) {
  WriteFile(drive_ + "/file", "x");
  MakeDirs(drive_ + "/dir");
  // The recorded kind must match. A file recorded as a folder fails with ENOTDIR, and a folder
  // recorded as a file fails with EISDIR.
  EXPECT_EQ(ENOTDIR, remover_->RemoveEntry(drive_ + "/file", true).code);
  EXPECT_EQ(EISDIR, remover_->RemoveEntry(drive_ + "/dir", false).code);
  EXPECT_TRUE(Exists(drive_ + "/file"));
  EXPECT_TRUE(Exists(drive_ + "/dir"));
}

TEST_F(RemoveEntryTest, MissingEntryFails) {
  EXPECT_EQ(ENOENT, remover_->RemoveEntry(drive_ + "/gone", false).code);
  // A missing folder on the way gives ENOENT too.
  EXPECT_EQ(ENOENT, remover_->RemoveEntry(drive_ + "/no/such/dir/gone", false).code);
}

TEST_F(RemoveEntryTest, RecordedFileSwappedForLinkRemovesOnlyTheLink) {
  WriteFile(decoy_ + "/precious", "keep");
  MakeSymlink(decoy_ + "/precious", drive_ + "/junk.tmp");
  // Recorded as a file, a link is itself removed and its target is not touched.
  EXPECT_FALSE(remover_->RemoveEntry(drive_ + "/junk.tmp", false).Failed());
  EXPECT_FALSE(Exists(drive_ + "/junk.tmp"));
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/precious"));
}

TEST_F(RemoveEntryTest, LinkToFolderRecordedAsFolderIsNotRemovedThrough) {
  WriteFile(decoy_ + "/precious", "keep");
  MakeSymlink(decoy_, drive_ + "/cache");
  // Recorded as a folder, a link to a folder fails with ENOTDIR rather than being followed.
  EXPECT_EQ(ENOTDIR, remover_->RemoveEntry(drive_ + "/cache", true).code);
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/precious"));
}

TEST_F(RemoveEntryTest, FolderOnThePathSwappedForLinkFails) {
  WriteFile(drive_ + "/a/b/file.tmp", "junk");
  WriteFile(decoy_ + "/b/file.tmp", "keep");
  SwapForDecoyLink(drive_ + "/a");
  const OsError error = remover_->RemoveEntry(drive_ + "/a/b/file.tmp", false);
  // Either code is accepted, as long as nothing through the link is removed and the real file
  // stays at "a.real".
  EXPECT_TRUE(error.code == ELOOP || error.code == ENOTDIR) << error.Text();
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/b/file.tmp"));
  EXPECT_TRUE(Exists(drive_ + "/a.real/b/file.tmp"));
}

TEST_F(RemoveEntryTest, SwapAfterTheFolderWasOpenedStaysOnTheRealFolder) {
  WriteFile(drive_ + "/a/b/one.tmp", "junk");
  WriteFile(drive_ + "/a/b/two.tmp", "junk");
  WriteFile(decoy_ + "/b/two.tmp", "keep");
  // This first removal goes through "a/b". The second removal, after the swap, must still not
  // reach the decoy, whatever it returns.
  ASSERT_FALSE(remover_->RemoveEntry(drive_ + "/a/b/one.tmp", false).Failed());
  SwapForDecoyLink(drive_ + "/a");
  remover_->RemoveEntry(drive_ + "/a/b/two.tmp", false);
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/b/two.tmp"));
}

TEST_F(RemoveEntryTest, MovesBetweenFoldersInAnyOrder) {
  // Files at different depths and in different folders, removed in an order that keeps switching
  // folders.
  const char* files[] = {"/x/1", "/x/y/2", "/z/3", "/x/4", "/x/y/z/5", "/6"};
  for (const char* file : files) WriteFile(drive_ + file, "j");
  for (const char* file : files) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(remover_->RemoveEntry(drive_ + file, false).Failed());
    EXPECT_FALSE(Exists(drive_ + file));
  }
}

TEST_F(RemoveEntryTest, MalformedPathsAreRefused) {
  WriteFile(drive_ + "/d/f", "keep");
  // Empty, relative, the root, and any path with "." or ".." segments are refused with EINVAL
  // before anything is touched.
  const std::string rows[] = {"", "relative/f", "/", drive_ + "/d/../d/f", drive_ + "/d/./f",
                              drive_ + "/d/..", drive_ + "/d/."};
  for (const std::string& path : rows) {
    SCOPED_TRACE("path: '" + path + "'");
    EXPECT_EQ(EINVAL, remover_->RemoveEntry(path, false).code);
  }
  EXPECT_TRUE(Exists(drive_ + "/d/f"));
}

TEST_F(RemoveEntryTest, TrailingSlashNamesTheFolder) {
  MakeDirs(drive_ + "/d");
  // A trailing slash on a path recorded as a folder still removes that folder.
  EXPECT_FALSE(remover_->RemoveEntry(drive_ + "/d/", true).Failed());
  EXPECT_FALSE(Exists(drive_ + "/d"));
}

TEST_F(RemoveEntryTest, OddNamesAreRemoved) {
  // Spaces, a newline, bytes that are not valid UTF-8, a leading dash and a leading dot are all
  // taken as plain names.
  const std::string names[] = {"with space", "new\nline", "bad\xff\xfeutf8", "-dash", ".dot"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    WriteFile(drive_ + "/" + name, "j");
    EXPECT_FALSE(remover_->RemoveEntry(drive_ + "/" + name, false).Failed());
    EXPECT_FALSE(Exists(drive_ + "/" + name));
  }
}

TEST_F(RemoveEntryTest, InUseOnlyWhileAnotherProcessHoldsItOpen) {
  WriteFile(drive_ + "/held", "x");
  WriteFile(drive_ + "/free", "x");
  {
    OpenElsewhere holder(drive_ + "/held");
    ASSERT_TRUE(holder.opened());
    // IsInUse answers from the open files seen when the remover was made, so a new one is needed
    // after the holder opens the file.
    auto fresh = Remover::Default();  // a new picture of the open files
    EXPECT_TRUE(fresh->IsInUse(drive_ + "/held"));
    EXPECT_FALSE(fresh->IsInUse(drive_ + "/free"));
    EXPECT_FALSE(fresh->IsInUse(drive_ + "/missing"));
  }
  // Once the holder's scope has ended, a newly made remover no longer sees the file in use.
  EXPECT_FALSE(Remover::Default()->IsInUse(drive_ + "/held"));
}

TEST_F(RemoveEntryTest, OwnOpenFilesDoNotCount) {
  WriteFile(drive_ + "/mine", "x");
  // Only other processes' open files count, so this process's own descriptor does not make the
  // file in use.
  const int fd = open((drive_ + "/mine").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(Remover::Default()->IsInUse(drive_ + "/mine"));
  close(fd);
}

}  // namespace

namespace {

using sweepline::test::SeenNow;

// Each method, called the way the delete thread calls it.
struct Method {
  const char* name;
  // Pointer to a Remover member taking the path, whether it was recorded as a folder, and the
  // entry as seen by the search.
  OsError (Remover::*call)(const std::string&, bool, const SeenEntry&);
};
const Method kMethods[] = {{"remove", &Remover::RemoveEntry},
                           {"recycle", &Remover::RecycleEntry},
                           {"shred", &Remover::ShredEntry}};

class SeenEntryTest : public RemoveEntryTest {
 protected:
  OsError Call(const Method& method, const std::string& path, const SeenEntry& seen) {
    // Calls the chosen member on the underlying remover, always with the entry recorded as a file.
    return (remover_->Real().*method.call)(path, false, seen);
  }
};

TEST_F(SeenEntryTest, EntryOrFolderReplacedSinceTheSearchIsLeft) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    // Each method works in its own subfolder, so the three passes do not disturb one another.
    const std::string dir = drive_ + "/" + method.name;
    WriteFile(dir + "/junk/f", "junk");
    WriteFile(dir + "/other/f", "keep");
    WriteFile(dir + "/junk/g", "junk");
    WriteFile(dir + "/h", "keep");
    // Both records are taken before the swaps, as the search would have.
    const SeenEntry inSwappedFolder = SeenNow(dir + "/junk/f");
    const SeenEntry swappedFile = SeenNow(dir + "/junk/g");
    // The folder is replaced by another real folder, the file by another file.
    ASSERT_EQ(0, rename((dir + "/junk").c_str(), (dir + "/junk.old").c_str()));
    ASSERT_EQ(0, rename((dir + "/other").c_str(), (dir + "/junk").c_str()));
    ASSERT_EQ(0, rename((dir + "/h").c_str(), (dir + "/junk.old/g").c_str()));
    OsError error = Call(method, dir + "/junk/f", inSwappedFolder);
    EXPECT_EQ(RemovalFailure::Changed, Remover::KindOf(error)) << error.Text();
    EXPECT_EQ("keep", ReadWholeText(dir + "/junk/f"));
    error = Call(method, dir + "/junk.old/g", swappedFile);
    EXPECT_EQ(RemovalFailure::Changed, Remover::KindOf(error)) << error.Text();
    EXPECT_EQ("keep", ReadWholeText(dir + "/junk.old/g"));
  }
}

TEST_F(SeenEntryTest, SystemAccountEntryGoesOnlyFromASystemLocation) {
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    const std::string dir = drive_ + "/" + method.name;
    WriteFile(dir + "/root.tmp", "root's");    // owned by root, a system account
    WriteFile(dir + "/user.tmp", "the user's");
    SetOwner(dir + "/user.tmp", kOrdinaryUid);
    // With the allowance false, root's file is refused with RefusedByRule and kept, while the
    // ordinary user's file goes. With the allowance true, root's file goes as well.
    OsError error = Call(method, dir + "/root.tmp", SeenNow(dir + "/root.tmp", false));
    EXPECT_EQ(RemovalFailure::RefusedByRule, Remover::KindOf(error)) << error.Text();
    EXPECT_TRUE(Exists(dir + "/root.tmp"));
    error = Call(method, dir + "/user.tmp", SeenNow(dir + "/user.tmp", false));
    EXPECT_FALSE(error.Failed()) << error.Text();
    error = Call(method, dir + "/root.tmp", SeenNow(dir + "/root.tmp", true));
    EXPECT_FALSE(error.Failed()) << error.Text();
    EXPECT_FALSE(Exists(dir + "/root.tmp"));
  }
}

TEST_F(SeenEntryTest, EntryOfUnknownIdentityIsLeft) {
  WriteFile(drive_ + "/f", "keep");
  SeenEntry seen = SeenNow(drive_ + "/f");
  // A file id of 0 in the record makes every method report Changed and keep the file.
  seen.fileId = 0;
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    EXPECT_EQ(RemovalFailure::Changed, Remover::KindOf(Call(method, drive_ + "/f", seen)));
  }
  EXPECT_EQ("keep", ReadWholeText(drive_ + "/f"));
}

}  // namespace
