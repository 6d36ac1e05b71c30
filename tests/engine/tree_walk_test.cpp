// The search's walk on trees that push its limits: depths that no thread stack and no table
// of open files would hold, folders moved while the walk had closed them, and mounts made
// while it runs.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/qk_thread_find.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"
#include "support/search_run.h"

namespace {

using namespace sweepline::test;
using Lines = std::vector<std::string>;

// Lowers the process's soft limit of open files for the life of the object.
class OpenFileLimit {
 public:
  explicit OpenFileLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    struct rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    EXPECT_EQ(0, setrlimit(RLIMIT_NOFILE, &lowered));
  }
  ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  struct rlimit saved_;
};

// Runs messages in the calling thread; with `onPath`, asks for every folder the walk enters
// and hands it over.
class InlineOwner : public TQKThreadOwner {
 public:
  void Post(std::function<void()> task) override { task(); }
  void HandleMessage(int message, const std::string& path) override {
    if (message != WM_CURRENT_PATH || !onPath) return;
    onPath(path);
    RequestPath();
  }
  std::function<void(const std::string& path)> onPath;
};

// Runs `sweep` on a search thread of `config` in the calling thread; returns the records as
// Describe gives them below `root` and the number of folders not searched.
std::pair<Lines, int> Sweep(const TQKConfig& config, InlineOwner& owner, const std::string& root,
                            const std::function<void(TQKThreadFind&)>& sweep) {
  TQKFileList list(config);
  TQKThreadFind thread(owner, config, list);
  if (owner.onPath) owner.RequestPath();
  sweep(thread);
  std::vector<TQKRecordFile> records;
  for (int i = 0; i < list.Count(); ++i) records.push_back(list.Items(i));
  return {Describe(records, root), thread.NotSearched()};
}

// Makes a chain of `depth` folders named "d" below `root` with the file `leaf` (of an ordinary
// user) in the deepest, through descriptors: its paths are far longer than a path call takes.
// Returns the leaf's path below `root`.
std::string MakeFolderChain(const std::string& root, int depth, const char* leaf) {
  std::string path;
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < depth && fd >= 0; ++i) {
    mkdirat(fd, "d", 0755);
    const int below = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    close(fd);
    fd = below;
    path += "d/";
  }
  const int file = fd < 0 ? -1 : openat(fd, leaf, O_WRONLY | O_CREAT, 0644);
  EXPECT_LE(0, file) << "the chain could not be made";
  if (file >= 0) {
    EXPECT_EQ(0, fchown(file, kOrdinaryUid, kOrdinaryUid));
  }
  close(file);
  close(fd);
  return path + leaf;
}

TEST(TreeWalk, FindsTheFilesAtTheBottomOfAVeryDeepChain) {
  // A file system of its own, which goes with everything in it when the test ends.
  const std::string drive = MakeFixtureDir("deep");
  ASSERT_EQ(0, mount("deep", drive.c_str(), "tmpfs", 0, "size=64m,mode=0755"));
  const std::string leaf = MakeFolderChain(drive, 20000, "bottom.tmp");
  auto config = QuietConfig({"*.tmp"});
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  AddDrive(*config, drive);
  for (const rlim_t limit : {rlim_t(0), rlim_t(64)}) {  // 0: the limit as it is
    SCOPED_TRACE(limit);
    std::optional<OpenFileLimit> lowered;
    if (limit) lowered.emplace(limit);
    InlineOwner owner;
    const auto [records, notSearched] =
        Sweep(*config, owner, drive, [&](TQKThreadFind& t) { t.SweepSearchMasks(); });
    EXPECT_EQ(Lines{"0 F " + leaf}, records);
    EXPECT_EQ(0, notSearched);
  }
}

