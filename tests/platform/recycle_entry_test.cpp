// Moving to the trash: the trash of the entry's own mount, a record made first, never a copy,
// never through a link.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <regex>

#include <gtest/gtest.h>

#include "platform/linux/linux_trash_info.h"
#include "platform/remover.h"
#include "support/config_cli_run.h"
#include "support/platform_fixtures.h"
#include "support/seen_now_remover.h"
#include "support/search_fixtures.h"
#include "support/sandbox.h"

namespace {

using namespace sweepline::test;

// The effective uid as text, used to build the per-user trash names .Trash-<uid> and .Trash/<uid>.
const std::string kUid = std::to_string(geteuid());

// The home trash is the Trash folder under $XDG_DATA_HOME.
std::string HomeTrash() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash"; }

// Whether `info` is a trash record for the recorded path `path` with a well-formed date.
testing::AssertionResult IsRecordFor(const std::string& info, const std::string& path) {
  // A record must begin exactly with the program's own head, then the escaped path and
  // DeletionDate=. Only the date is matched by pattern, because it changes with the clock: a
  // four-digit year, two-digit fields and a final line feed.
  const std::string head =
      std::string(kOwnTrashInfoHead) + "Path=" + EscapeTrashPath(path) + "\nDeletionDate=";
  if (info.compare(0, head.size(), head) != 0)
    return testing::AssertionFailure() << "record is:\n" << info;
  if (!std::regex_match(info.substr(head.size()),
                        std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
    return testing::AssertionFailure() << "bad date in:\n" << info;
  return testing::AssertionSuccess();
}

// Each test gets a folder bound onto itself, so it counts as a separate drive with its own
// .Trash-<uid>. It also gets a decoy folder outside that drive, for links to point at.
class RecycleEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeFixtureDir("drive");
    // Binding the folder onto itself makes it a mount point, so the remover uses that mount's
    // trash rather than the home trash.
    BindMountOnItself(drive_);
    decoy_ = MakeFixtureDir("decoy");
    // The trash the remover is expected to make on the drive when no shared .Trash there is
    // usable.
    trash_ = drive_ + "/.Trash-" + kUid;
  }
  std::string drive_, decoy_, trash_;
  std::unique_ptr<SeenNowRemover> remover_ = std::make_unique<SeenNowRemover>();
};

// An entry on the home mount goes to the home trash, and its record keeps the entry's full
// absolute path.
TEST_F(RecycleEntryTest, EntryOnTheHomeMountGoesToTheHomeTrash) {
  const std::string folder = MakeFixtureDir("on-home-mount");
  WriteFile(folder + "/home entry.txt", "junk");
  ASSERT_FALSE(remover_->RecycleEntry(folder + "/home entry.txt", false).Failed());
  EXPECT_FALSE(Exists(folder + "/home entry.txt"));
  EXPECT_EQ("junk", ReadWholeText(HomeTrash() + "/files/home entry.txt"));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(HomeTrash() + "/info/home entry.txt.trashinfo"),
                          folder + "/home entry.txt"));
}

