// Moving a folder into the trash whole: one trash entry with one record for what was judged,
// while everything else in it stays at the folder's place.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "platform/remover.h"
#include "support/config_cli_run.h"
#include "support/holding_child.h"
#include "support/platform_fixtures.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/seen_now_remover.h"

namespace {

using namespace sweepline::test;

// Every entry below `folder` as the search sees it now, each folder before its contents.
std::vector<SeenBelow> JudgeNow(const std::string& folder, const std::string& relative = "") {
  std::vector<SeenBelow> below;
  // On the first call `relative` is empty and the listing is of `folder` itself; each deeper call
  // passes the path below `folder`, so every entry is keyed by its path relative to the top
  // folder, e.g. "sub/c.tmp".
  const std::string at = relative.empty() ? folder : folder + "/" + relative;
  for (const std::string& name : FolderNames(at)) {
    const std::string path = at + "/" + name;
    struct stat st;
    // An entry whose lstat fails, such as one removed between the listing and the stat, is left
    // out of what was judged.
    if (lstat(path.c_str(), &st) != 0) continue;
    const std::string entry = relative.empty() ? name : relative + "/" + name;
    // lstat does not follow links, so a link to a folder is recorded as a non-folder and is never
    // descended into. The folder is pushed before the recursion adds its contents, so "sub" comes
    // before "sub/c.tmp".
    below.push_back({entry, S_ISDIR(st.st_mode), SeenNow(path)});
    if (S_ISDIR(st.st_mode))
      for (SeenBelow& deeper : JudgeNow(folder, entry)) below.push_back(std::move(deeper));
  }
  return below;
}

// What RecycleFolderWhole answered: whether it acted, and the kind of each failure by path
// ("" for the folder itself).
struct Outcome {
  // Stays false when RecycleFolderWhole declined to act; `failures` is then left empty and says
  // nothing.
  bool acted = false;
  std::map<std::string, RemovalFailure> failures;
};

// `results` is read by index against `below`, so result i belongs to `below[i]`. A failed result
// is keyed by that entry's relative path, and a failure of the folder itself is keyed by "".
Outcome RecycleWhole(const std::string& folder, const SeenEntry& seen,
                     const std::vector<SeenBelow>& below) {
  Outcome outcome;
  OsError folderResult;
  std::vector<OsError> results;
  outcome.acted =
      Remover::Default()->RecycleFolderWhole(folder, seen, below, folderResult, results);
  // When it did not act, per-entry results are not read.
  if (!outcome.acted) return outcome;
  if (folderResult.Failed()) outcome.failures[""] = Remover::KindOf(folderResult);
  for (size_t i = 0; i < results.size(); ++i)
    if (results[i].Failed()) outcome.failures[below[i].relativePath] = Remover::KindOf(results[i]);
  return outcome;
}

class RecycleFolderWholeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Binding the fixture folder on itself makes it a mount point, so the trash is made at its top
    // as ".Trash-<uid>" rather than in the home trash.
    drive_ = MakeFixtureDir("drive");
    BindMountOnItself(drive_);
    folder_ = drive_ + "/junk";
    trash_ = drive_ + "/.Trash-" + std::to_string(geteuid());
    // Four files, two of them in one subfolder. A whole move of everything leaves no "junk"
    // behind.
    WriteFile(folder_ + "/a.tmp", "a");
    WriteFile(folder_ + "/b.tmp", "b");
    WriteFile(folder_ + "/sub/c.tmp", "c");
    WriteFile(folder_ + "/sub/d.tmp", "d");
  }
  std::string drive_, folder_, trash_;
};

