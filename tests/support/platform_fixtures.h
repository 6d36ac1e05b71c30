// Fixtures for the platform and system tests: environment variables set for one scope, and
// real drives made inside the test process's private mount namespace.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sweepline::test {

// Sets (or, with nullopt, unsets) an environment variable and restores its old state when
// the scope ends.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Makes `dir` the current directory and restores the old one when the scope ends.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& dir);
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::string old_;
};

// Makes a small ext4 image in the sandbox and loop-mounts it on `dir` (an existing folder).
// Fails the test when it cannot.
void LoopMountExt4(const std::string& dir);

// The times of an entry of an aged tree, in hours before now.
struct EntryAge {
  std::string path;  // relative to the tree's root
  int accessedHours;
  int modifiedHours;
  int changedHours;  // the status change, which no call but the file system's own can set
};
// Makes an ext4 image holding a copy of the tree at `source` (owners and modes kept), sets the
// times of the entries of `ages` in it (the others were all touched now), and loop-mounts it on
// `dir` (an existing folder) without access-time updates, so that reading keeps the times.
// Fails the test when it cannot.
void LoopMountAgedTree(const std::string& source, const std::vector<EntryAge>& ages,
                       const std::string& dir);

// Mounts a fresh tmpfs of `size` ("1m", "8m") on `dir` (an existing folder). Fails the test
// when it cannot.
void MountTmpfs(const std::string& dir, const std::string& size = "1m");

// Bind-mounts `from` (a folder or file) on `onto`. Fails the test when it cannot.
void BindMount(const std::string& from, const std::string& onto);

// Detaches whatever is mounted on `dir` (the topmost mount). Fails the test when it cannot.
void Unmount(const std::string& dir);

// A FUSE mount on `dir` (an existing folder) whose server never answers: every look at it
// waits until the connection ends (Abort, or the object's end).
class SilentFuseMount {
 public:
  explicit SilentFuseMount(const std::string& dir);
  ~SilentFuseMount() { Abort(); }
  SilentFuseMount(const SilentFuseMount&) = delete;
  SilentFuseMount& operator=(const SilentFuseMount&) = delete;
  bool mounted() const { return mounted_; }
  // Ends the connection: whatever waits on the mount fails at once.
  void Abort();

 private:
  std::string dir_;
  int fd_ = -1;
  bool mounted_ = false;
};

}  // namespace sweepline::test
