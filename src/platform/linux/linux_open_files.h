// The files that other processes hold open, taken from /proc/<pid>/fd of every process that
// this one may look at (as a normal user: its own processes).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <unordered_set>

class OpenFiles {
 public:
  // With `workingFolders`, a process's current and root folders count as held open too.
  explicit OpenFiles(std::chrono::milliseconds maxAge = std::chrono::seconds(1),
                     bool workingFolders = false)
      : maxAge_(maxAge), workingFolders_(workingFolders) {}

  // Whether a descriptor of another process refers to the file (`dev`, `ino`). The set is
  // taken on the first question and taken again when it is older than `maxAge`, so a long
  // deletion pass does not go by an old picture for long.
  bool Contains(dev_t dev, ino_t ino);
  // Whether another process holds any file of the file system `dev` open (same picture).
  // When not, no entry there needs a closer look.
  bool AnyOn(dev_t dev);
  // Takes the set again now, whatever its age.
  void TakeNow();

 private:
  struct Key {
    uint64_t dev;
    uint64_t ino;
    bool operator==(const Key& other) const { return dev == other.dev && ino == other.ino; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return key.ino * 0x9E3779B97F4A7C15ull ^ key.dev; }
  };

  // Takes the picture when there is none or it is too old.
  void Refresh();
  void Take();

  std::chrono::milliseconds maxAge_;
  bool workingFolders_;
  std::chrono::steady_clock::time_point takenAt_{};
  bool taken_ = false;
  std::unordered_set<uint64_t> devices_;  // devices that hold at least one open file
  std::unordered_set<Key, KeyHash> files_;
};