TEST_F(RecycleFolderWholeTest, OnlyWhatWasJudgedGoesAndTheRestStaysAtItsPlace) {
  // Each row changes the fresh tree between the search and the move, then states what must stay at
  // the folder's place and which failures come back.
  struct Row {
    const char* name;
    // Changes the folder after the search; may take entries out of what was judged.
    std::function<void(const std::string& folder, std::vector<SeenBelow>& judged)> change;
    // Everything not listed here must have gone to the trash.
    std::map<std::string, std::string> staying;  // relative path -> content, at the place
    std::map<std::string, RemovalFailure> failures;
  } rows[] = {
      {"all judged", [](const std::string&, std::vector<SeenBelow>&) {}, {}, {}},
      {"a file made after the search",
       [](const std::string& folder, std::vector<SeenBelow>&) {
         // The new file was never judged, so it stays and the folder itself reports NotEmpty.
         WriteFile(folder + "/new.txt", "new");
       },
       {{"new.txt", "new"}},
       {{"", RemovalFailure::NotEmpty}}},
      {"a file swapped in under a judged name",
       [](const std::string& folder, std::vector<SeenBelow>&) {
         // The judged file lives on elsewhere, so its number cannot come back.
         ASSERT_EQ(0, rename((folder + "/a.tmp").c_str(), (folder + ".a.tmp").c_str()));
         // The new file gets a new identity under the old name, so its record no longer matches.
         // It is reported Changed and stays.
         WriteFile(folder + "/a.tmp", "victim");
       },
       {{"a.tmp", "victim"}},
       {{"", RemovalFailure::NotEmpty}, {"a.tmp", RemovalFailure::Changed}}},
      {"a record left out",
       [](const std::string&, std::vector<SeenBelow>& judged) {
         // With b.tmp dropped from the records it counts as unjudged, like a new file, and stays
         // without a failure of its own.
         judged.erase(std::find_if(judged.begin(), judged.end(),
                                   [](const SeenBelow& e) { return e.relativePath == "b.tmp"; }));
       },
       {{"b.tmp", "b"}},
       {{"", RemovalFailure::NotEmpty}}},
      {"a file of a system account, found where such files stay",
       [](const std::string&, std::vector<SeenBelow>& judged) {
         // Clearing the allowance on b.tmp's record makes the remover refuse it with
         // RefusedByRule. It stays, and so the folder is not empty.
         for (SeenBelow& entry : judged)
           if (entry.relativePath == "b.tmp") entry.seen.systemOwnedAllowed = false;
       },
       {{"b.tmp", "b"}},
       {{"", RemovalFailure::NotEmpty}, {"b.tmp", RemovalFailure::RefusedByRule}}},
      {"a subfolder with a file made after the search",
       [](const std::string& folder, std::vector<SeenBelow>&) {
         // A late file in the subfolder keeps "sub" in place as well, so both "sub" and the top
         // folder report NotEmpty.
         WriteFile(folder + "/sub/late.txt", "late");
       },
       {{"sub/late.txt", "late"}},
       {{"", RemovalFailure::NotEmpty}, {"sub", RemovalFailure::NotEmpty}}},
      {"a folder made after the search",
       [](const std::string& folder, std::vector<SeenBelow>&) {
         // A whole unjudged folder stays. Only the top folder reports NotEmpty, with nothing under
         // "later".
         WriteFile(folder + "/later/inside.txt", "inside");
       },
       {{"later/inside.txt", "inside"}},
       {{"", RemovalFailure::NotEmpty}}},
  };
  // Each row needs a fresh tree and trash, so SetUp is run again for every row.
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Order matters: judge, record the folder, then change. This way the change happens after the
    // search, as in use.
    std::vector<SeenBelow> judged = JudgeNow(folder_);
    const SeenEntry seen = SeenNow(folder_);
    row.change(folder_, judged);
    const Outcome outcome = RecycleWhole(folder_, seen, judged);
    ASSERT_TRUE(outcome.acted);
    EXPECT_EQ(row.failures, outcome.failures);
    // One trash entry with one record, holding what went.
    EXPECT_EQ(std::vector<std::string>{"junk"}, FolderNames(trash_ + "/files"));
    EXPECT_EQ(std::vector<std::string>{"junk.trashinfo"}, FolderNames(trash_ + "/info"));
    // gone[4] is the character after "sub/", so "sub/c.tmp" must hold "c" in the trash. No row
    // keeps c.tmp or d.tmp.
    for (const char* gone : {"sub/c.tmp", "sub/d.tmp"})
      EXPECT_EQ(std::string(1, gone[4]), ReadWholeText(trash_ + "/files/junk/" + gone)) << gone;
    for (const auto& [relative, content] : row.staying) {
      EXPECT_EQ(content, ReadWholeText(folder_ + "/" + relative)) << relative;
      EXPECT_FALSE(Exists(trash_ + "/files/junk/" + relative)) << relative;
    }
    // The folder stays at its place exactly when something is meant to stay there.
    EXPECT_EQ(row.staying.empty(), !Exists(folder_));
  }
}

TEST_F(RecycleFolderWholeTest, AFileHeldOpenByAnotherProcessStays) {
  const std::vector<SeenBelow> judged = JudgeNow(folder_);
  const std::string held = folder_ + "/a.tmp";
  // The child opens a.tmp and keeps it open while the move runs, so a.tmp is InUse and stays while
  // b.tmp goes.
  HoldingChild child([&] { return open(held.c_str(), O_RDONLY) >= 0; });
  const Outcome outcome = RecycleWhole(folder_, SeenNow(folder_), judged);
  ASSERT_TRUE(outcome.acted);
  const std::map<std::string, RemovalFailure> failures{{"", RemovalFailure::NotEmpty},
                                                       {"a.tmp", RemovalFailure::InUse}};
  EXPECT_EQ(failures, outcome.failures);
  EXPECT_EQ("a", ReadWholeText(held));
  EXPECT_EQ("b", ReadWholeText(trash_ + "/files/junk/b.tmp"));
}