// A user without a home trash yet (or even without $XDG_DATA_HOME) gets one, for them alone.
TEST_F(RecycleEntryTest, MissingHomeTrashIsMadeForTheUserAlone) {
  // Runs once with the data folder present, and once without it and without XDG_DATA_HOME. In the
  // second case the trash lands under $HOME/.local/share.
  for (const bool dataFolderExists : {true, false}) {
    SCOPED_TRACE(dataFolderExists ? "data folder there" : "data folder missing too");
    // Without the variable, the data folder is the default below the home.
    const std::string home = MakeFixtureDir("data");
    const std::string data = home + "/.local/share";
    if (dataFolderExists) MakeDirs(data);
    ScopedEnv homeVar("HOME", home);
    ScopedEnv dataHome("XDG_DATA_HOME", dataFolderExists ? std::optional<std::string>(data)
                                                         : std::nullopt);
    // A remover of its own is made inside the loop, after both variables are set.
    SeenNowRemover remover;
    const std::string folder = MakeFixtureDir("on-home-mount");
    WriteFile(folder + "/f", "junk");
    ASSERT_FALSE(remover.RecycleEntry(folder + "/f", false).Failed());
    EXPECT_EQ("junk", ReadWholeText(data + "/Trash/files/f"));
    EXPECT_TRUE(IsRecordFor(ReadWholeText(data + "/Trash/info/f.trashinfo"), folder + "/f"));
    std::vector<std::string> made = {"/Trash", "/Trash/files", "/Trash/info"};
    // The empty suffix adds the data folder itself to the checks, since it must be made too when
    // missing.
    if (!dataFolderExists) made.push_back("");
    for (const std::string& part : made) {
      SCOPED_TRACE(data + part);
      struct stat st;
      ASSERT_EQ(0, lstat((data + part).c_str(), &st));
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      // Each folder the remover made must have mode 0700 and belong to the effective user, so no
      // other user can read it or add to it.
      EXPECT_EQ(0700u, st.st_mode & 07777);
      EXPECT_EQ(geteuid(), st.st_uid);
    }
  }
}

// On another mount, the record's path is relative to the mount's top (sub dir/a%b.log), and the
// file keeps its name with the % in it. The drive trash is made with mode 0700.
TEST_F(RecycleEntryTest, EntryOnAnotherDriveGoesToThatDrivesTrash) {
  WriteFile(drive_ + "/sub dir/a%b.log", "junk");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/sub dir/a%b.log", false).Failed());
  EXPECT_FALSE(Exists(drive_ + "/sub dir/a%b.log"));
  EXPECT_EQ("junk", ReadWholeText(trash_ + "/files/a%b.log"));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/a%b.log.trashinfo"), "sub dir/a%b.log"));
  struct stat st;
  ASSERT_EQ(0, lstat(trash_.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 07777);
}

// The second x.txt finds x.txt taken and gets x.2.txt, TrashName's attempt 2. Each entry gets a
// record of its own, naming its own source.
TEST_F(RecycleEntryTest, NameClashGetsANewName) {
  WriteFile(drive_ + "/one/x.txt", "first");
  WriteFile(drive_ + "/two/x.txt", "second");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/one/x.txt", false).Failed());
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/two/x.txt", false).Failed());
  EXPECT_EQ("first", ReadWholeText(trash_ + "/files/x.txt"));
  EXPECT_EQ("second", ReadWholeText(trash_ + "/files/x.2.txt"));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/x.txt.trashinfo"), "one/x.txt"));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/x.2.txt.trashinfo"), "two/x.txt"));
}

// A file already in files/ without a record still holds its name. The new entry takes y.2, the old
// file stays, and no record appears for y.
TEST_F(RecycleEntryTest, OrphanFileInTheTrashIsNotReplaced) {
  WriteFile(trash_ + "/files/y", "older");
  WriteFile(drive_ + "/y", "newer");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/y", false).Failed());
  EXPECT_EQ("older", ReadWholeText(trash_ + "/files/y"));
  EXPECT_EQ("newer", ReadWholeText(trash_ + "/files/y.2"));
  EXPECT_FALSE(Exists(trash_ + "/info/y.trashinfo"));
}

