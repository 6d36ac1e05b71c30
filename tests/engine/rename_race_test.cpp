// The deletion against a normal user who swaps what the search found while root deletes it:
// another process, under an ordinary user id, waits (inotify) until its first junk folder has
// gone, then puts a victim's folder, a victim's file or a link where junk was. Nothing of the
// victim may be touched, with every delete method. The junk folders are large enough to go
// into the trash whole.
//
// SWEEPLINE_RACE_TRIALS sets the number of trials per method (bench/rename_race.sh runs
// thousands); the default keeps the test short.
#include <signal.h>
#include <ftw.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "engine/qk_thread_delete.h"
#include "support/config_cli_run.h"
#include "support/platform_fixtures.h"
#include "support/pumping_owner.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/seen_now_remover.h"

namespace {

using namespace sweepline::test;

constexpr uid_t kVictimUid = kOrdinaryUid + 1;
constexpr int kFilesPerFolder = TQKThreadDelete::kWholeFolderMinRecords;
const char kVictimText[] = "victim";

// What the attacker puts in place of the junk folder `j1` (or of a file in it).
enum class Swap { Folder, File, Link };
constexpr Swap kSwaps[] = {Swap::Folder, Swap::File, Swap::Link};

int TrialsPerMethod() {
  const char* text = std::getenv("SWEEPLINE_RACE_TRIALS");
  const int trials = text ? std::atoi(text) : 0;
  return trials > 0 ? trials : 6;
}

std::string FileName(int i) { return "/f" + std::to_string(i) + ".tmp"; }

// Runs the attacker in a child under the ordinary user id: it watches `watched` and, at the
// first entry deleted or moved out of it, does `swap` below `home`. Returns once it watches.
pid_t StartAttacker(const std::string& home, const std::string& watched, Swap swap) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid != 0) {
    close(ready[1]);
    char byte;
    const bool watching = pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return watching ? pid : -1;
  }
  close(ready[0]);
  if (setresgid(kOrdinaryUid, kOrdinaryUid, kOrdinaryUid) != 0 ||
      setresuid(kOrdinaryUid, kOrdinaryUid, kOrdinaryUid) != 0)
    _exit(2);
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, watched.c_str(), IN_DELETE | IN_MOVED_FROM) < 0)
    _exit(3);
  if (write(ready[1], "r", 1) != 1) _exit(4);
  alignas(struct inotify_event) char events[4096];
  if (read(watch, events, sizeof events) <= 0) _exit(5);
  const std::string j1 = home + "/j1";
  bool done = false;
  switch (swap) {
    case Swap::Folder:
      done = rename(j1.c_str(), (j1 + ".old").c_str()) == 0 &&
             rename((home + "/vault").c_str(), j1.c_str()) == 0;
      break;
    case Swap::File:
      done = rename((j1 + FileName(1)).c_str(), (home + "/kept.tmp").c_str()) == 0 &&
             rename((home + "/victim.tmp").c_str(), (j1 + FileName(1)).c_str()) == 0;
      break;
    case Swap::Link:
      done = rename(j1.c_str(), (j1 + ".old").c_str()) == 0 &&
             symlink((home + "/vault").c_str(), j1.c_str()) == 0;
      break;
  }
  _exit(done ? 0 : 6);
}

// The attacker's exit status; one that still waits for its moment is ended first.
int EndOf(pid_t attacker) {
  int status = 0;
  for (int wait = 0; wait < 100; ++wait) {
    if (waitpid(attacker, &status, WNOHANG) == attacker) return status;
    usleep(10000);
  }
  kill(attacker, SIGKILL);
  waitpid(attacker, &status, 0);
  return status;
}

class RenameRaceTest : public testing::Test {
 protected:
  RenameRaceTest() {
    config_.Settings.DeleteFiles.ConformationDialog = 0;
    config_.Settings.Exceptions.FileMasks.clear();
    chmod(SandboxRoot().c_str(), 0755);  // the attacker must reach its home
  }

  // On a fresh drive, a home of the ordinary user with two junk folders, the victim's folder
  // and a victim's file; the junk is in a fresh list as the search finds it (j1 before j2,
  // so j2 goes first).
  std::string MakeTrial() {
    drive_ = MakeFixtureDir("race-drive");
    MountTmpfs(drive_, "8m");
    chmod(drive_.c_str(), 0755);
    const std::string home = drive_ + "/home";
    MakeDirs(home + "/vault");
    for (int i = 0; i < kFilesPerFolder; ++i) {
      WriteFile(home + "/j1" + FileName(i), "junk");
      WriteFile(home + "/j2" + FileName(i), "junk");
      WriteFile(home + "/vault" + FileName(i), kVictimText);
    }
    WriteFile(home + "/victim.tmp", kVictimText);
    SetOwnerOfTree(home, kOrdinaryUid);
    SetOwnerOfTree(home + "/vault", kVictimUid);
    SetOwner(home + "/victim.tmp", kVictimUid);
    list_ = std::make_unique<TQKFileList>(config_);
    for (const char* folder : {"/j1", "/j2"}) {
      AddAsFound(*list_, home + folder, kKindDirectory, grSearchMasks);
      for (int i = 0; i < kFilesPerFolder; ++i)
        AddAsFound(*list_, home + folder + FileName(i), kKindFile, grSearchMasks);
    }
    return home;
  }