// A tree of many shapes: names of varied lengths, files and folders mixed, a bushy top and
// a spine 30 folders deep.
void MakeVariedTree(const std::string& dir, std::mt19937& random, int depth) {
  const int entries = static_cast<int>(random() % 6);
  for (int i = 0; i < entries; ++i) {
    const std::string name =
        std::string(1 + random() % 12, static_cast<char>('a' + random() % 26)) +
        std::to_string(random() % 1000);
    if (depth < 5 && random() % 3 == 0) {
      MakeDirs(dir + "/" + name);
      MakeVariedTree(dir + "/" + name, random, depth + 1);
    } else {
      WriteFile(dir + "/" + name, "");
    }
  }
  // A spine that always goes deeper, so that the walk must close folders.
  if (depth < 30) {
    MakeDirs(dir + "/spine");
    MakeVariedTree(dir + "/spine", random, depth + 1);
  }
}

// The records a recursive walk makes in the order the folders list their entries: each
// folder before its contents.
void RecordRecursively(const std::string& dir, const std::string& relative, Lines& lines) {
  DIR* folder = opendir(dir.c_str());
  ASSERT_TRUE(folder);
  while (const struct dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const bool isFolder = entry->d_type == DT_DIR;
    lines.push_back(std::string("18 ") + (isFolder ? "D " : "F ") + relative + name);
    if (isFolder) RecordRecursively(dir + "/" + name, relative + name + "/", lines);
  }
  closedir(folder);
}

TEST(TreeWalk, KeepsTheOrderOfARecursiveWalkWhateverItHoldsOpen) {
  const std::string drive = MakeFixtureDrive("varied");
  std::mt19937 random(20240613);
  MakeVariedTree(drive + "/tree", random, 0);
  Lines expected;
  RecordRecursively(drive + "/tree", "", expected);
  ASSERT_GT(expected.size(), 100u);
  auto config = QuietConfig();
  AddDrive(*config, drive);
  for (const rlim_t limit : {rlim_t(0), rlim_t(64), rlim_t(24)}) {
    SCOPED_TRACE(limit);
    std::optional<OpenFileLimit> lowered;
    if (limit) lowered.emplace(limit);
    InlineOwner owner;
    const auto [records, notSearched] = Sweep(*config, owner, drive + "/tree", [&](auto& t) {
      t.CollectTree(drive + "/tree", grRecycleBin);
    });
    EXPECT_EQ(expected, records);
    EXPECT_EQ(0, notSearched);
  }
}

