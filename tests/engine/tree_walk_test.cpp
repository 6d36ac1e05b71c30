// The search's walk on trees that push its limits: depths that no thread stack and no table
// of open files would hold, folders moved while the walk had let go of them, and mounts made
// while it runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>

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
  // A spine that always goes deeper, so that the walk must let go of folders.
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
TEST(TreeWalk, AMountMadeDuringTheWalkIsNotEntered) {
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
  EXPECT_EQ((Lines{"18 D a", "18 F a/x"}), records);
  EXPECT_EQ(0, notSearched);
}

}  // namespace