// A name taken in the trash gets the next one, also where files/ holds it without a record
// (another program's move, halfway); what was there stays.
TEST_F(RecycleFolderWholeTest, ANameTakenInTheTrashGetsTheNextOne) {
  // An empty files/junk with no matching record stands in for a half-finished move by another
  // program.
  MakeDirs(trash_ + "/files/junk");
  const std::vector<SeenBelow> judged = JudgeNow(folder_);
  // The move takes "junk.2". The existing "junk" is left empty and untouched, and only the new
  // record is written.
  ASSERT_TRUE(RecycleWhole(folder_, SeenNow(folder_), judged).acted);
  EXPECT_TRUE(Exists(trash_ + "/files/junk"));
  EXPECT_TRUE(FolderNames(trash_ + "/files/junk").empty());
  EXPECT_EQ("a", ReadWholeText(trash_ + "/files/junk.2/a.tmp"));
  EXPECT_EQ(std::vector<std::string>{"junk.2.trashinfo"}, FolderNames(trash_ + "/info"));
}

// Where the whole move cannot keep every unjudged entry out of the trash, it does nothing at
// all and the caller goes entry by entry.
TEST_F(RecycleFolderWholeTest, LeavesEverythingWhenItCannotTellWhatIsInside) {
  struct Row {
    const char* name;
    // The change may start a child holding something in the folder. It lives in `child` until the
    // end of the iteration, so it is still holding during the move.
    std::function<void(const std::string& folder, std::unique_ptr<HoldingChild>& child)> change;
  } rows[] = {
      {"the folder swapped under its name",
       [](const std::string& folder, std::unique_ptr<HoldingChild>&) {
         // A new folder now sits under the judged name, holding only an unjudged file.
         ASSERT_EQ(0, rename(folder.c_str(), (folder + ".old").c_str()));
         WriteFile(folder + "/victim.txt", "victim");
       }},
      {"a mount inside",
       [](const std::string& folder, std::unique_ptr<HoldingChild>&) {
         // The mount hides sub's judged files and shows an unjudged one under the same folder.
         MountTmpfs(folder + "/sub");
         WriteFile(folder + "/sub/mounted.txt", "mounted");
       }},
      {"a subfolder that another process works in",
       [](const std::string& folder, std::unique_ptr<HoldingChild>& child) {
         const std::string sub = folder + "/sub";
         // The child's working folder is inside "sub".
         child = std::make_unique<HoldingChild>([sub] { return chdir(sub.c_str()) == 0; });
       }},
      {"the folder itself held open",
       [](const std::string& folder, std::unique_ptr<HoldingChild>& child) {
         // The child holds the folder itself open.
         child = std::make_unique<HoldingChild>(
             [folder] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY) >= 0; });
       }},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    const std::vector<SeenBelow> judged = JudgeNow(folder_);
    const SeenEntry seen = SeenNow(folder_);
    std::unique_ptr<HoldingChild> child;
    row.change(folder_, child);
    // Listing after the change, so the check is that the declined move itself changed nothing.
    const std::vector<std::string> before = FolderNames(folder_);
    EXPECT_FALSE(RecycleWhole(folder_, seen, judged).acted);
    EXPECT_EQ(before, FolderNames(folder_));
    EXPECT_TRUE(FolderNames(trash_ + "/files").empty());
    EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
  }
}

// Makes every renameat2 with RENAME_EXCHANGE of this process fail with EINVAL, as on a file
// system without the exchange (vfat, for one).
bool RefuseTheExchange() {
  // If the call is not renameat2, jump three statements ahead to allow it. Otherwise load the
  // flags argument (args[4]): if the RENAME_EXCHANGE bit is set, fall through to EINVAL, else skip
  // one statement to allow.
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[4])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_EXCHANGE, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  // The kernel accepts a filter from an unprivileged process only after no_new_privs is set. A
  // seccomp filter cannot be lifted once installed.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST_F(RecycleFolderWholeTest, WithoutTheExchangeNothingMovesAndNoRecordStays) {
  const std::vector<SeenBelow> judged = JudgeNow(folder_);
  const SeenEntry seen = SeenNow(folder_);
  const std::vector<std::string> before = FolderNames(folder_);
  // Reports "no filter" if the filter could not be installed, so the expectation fails instead of
  // passing without the exchange being refused.
  EXPECT_EQ("left", RunAsUser(geteuid(), [&] {
              if (!RefuseTheExchange()) return std::string("no filter");
              return std::string(RecycleWhole(folder_, seen, judged).acted ? "acted" : "left");
            }));
  EXPECT_EQ(before, FolderNames(folder_));
  EXPECT_EQ("c", ReadWholeText(folder_ + "/sub/c.tmp"));
  EXPECT_TRUE(FolderNames(trash_ + "/files").empty());
  EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
}