// The entries of a folder of /proc/self: the process's threads or open descriptors.
size_t CountEntries(const char* folder) {
  size_t count = 0;
  DIR* dir = opendir(folder);
  while (const struct dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') ++count;
  closedir(dir);
  return count - (std::string(folder) == "/proc/self/fd" ? 1 : 0);  // the one reading it
}

// A tree of thousands of folders, nine levels deep, for the walk that reads ahead: files that
// "*.tmp" matches and files it does not, read-only files, files of a system account, links to
// folders and files, FIFOs, folders named like the directory exception "skipme". Every entry
// is old but for a few, and all belong to `owner`.
void MakeBigTree(const std::string& dir, std::mt19937& random, int depth) {
  const int files = static_cast<int>(random() % 8);
  for (int i = 0; i < files; ++i) {
    const std::string path = dir + "/f" + std::to_string(random() % 100000) +
                             (random() % 3 == 0 ? ".tmp" : ".txt");
    WriteFile(path, "x");
    if (random() % 10 == 0) chmod(path.c_str(), 0444);
  }
  if (random() % 7 == 0) MakeSymlink("..", dir + "/up.tmp");
  if (random() % 11 == 0) MakeSymlink("/etc/hostname", dir + "/link.tmp");
  if (random() % 13 == 0) MakeFifo(dir + "/pipe.tmp");
  const int folders = static_cast<int>(depth < 4 ? 3 + random() % 5 : depth < 9 ? random() % 3 : 0);
  for (int i = 0; i < folders; ++i) {
    const std::string name = i == 0 && random() % 17 == 0
                                 ? "skipme"
                                 : "d" + std::to_string(random() % 1000) + "_" + std::to_string(i);
    MakeDirs(dir + "/" + name);
    MakeBigTree(dir + "/" + name, random, depth + 1);
  }
}

// Makes every entry below `root` a day old, but for one in twenty, and hands it to `owner`;
// one file in thirty belongs to a system account instead.
void AgeAndOwnTree(const std::string& root, uid_t owner) {
  static std::mt19937 random;
  static uid_t treeOwner;
  random.seed(7);
  treeOwner = owner;
  nftw(root.c_str(), [](const char* path, const struct stat* st, int, struct FTW*) {
    const bool systemFile = S_ISREG(st->st_mode) && random() % 30 == 0;
    EXPECT_EQ(0, lchown(path, systemFile ? kSystemUid : treeOwner, treeOwner));
    if (random() % 20 == 0) return 0;
    const struct timespec old[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
    utimensat(AT_FDCWD, path, old, AT_SYMLINK_NOFOLLOW);
    return 0;
  }, 64, FTW_DEPTH | FTW_PHYS);
}

TEST(TreeWalk, ReadingAheadKeepsEveryRecordAndItsOrder) {
  FixtureHome home;
  const std::string tree = home.Tmp();  // the temporary folder sweep walks it too
  std::mt19937 random(20261213);
  MakeBigTree(tree, random, 0);
  // An unreadable folder, and a mount inside the tree (the walk passes over it).
  WriteFile(tree + "/private/secret.tmp", "");
  const std::string other = MakeFixtureDir("inner");
  WriteFile(other + "/inner.tmp", "");
  MakeDirs(tree + "/mounted");
  AgeAndOwnTree(tree, kOrdinaryUid);
  SetOwner(tree + "/private", 0);
  chmod((tree + "/private").c_str(), 0700);
  ASSERT_EQ(0, mount(other.c_str(), (tree + "/mounted").c_str(), nullptr, MS_BIND, nullptr));

  auto config = QuietConfig({"*.tmp"}, {"skipme"});
  config->Settings.AdditionalOptions.TemporaryMinimumAge = 1;
  AddDrive(*config, home.Drive());
  // Each sweep's records and count of folders not searched, one sweep per line.
  auto walks = [&] {
    std::string out;
    InlineOwner owner;
    for (auto sweep : {+[](TQKThreadFind& t, const std::string& dir) { t.CollectTree(dir, grRecycleBin); },
                       +[](TQKThreadFind& t, const std::string&) { t.SweepSearchMasks(); },
                       +[](TQKThreadFind& t, const std::string&) { t.SweepTemporaryDirectory(); }}) {
      const auto [records, notSearched] =
          Sweep(*config, owner, tree, [&](TQKThreadFind& t) { sweep(t, tree); });
      for (const std::string& line : records) out += line + "\n";
      out += std::to_string(records.size()) + " records, " + std::to_string(notSearched) +
             " not searched\n";
    }
    return out;
  };
  config->Settings.AdditionalOptions.FileSearchMasks = 1;
  config->Settings.AdditionalOptions.TemporaryDirectory = 1;
  struct Way {
    size_t threads;
    bool atOnce;
    rlim_t openFiles;  // 0: the limit as it is
  };
  std::vector<std::string> outcomes;
  for (const Way way : {Way{0, false, 0}, Way{1, true, 0}, Way{8, true, 0}, Way{8, true, 24},
                        Way{8, true, 64}, Way{8, false, 0}}) {
    outcomes.push_back(RunAsUser(kOrdinaryUid, [&] {
      ReadAheadAs ahead(way.threads, way.atOnce);
      std::optional<OpenFileLimit> lowered;
      if (way.openFiles) lowered.emplace(way.openFiles);
      return walks();
    }));
  }
  ASSERT_GT(outcomes[0].size(), 10000u);
  EXPECT_EQ(std::string::npos, outcomes[0].find("inner")) << outcomes[0];
  EXPECT_EQ(std::string::npos, outcomes[0].find("secret")) << outcomes[0];
  for (size_t i = 1; i < outcomes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outcomes[0], outcomes[i]);
  }
}

// A walk that looks up nearly every entry it reads is bound by those lookups even on a warm
// cache: threads start to make them ahead of it on the other processors, and it records what
// it records alone, in the same order.
TEST(TreeWalk, AWalkThatLooksUpMostEntriesReadsAheadOnAWarmCache) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor";
  const std::string drive = MakeFixtureDrive("lookups");
  for (int folder = 0; folder < 200; ++folder)
    for (int file = 0; file < 20; ++file)
      WriteFile(drive + "/tree/d" + std::to_string(folder / 10) + "/e" +
                    std::to_string(folder % 10) + "/f" + std::to_string(file),
                "x");
  auto config = QuietConfig();
  AddDrive(*config, drive);
  const size_t threadsBefore = CountEntries("/proc/self/task");
  auto walk = [&](size_t& mostThreads) {
    InlineOwner owner;
    mostThreads = 0;
    owner.onPath = [&](const std::string&) {
      mostThreads = std::max(mostThreads, CountEntries("/proc/self/task"));
    };
    return Sweep(*config, owner, drive,
                 [&](TQKThreadFind& t) { t.CollectTree(drive + "/tree", grRecycleBin); });
  };
  size_t alone = 0;
  size_t ahead = 0;
  std::pair<Lines, int> walkedAlone;
  {
    ReadAheadAs off(0, false);
    walkedAlone = walk(alone);
  }
  const auto walkedAhead = walk(ahead);
  EXPECT_EQ(threadsBefore, alone);
  EXPECT_GT(ahead, threadsBefore);
  ASSERT_EQ(20u + 200u * 21u, walkedAlone.first.size());
  EXPECT_EQ(walkedAlone, walkedAhead);
}