  // Deletes the list with `mode`. With `attacker`, the deletion is held back at the first
  // entry below j1 until the attacker has done its swap (or given up), so that every trial
  // puts the swap between the search and the deletion; returns the attacker's exit status.
  int Delete(uint8_t mode, const std::string& home = std::string(), pid_t attacker = -1) {
    config_.Settings.DeleteFiles.Mode = static_cast<TQKDeleteMode>(mode);
    int status = -1;
    PumpingOwner owner;
    owner.onMessage = [&](int message, const std::string& path) {
      if (attacker > 0 && status == -1 && message == WM_CURRENT_PATH &&
          path.compare(0, home.size() + 3, home + "/j1") == 0)
        status = EndOf(attacker);
    };
    TQKThreadDelete thread(owner, config_, *list_);
    thread.Resume();
    owner.PumpUntil(WM_DELETE_DONE);
    return attacker > 0 && status == -1 ? EndOf(attacker) : status;
  }

  // The victim's files by their numbers on the drive, each with the number of the folder it
  // must stay in (0: anywhere; the attacker could move that one itself).
  static std::map<ino_t, ino_t> VictimFiles(const std::string& home) {
    std::map<ino_t, ino_t> victims;
    struct stat st, vault;
    if (stat((home + "/vault").c_str(), &vault) != 0) return victims;
    for (int i = 0; i < kFilesPerFolder; ++i)
      if (stat((home + "/vault" + FileName(i)).c_str(), &st) == 0) victims[st.st_ino] = vault.st_ino;
    if (stat((home + "/victim.tmp").c_str(), &st) == 0) victims[st.st_ino] = 0;
    return victims;
  }

  // How many of `victims` are gone, no longer hold their text, or left their folder.
  int VictimFilesTouched(const std::map<ino_t, ino_t>& victims) const {
    static std::map<ino_t, ino_t>* intact;  // file -> folder, for files that hold their text
    std::map<ino_t, ino_t> found;
    intact = &found;
    nftw(
        drive_.c_str(),
        [](const char* path, const struct stat* st, int type, struct FTW* at) {
          struct stat folder;
          if (type == FTW_F && ReadWholeText(path) == kVictimText &&
              stat(std::string(path, at->base).c_str(), &folder) == 0)
            (*intact)[st->st_ino] = folder.st_ino;
          return 0;
        },
        16, FTW_PHYS | FTW_MOUNT);
    int touched = 0;
    for (const auto& [file, folder] : victims) {
      const auto it = found.find(file);
      touched += it == found.end() || (folder != 0 && it->second != folder);
    }
    return touched;
  }

  TQKConfig config_{"/nonexistent/sweepline-test.dat"};
  std::unique_ptr<TQKFileList> list_;
  std::string drive_;
};

TEST_F(RenameRaceTest, NothingOfTheVictimIsTouchedWhateverIsSwappedIn) {
  const int trials = TrialsPerMethod();
  for (uint8_t mode : {dmRemove, dmMoveToRecycleBin, dmShred}) {
    int touched = 0, swapped = 0;
    for (int trial = 0; trial < trials; ++trial) {
      const Swap swap = kSwaps[trial % 3];
      const std::string home = MakeTrial();
      const std::map<ino_t, ino_t> victims = VictimFiles(home);
      ASSERT_EQ(static_cast<size_t>(kFilesPerFolder + 1), victims.size());
      // j2 leaves home first, removed once empty or moved into the trash whole.
      const pid_t attacker = StartAttacker(home, home, swap);
      ASSERT_GT(attacker, 0);
      const int status = Delete(mode, home, attacker);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "attacker " << status;
      ++swapped;
      touched += VictimFilesTouched(victims);
      Unmount(drive_);
    }
    std::printf("mode %d: %d trials, %d victim files touched\n", mode, swapped, touched);
    EXPECT_EQ(0, touched) << "mode " << static_cast<int>(mode);
  }
}

// The swapped-in entries are reported as changed since the search.
TEST_F(RenameRaceTest, SwappedEntriesAreReportedAsChanged) {
  const std::string home = MakeTrial();
  const std::map<ino_t, ino_t> victims = VictimFiles(home);
  // Swapped before the deletion starts: the outcome does not depend on timing.
  ASSERT_EQ(0, rename((home + "/j1").c_str(), (home + "/j1.old").c_str()));
  ASSERT_EQ(0, rename((home + "/vault").c_str(), (home + "/j1").c_str()));
  Delete(dmRemove);
  for (int i = 0; i <= kFilesPerFolder; ++i) {
    const TQKRecordFile& record = list_->Items(i);
    EXPECT_FALSE(record.Deleted) << record.Path();
    EXPECT_EQ(ndChanged, record.NotDeleted) << record.Path();
  }
  EXPECT_EQ(0, VictimFilesTouched(victims));
}

}  // namespace