// Names whose record "<name>.trashinfo" would be longer than a name may be: each goes under a
// shortened name of its own, and its record keeps the whole original path.
TEST_F(RecycleEntryTest, NameTooLongForItsRecordIsShortenedAndUnique) {
  // Each name is 249 bytes, so its record name with .trashinfo would pass 255 bytes. Both are cut
  // to 245. The first becomes 241 n's plus .txt, losing the 1. The second cuts to the same name,
  // so it becomes 239 n's plus .2.txt.
  const std::string first = std::string(244, 'n') + "1.txt";
  const std::string second = std::string(244, 'n') + "2.txt";
  WriteFile(drive_ + "/" + first, "one");
  WriteFile(drive_ + "/" + second, "two");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/" + first, false).Failed());
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/" + second, false).Failed());
  EXPECT_FALSE(Exists(drive_ + "/" + first));
  EXPECT_FALSE(Exists(drive_ + "/" + second));
  const std::string shortFirst = std::string(241, 'n') + ".txt";
  const std::string shortSecond = std::string(239, 'n') + ".2.txt";
  EXPECT_EQ("one", ReadWholeText(trash_ + "/files/" + shortFirst));
  EXPECT_EQ("two", ReadWholeText(trash_ + "/files/" + shortSecond));
  // The records keep the full original names, not the shortened ones.
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/" + shortFirst + ".trashinfo"), first));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/" + shortSecond + ".trashinfo"), second));
}