// A walk cancelled halfway while threads read ahead of it: it stops after the folder in hand,
// and neither a thread nor a descriptor of it stays behind.
TEST(TreeWalk, ACancelledWalkStopsAtOnceAndLeavesNoThreadNorDescriptor) {
  const std::string drive = MakeFixtureDrive("cancel");
  std::mt19937 random(5);
  MakeBigTree(drive + "/tree", random, 0);
  auto config = QuietConfig();
  AddDrive(*config, drive);
  ReadAheadAs ahead(8, true);
  for (const int stopAt : {1, 300, 2000}) {
    SCOPED_TRACE(stopAt);
    const size_t threads = CountEntries("/proc/self/task");
    const size_t descriptors = CountEntries("/proc/self/fd");
    InlineOwner owner;
    TQKThreadFind* running = nullptr;
    int entered = 0;
    owner.onPath = [&](const std::string&) {
      if (++entered == stopAt) running->Terminate();
    };
    const auto [records, notSearched] = Sweep(*config, owner, drive, [&](TQKThreadFind& t) {
      running = &t;
      t.CollectTree(drive + "/tree", grRecycleBin);
    });
    // The walk ends after the entry in hand, going down through the first entry of each
    // level below it.
    EXPECT_LE(entered, stopAt + 10);
    EXPECT_EQ(threads, CountEntries("/proc/self/task"));
    EXPECT_EQ(descriptors, CountEntries("/proc/self/fd"));
  }
}

// Folders read ahead are swapped for links to a folder elsewhere before the walk reaches
// them. One opened before the swap is the real folder, held by its descriptor; one opened
// after is a link, never followed: nothing of the link's target is ever recorded.
TEST(TreeWalk, AFolderSwappedForALinkAfterItWasReadAheadIsNotFollowed) {
  const std::string drive = MakeFixtureDrive("swap");
  const std::string tree = drive + "/tree";
  std::mt19937 random(11);
  MakeBigTree(tree + "/first", random, 3);
  for (int i = 0; i < 40; ++i) WriteFile(tree + "/v" + std::to_string(i) + "/inside.tmp", "");
  WriteFile(drive + "/outside/outside.tmp", "");
  MakeDirs(drive + "/moved");
  auto config = QuietConfig();
  AddDrive(*config, drive);
  ReadAheadAs ahead(8, true);
  // Whether some folder "v<n>" of the tree other than `entered` is open: read ahead.
  auto someHeld = [&](const std::string& entered) {
    for (int fd = 0; fd < 1024; ++fd) {
      char target[4096];
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
      const std::string held(target, length > 0 ? length : 0);
      if (held.rfind(tree + "/v", 0) == 0 && held != entered) return true;
    }
    return false;
  };
  InlineOwner owner;
  bool swapped = false;
  owner.onPath = [&](const std::string& entered) {
    if (swapped) return;
    swapped = true;
    for (int wait = 0; wait < 10000 && !someHeld(entered); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 40; ++i) {
      const std::string v = tree + "/v" + std::to_string(i);
      if (v == entered) continue;
      ASSERT_EQ(0, rename(v.c_str(), (drive + "/moved/v" + std::to_string(i)).c_str()));
      MakeSymlink(drive + "/outside", v);
    }
  };
  const auto [records, notSearched] = Sweep(*config, owner, tree, [&](TQKThreadFind& t) {
    t.CollectTree(tree, grRecycleBin);
  });
  int readAhead = 0;
  for (const std::string& line : records) {
    EXPECT_EQ(std::string::npos, line.find("outside")) << line;
    if (line.find("/inside.tmp") != std::string::npos) ++readAhead;
  }
  EXPECT_GT(readAhead, 0);  // some were read ahead before the swap
  EXPECT_EQ(40 - readAhead, notSearched);  // the others met a link in the folder's place
}