// The folder put in the place of the moved one is like it: in a shared sticky folder no other
// user may take that name meanwhile, and what stays there keeps its owner's folder.
TEST_F(RecycleFolderWholeTest, TheFolderLeftInPlaceHasTheOwnerAndModeOfTheMovedOne) {
  // Only root can make a folder owned by uid 1000 in a drive it owns.
  if (geteuid() != 0) GTEST_SKIP() << "root cleaning another user's folder";
  // Mode 01777 makes the drive a shared sticky folder. Uid 1000 owns the folder with mode 0750.
  ASSERT_EQ(0, chmod(drive_.c_str(), 01777));
  ASSERT_EQ(0, chown(folder_.c_str(), 1000, 1000));
  ASSERT_EQ(0, chmod(folder_.c_str(), 0750));
  const std::vector<SeenBelow> judged = JudgeNow(folder_);
  const SeenEntry seen = SeenNow(folder_);
  // The file made after the search must stay, so a folder has to be put back at the old place.
  WriteFile(folder_ + "/new.txt", "new");
  ASSERT_TRUE(RecycleWhole(folder_, seen, judged).acted);
  struct stat st;
  // The folder left in place must carry the moved folder's owner, group and permission bits, not
  // root's.
  ASSERT_EQ(0, lstat(folder_.c_str(), &st));
  EXPECT_EQ(1000u, st.st_uid);
  EXPECT_EQ(1000u, st.st_gid);
  EXPECT_EQ(0750u, st.st_mode & 07777);
  EXPECT_EQ("new", ReadWholeText(folder_ + "/new.txt"));
}

// An ordinary user moves a folder of its own; another user's folder made in it after the
// search cannot be renamed by that user, so nothing moves at all.
TEST_F(RecycleFolderWholeTest, AnOrdinaryUserMovesOnlyWhatItCanTakeBack) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make the users' entries";
  // With the drive and tree owned by uid 1000, the move by that user goes to ".Trash-1000" on the
  // drive.
  ASSERT_EQ(0, chown(drive_.c_str(), 1000, 1000));
  SetOwnerOfTree(folder_, 1000);
  const std::vector<SeenBelow> judged = JudgeNow(folder_);
  const SeenEntry seen = SeenNow(folder_);
  const std::string userTrash = drive_ + "/.Trash-1000";
  // A late file of the same user stays, and the top folder reports NotEmpty.
  WriteFile(folder_ + "/late.txt", "late");
  ASSERT_EQ(0, chown((folder_ + "/late.txt").c_str(), 1000, 1000));
  EXPECT_EQ("acted NotEmpty", RunAsUser(1000, [&] {
              const Outcome outcome = RecycleWhole(folder_, seen, judged);
              return std::string(outcome.acted ? "acted" : "left") +
                     (outcome.failures.count("") ? " NotEmpty" : "");
            }));
  EXPECT_EQ("late", ReadWholeText(folder_ + "/late.txt"));
  EXPECT_EQ("a", ReadWholeText(userTrash + "/files/junk/a.tmp"));

  // Second part: a fresh tree, this time with a late subfolder owned by a different uid.
  SetUp();
  ASSERT_EQ(0, chown(drive_.c_str(), 1000, 1000));
  SetOwnerOfTree(folder_, 1000);
  const std::vector<SeenBelow> again = JudgeNow(folder_);
  const SeenEntry seenAgain = SeenNow(folder_);
  WriteFile(folder_ + "/other/x.txt", "other user's");
  // Uid 1000 cannot move a folder of uid 1001 out of the way, so the move is declined and
  // everything, judged files included, stays.
  ASSERT_EQ(0, chown((folder_ + "/other").c_str(), 1001, 1001));
  EXPECT_EQ("left", RunAsUser(1000, [&] {
              return std::string(RecycleWhole(folder_, seenAgain, again).acted ? "acted"
                                                                               : "left");
            }));
  EXPECT_EQ("other user's", ReadWholeText(folder_ + "/other/x.txt"));
  EXPECT_EQ("a", ReadWholeText(folder_ + "/a.tmp"));
}

}  // namespace