// A run that ended between writing a record and moving its entry left the record alone: the
// next run that uses the trash removes such records of its own, and only those, unless
// another run of the program is trashing into it at that moment.
TEST_F(RecycleEntryTest, OwnRecordsLeftWithoutTheirEntryAreRemovedByTheNextRun) {
  // Runs once with no other run, and once with a shared flock on the info folder standing for
  // another run that is trashing. Only in the first case may orphan.trashinfo go.
  for (const bool otherRunTrashing : {false, true}) {
    SCOPED_TRACE(otherRunTrashing ? "another run trashing" : "no other run");
    const std::string drive = MakeFixtureDir("drive");
    BindMountOnItself(drive);
    const std::string trash = drive + "/.Trash-" + kUid;
    // orphan.trashinfo is a record in the program's format with no matching file. foreign lacks
    // the program's head, and kept has its file. linked.trashinfo is a link to a copy of own in
    // the decoy, and other user's has the same text but belongs to uid 1000. Only orphan may be
    // removed.
    const std::string own = TrashInfoText("orphan", std::time(nullptr));
    WriteFile(trash + "/info/orphan.trashinfo", own);
    WriteFile(trash + "/info/foreign.trashinfo",
              "[Trash Info]\nPath=foreign\nDeletionDate=2020-01-01T00:00:00\n");
    WriteFile(trash + "/info/kept.trashinfo", TrashInfoText("kept", std::time(nullptr)));
    WriteFile(trash + "/files/kept", "in the trash");
    WriteFile(decoy_ + "/record", own);
    MakeSymlink(decoy_ + "/record", trash + "/info/linked.trashinfo");
    WriteFile(trash + "/info/other user's.trashinfo", own);
    ASSERT_EQ(0, lchown((trash + "/info/other user's.trashinfo").c_str(), 1000, 1000));
    // The descriptor on the info folder stays open through the run, so a flock taken on it lasts
    // until the close at the end.
    const int otherRun = open((trash + "/info").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_LE(0, otherRun);
    if (otherRunTrashing) {
      ASSERT_EQ(0, flock(otherRun, LOCK_SH));
    }

    WriteFile(drive + "/new", "junk");
    ASSERT_FALSE(SeenNowRemover().RecycleEntry(drive + "/new", false).Failed());
    std::vector<std::string> expected = {"foreign.trashinfo", "kept.trashinfo",
                                         "linked.trashinfo", "new.trashinfo",
                                         "other user's.trashinfo"};
    // The expected names are in sorted order, so orphan.trashinfo goes at index 4, between new and
    // other user's.
    if (otherRunTrashing) expected.insert(expected.begin() + 4, "orphan.trashinfo");
    EXPECT_EQ(expected, FolderNames(trash + "/info"));
    // The decoy file behind the link must be unchanged, so cleanup never writes or removes through
    // a link.
    EXPECT_EQ(own, ReadWholeText(decoy_ + "/record"));
    close(otherRun);
  }
}

// A folder never takes anything with it: while it holds an entry it stays (and says so), once
// empty it goes to the trash as it was (owner, mode, times), restorable under its name.
TEST_F(RecycleEntryTest, FolderGoesOnlyWhenEmptyAndAsItWas) {
  // The folder holds a file two levels down, so trashing it fails with NotEmpty. The file stays,
  // and nothing lands in either info or files.
  WriteFile(drive_ + "/cache/sub/f", "not judged");
  const OsError error = remover_->RecycleEntry(drive_ + "/cache", true);
  EXPECT_EQ(RemovalFailure::NotEmpty, Remover::KindOf(error)) << error.Text();
  EXPECT_EQ("not judged", ReadWholeText(drive_ + "/cache/sub/f"));
  EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
  EXPECT_TRUE(FolderNames(trash_ + "/files").empty());

  const std::string empty = drive_ + "/cache/sub/empty";
  MakeDirs(empty);
  // Owner 65534, mode 0751 and set times show that the folder itself is moved. A folder remade in
  // the trash would carry the remover's owner and the current times.
  ASSERT_EQ(0, chown(empty.c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(empty.c_str(), 0751));
  const struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, empty.c_str(), times, 0));
  ASSERT_FALSE(remover_->RecycleEntry(empty, true).Failed());
  EXPECT_FALSE(Exists(empty));
  struct stat st;
  ASSERT_EQ(0, lstat((trash_ + "/files/empty").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0751u, st.st_mode & 07777);
  EXPECT_EQ(65534u, st.st_uid);
  EXPECT_EQ(1200000000, st.st_mtim.tv_sec);
  EXPECT_TRUE(IsRecordFor(ReadWholeText(trash_ + "/info/empty.trashinfo"), "cache/sub/empty"));
}

// The delete thread trashes a folder's entries first and the folder once empty, so a file's
// folder may be in the trash or gone when the user wants the file back: the common tools
// make the missing folders again.
TEST_F(RecycleEntryTest, AFileWhoseFolderWentTooIsRestoredByTheCommonTools) {
  // The file is trashed first, then sub, then top, with the folder flag set for all but the file.
  // Both folders are therefore gone from their place when the restore runs, and each tool must
  // make them again.
  struct Tool {
    const char* program;
    const char* restore;  // a shell command; $1 is the trashed file's original path
  } tools[] = {
      {"gio", "dbus-run-session -- gio trash --restore trash:///restore-me.txt"},
      {"trash-restore", "echo 0 | trash-restore \"$1\""},
  };
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.program);
    // command -v tells whether the tool is installed; a missing tool fails the row instead of
    // skipping it.
    if (system((std::string("command -v ") + tool.program + " >/dev/null").c_str()) != 0) {
      ADD_FAILURE() << tool.program << " is missing: scripts/install-deps test installs it";
      continue;
    }
    ScopedEnv dataHome("XDG_DATA_HOME", MakeFixtureDir("data"));
    // Fresh data and runtime folders keep the tools away from the real user's trash and session.
    ScopedEnv runtime("XDG_RUNTIME_DIR", MakeFixtureDir("runtime"));
    SeenNowRemover remover;
    const std::string top = MakeFixtureDir("on-home-mount") + "/d";
    const std::string file = top + "/sub/restore-me.txt";
    WriteFile(file, "wanted back");
    for (const std::string& path : {file, top + "/sub", top}) {
      const OsError error = remover.RecycleEntry(path, path != file);
      ASSERT_FALSE(error.Failed()) << error.Text();
    }
    ASSERT_FALSE(Exists(top));
    // The restore text goes in single quotes to sh -c, with restore as $0 and the file's original
    // path as $1.
    const std::string command =
        std::string("sh -c '") + tool.restore + "' restore '" + file + "' >/dev/null 2>&1";
    EXPECT_EQ(0, system(command.c_str()));
    EXPECT_EQ("wanted back", ReadWholeText(file));
  }
}