// While the walk is deep down, a folder far above it is moved elsewhere. A walk that had let
// go of the folders above cannot prove, on its way back, that what it reaches is what it
// left: it searches them no further and counts them.
TEST(TreeWalk, FoldersThatCannotBeProvedTheSameAreCountedNotSearched) {
  for (const rlim_t limit : {rlim_t(0), rlim_t(64)}) {
    SCOPED_TRACE(limit);
    const std::string drive = MakeFixtureDrive("moved");
    std::string deep = drive + "/tree", tenth;
    for (int level = 1; level <= 40; ++level) {
      deep += "/d";
      WriteFile(deep + "/f", "");
      if (level == 10) tenth = deep;
    }
    auto config = QuietConfig();
    AddDrive(*config, drive);
    std::optional<OpenFileLimit> lowered;
    if (limit) lowered.emplace(limit);
    InlineOwner owner;
    owner.onPath = [&](const std::string& path) {
      if (path == deep) {
        ASSERT_EQ(0, rename(tenth.c_str(), (drive + "/moved").c_str()));
      }
    };
    const auto [records, notSearched] = Sweep(*config, owner, drive, [&](auto& t) {
      t.CollectTree(drive + "/tree", grRecycleBin);
    });
    if (limit)
      EXPECT_GT(notSearched, 0);
    else
      EXPECT_EQ(0, notSearched);  // every folder held: the walk went on in them
  }
}

// A mount made after the walk started is missing from the mount table it read; opening the
// folder shows it is the root of a mount, and it is left alone.
// A walk that reads ahead may have opened the folder before the mount hid it: it then walks
// the folder itself, never the mount.
TEST(TreeWalk, AMountMadeDuringTheWalkIsNotEntered) {
  for (const size_t readAhead : {0, 8}) {
    SCOPED_TRACE(readAhead);
    ReadAheadAs ahead(readAhead, true);
    const std::string drive = MakeFixtureDrive("late-mount");
    WriteFile(drive + "/tree/a/x", "");
    MakeDirs(drive + "/tree/a/b");
    const std::string other = MakeFixtureDir("other");
    WriteFile(other + "/inner", "");
    auto config = QuietConfig();
    AddDrive(*config, drive);
    InlineOwner owner;
    owner.onPath = [&](const std::string& path) {
      if (path == drive + "/tree/a") {
        ASSERT_EQ(0, mount(other.c_str(), (path + "/b").c_str(), nullptr, MS_BIND, nullptr));
      }
    };
    const auto [records, notSearched] = Sweep(*config, owner, drive + "/tree", [&](auto& t) {
      t.CollectTree(drive + "/tree", grRecycleBin);
    });
    Lines sorted = records;
    std::sort(sorted.begin(), sorted.end());
    if (readAhead && records.size() == 3)
      EXPECT_EQ((Lines{"18 D a", "18 D a/b", "18 F a/x"}), sorted);
    else
      EXPECT_EQ((Lines{"18 D a", "18 F a/x"}), records);
    EXPECT_EQ(0, notSearched);
  }
}

}  // namespace