// A .Trash at the drive's top with mode 01777, sticky and open to all, is used: the entry goes to
// .Trash/<uid>, and no .Trash-<uid> is made.
TEST_F(RecycleEntryTest, SharedStickyTrashFolderIsUsed) {
  MakeDirs(drive_ + "/.Trash");
  ASSERT_EQ(0, chmod((drive_ + "/.Trash").c_str(), 01777));
  WriteFile(drive_ + "/s", "junk");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/s", false).Failed());
  EXPECT_EQ("junk", ReadWholeText(drive_ + "/.Trash/" + kUid + "/files/s"));
  EXPECT_FALSE(Exists(trash_));
}

TEST_F(RecycleEntryTest, SharedTrashThatIsNotSafeIsPassedOver) {
  struct Row {
    const char* name;
    // Each row's make spoils .Trash on a fresh drive; the lambdas capture nothing, so they convert
    // to this function pointer.
    void (*make)(const std::string& drive, const std::string& decoy);
  } rows[] = {
      {"without sticky bit",
       [](const std::string& drive, const std::string&) {
         MakeDirs(drive + "/.Trash");
         chmod((drive + "/.Trash").c_str(), 0777);
       }},
      {"a link to a sticky folder",
       [](const std::string& drive, const std::string& decoy) {
         chmod(decoy.c_str(), 01777);
         MakeSymlink(decoy, drive + "/.Trash");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string drive = MakeFixtureDir("drive");
    BindMountOnItself(drive);
    const std::string decoy = MakeFixtureDir("decoy");
    row.make(drive, decoy);
    WriteFile(drive + "/s", "junk");
    // Either kind of unsafe .Trash is passed over for .Trash-<uid>, and nothing may land in the
    // decoy.
    ASSERT_FALSE(remover_->RecycleEntry(drive + "/s", false).Failed());
    EXPECT_EQ("junk", ReadWholeText(drive + "/.Trash-" + kUid + "/files/s"));
    EXPECT_TRUE(FolderNames(decoy).empty());
  }
}

// When .Trash-<uid> itself is a link, the remover refuses rather than passing over it. The error
// is NoSafeTrash of kind IsLink and names the trash folder. The file stays and the decoy stays
// empty.
TEST_F(RecycleEntryTest, TrashFolderThatIsALinkIsRefused) {
  MakeSymlink(decoy_, trash_);
  WriteFile(drive_ + "/f", "junk");
  const OsError error = remover_->RecycleEntry(drive_ + "/f", false);
  EXPECT_EQ(RemovalFailure::NoSafeTrash, Remover::KindOf(error)) << error.Text();
  EXPECT_EQ(UnsafeTrash::IsLink, Remover::UnsafeTrashOf(error));
  EXPECT_EQ(trash_, error.path);
  EXPECT_EQ("junk", ReadWholeText(drive_ + "/f"));
  EXPECT_TRUE(FolderNames(decoy_).empty());
}

// Root makes its trash on a drive only in folders no one else controls: a shared .Trash of
// another user could be moved away with root's trash in it.
TEST_F(RecycleEntryTest, RootPassesOverASharedTrashItDoesNotOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "root's rule";
  const std::string shared = drive_ + "/.Trash";
  MakeDirs(shared);
  ASSERT_EQ(0, chown(shared.c_str(), 65534, 65534));
  ASSERT_EQ(0, chmod(shared.c_str(), 01777));
  WriteFile(drive_ + "/junk", "root's junk");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/junk", false).Failed());
  // Root skips a sticky .Trash owned by 65534 and uses .Trash-0 instead. Renaming the shared
  // folder afterwards shows that root's entry never depended on it.
  EXPECT_FALSE(Exists(shared + "/0"));
  // The user moves their .Trash away: root's trash is where root put it.
  ASSERT_EQ(0, rename(shared.c_str(), (drive_ + "/moved away").c_str()));
  EXPECT_EQ("root's junk", ReadWholeText(drive_ + "/.Trash-0/files/junk"));
  EXPECT_TRUE(IsRecordFor(ReadWholeText(drive_ + "/.Trash-0/info/junk.trashinfo"), "junk"));
}

// Only root is so careful: an ordinary user keeps using a drive's shared sticky trash,
// whoever owns it, as the trash standard has it.
TEST_F(RecycleEntryTest, AnOrdinaryUserUsesTheSharedTrashOfAnyOwner) {
  for (const uid_t owner : {0u, 65534u}) {
    SCOPED_TRACE("shared trash owned by " + std::to_string(owner));
    const std::string drive = MakeFixtureDir("drive");
    BindMountOnItself(drive);
    // Mode 0755 on the drive lets user 1000 reach it, and mine and its file are handed to that
    // user.
    ASSERT_EQ(0, chmod(drive.c_str(), 0755));
    MakeDirs(drive + "/.Trash");
    ASSERT_EQ(0, chown((drive + "/.Trash").c_str(), owner, owner));
    ASSERT_EQ(0, chmod((drive + "/.Trash").c_str(), 01777));
    WriteFile(drive + "/mine/u.tmp", "user's junk");
    ASSERT_EQ(0, chown((drive + "/mine").c_str(), 1000, 1000));
    ASSERT_EQ(0, chown((drive + "/mine/u.tmp").c_str(), 1000, 1000));
    // RunAsUser hands back the error text, expected to be empty since the recycle must not fail.
    EXPECT_EQ("", RunAsUser(1000, [&] {
                return SeenNowRemover().RecycleEntry(drive + "/mine/u.tmp", false).Text();
              }));
    EXPECT_EQ("user's junk", ReadWholeText(drive + "/.Trash/1000/files/u.tmp"));
    EXPECT_FALSE(Exists(drive + "/.Trash-1000"));
  }
}

// When neither a shared trash of root's nor a safe .Trash-0 is there, the entry stays (never
// removed instead) and the error names the folder and what is wrong with it.
TEST_F(RecycleEntryTest, RootLeavesTheEntryWhenNoTrashOnTheDriveIsSafe) {
  if (geteuid() != 0) GTEST_SKIP() << "root's rule";
  struct Row {
    const char* name;
    void (*make)(const std::string& own, const std::string& decoy);
    // The UnsafeTrash kind the error must carry for this row's spoiled .Trash-0.
    UnsafeTrash why;
  } rows[] = {
      {"a link", [](const std::string& own, const std::string& decoy) { MakeSymlink(decoy, own); },
       UnsafeTrash::IsLink},
      {"another user's",
       [](const std::string& own, const std::string&) {
         MakeDirs(own);
         chown(own.c_str(), 65534, 65534);
         chmod(own.c_str(), 0700);
       },
       UnsafeTrash::OtherOwner},
      {"writable by others",
       [](const std::string& own, const std::string&) {
         MakeDirs(own);
         chmod(own.c_str(), 0777);
       },
       UnsafeTrash::OpenToOthers},
      {"a file", [](const std::string& own, const std::string&) { WriteFile(own, ""); },
       UnsafeTrash::NotAFolder},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string drive = MakeFixtureDir("drive");
    BindMountOnItself(drive);
    const std::string decoy = MakeFixtureDir("decoy");
    MakeDirs(drive + "/.Trash");
    ASSERT_EQ(0, chown((drive + "/.Trash").c_str(), 65534, 65534));
    ASSERT_EQ(0, chmod((drive + "/.Trash").c_str(), 01777));
    // The shared .Trash belongs to 65534, so root will not use it. Each row then spoils .Trash-0
    // in its own way, leaving no safe trash on the drive.
    row.make(drive + "/.Trash-0", decoy);
    WriteFile(drive + "/f", "junk");
    const OsError error = remover_->RecycleEntry(drive + "/f", false);
    EXPECT_EQ(RemovalFailure::NoSafeTrash, Remover::KindOf(error)) << error.Text();
    EXPECT_EQ(row.why, Remover::UnsafeTrashOf(error));
    EXPECT_EQ(drive + "/.Trash-0", error.path);
    EXPECT_EQ("junk", ReadWholeText(drive + "/f"));
    EXPECT_TRUE(FolderNames(decoy).empty());
    // No fallback happens: the file stays, the decoy stays empty and no .Trash/0 appears in the
    // shared folder.
    EXPECT_FALSE(Exists(drive + "/.Trash/0"));
  }
}

TEST_F(RecycleEntryTest, EntryThatCannotBeMovedStaysAndLeavesNoRecord) {
  // A mount point cannot be renamed: the same error as a move across file systems.
  const std::string mounted = drive_ + "/mounted";
  MakeDirs(mounted);
  BindMountOnItself(mounted);
  WriteFile(mounted + "/inside", "keep");
  // The remover refuses to copy a mount point it cannot rename. The entry stays, and no record is
  // left behind in info.
  const OsError error = remover_->RecycleEntry(mounted, true);
  EXPECT_TRUE(error.Failed());
  EXPECT_EQ("keep", ReadWholeText(mounted + "/inside"));
  EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
  EXPECT_TRUE(FolderNames(trash_ + "/files").empty());
  // The inner bind mount is detached so it does not outlive the test.
  umount2(mounted.c_str(), MNT_DETACH);
}

// The bind is remounted read-only, so no .Trash-<uid> can be made on it. The remover then fails
// rather than using the home trash, whose record count must not change.
TEST_F(RecycleEntryTest, EntryOnAMountWithoutWritableTrashStays) {
  const std::string readOnly = MakeFixtureDir("read-only-drive");
  WriteFile(readOnly + "/f", "keep");
  BindMountOnItself(readOnly);
  ASSERT_EQ(0, mount(nullptr, readOnly.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                     nullptr));
  const size_t homeRecords = FolderNames(HomeTrash() + "/info").size();
  EXPECT_TRUE(remover_->RecycleEntry(readOnly + "/f", false).Failed());
  EXPECT_EQ("keep", ReadWholeText(readOnly + "/f"));
  EXPECT_EQ(homeRecords, FolderNames(HomeTrash() + "/info").size());
  EXPECT_FALSE(Exists(readOnly + "/.Trash-" + kUid));
}

TEST_F(RecycleEntryTest, FolderOnThePathSwappedForLinkFails) {
  WriteFile(drive_ + "/a/f", "junk");
  WriteFile(decoy_ + "/f", "keep");
  // After the file is made, folder a is swapped for a link to the decoy. Trashing a/f through it
  // must fail, leave the decoy's f alone and write no record.
  ASSERT_EQ(0, rename((drive_ + "/a").c_str(), (drive_ + "/a.real").c_str()));
  MakeSymlink(decoy_, drive_ + "/a");
  EXPECT_TRUE(remover_->RecycleEntry(drive_ + "/a/f", false).Failed());
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/f"));
  EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
}

// When the entry is itself a link, only the link moves: the trashed entry is a symbolic link, and
// the file it points to stays.
TEST_F(RecycleEntryTest, RecordedFileSwappedForLinkMovesOnlyTheLink) {
  WriteFile(decoy_ + "/precious", "keep");
  MakeSymlink(decoy_ + "/precious", drive_ + "/junk");
  ASSERT_FALSE(remover_->RecycleEntry(drive_ + "/junk", false).Failed());
  EXPECT_EQ("keep", ReadWholeText(decoy_ + "/precious"));
  struct stat st;
  ASSERT_EQ(0, lstat((trash_ + "/files/junk").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(RecycleEntryTest, MissingEntryLeavesNoRecord) {
  // A missing entry gives ENOENT, and no record stays behind for it.
  EXPECT_EQ(ENOENT, remover_->RecycleEntry(drive_ + "/gone", false).code);
  EXPECT_TRUE(FolderNames(trash_ + "/info").empty());
}

}  // namespace
