/*
 * EnterSandbox unshares the mount namespace and makes every mount private. It creates a temporary
 * root with home, XDG, run and tmp folders, points the environment into it, and records the mount
 * ids present at that moment. LeaveSandbox, registered with atexit, detaches every mount not
 * recorded, newest first, then deletes the tree. Only the creating process cleans up.
 */
#include "support/sandbox.h"

#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/linux_mount_info.h"
#include "platform/whole_file.h"

namespace sweepline::test {
namespace {

std::string g_root;
pid_t g_owner = 0;  // the process that made the sandbox; forked children never clean it up

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "test sandbox: %s: %s\n", what, std::strerror(errno));
  // _Exit skips atexit handlers, so a sandbox that failed halfway is left as it is.
  std::_Exit(3);
}

void MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) Die(path.c_str());
}

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

std::vector<MountRecord> CurrentMounts() {
  std::string table;
  if (ReadFileBytes("/proc/self/mountinfo", table).Failed()) return {};
  return ParseMountInfo(table);
}

// The mounts the process had when it entered the sandbox; every later one is the tests'.
std::set<int> g_initial_mounts;

// Mount points that tests made (below the sandbox or over system folders), latest first.
std::vector<std::string> MountsMadeByTests() {
  std::vector<std::string> found;
  for (const MountRecord& mount : CurrentMounts())
    if (g_initial_mounts.count(mount.mountId) == 0) found.insert(found.begin(), mount.mountPoint);
  return found;
}

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
  if (type == FTW_DP)
    rmdir(path);
  else
    unlink(path);
  return 0;
}

}  // namespace

void EnterSandbox() {
  if (unshare(CLONE_NEWNS) != 0) Die("unshare(CLONE_NEWNS) (tests must run as root)");
  // Recursive MS_PRIVATE stops mounts made here from propagating to the machine's shared mounts.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) Die("make / private");

  char templ[] = "/tmp/sweepline-test-XXXXXX";
  if (!mkdtemp(templ)) Die("mkdtemp");
  g_root = templ;
  g_owner = getpid();
  // Taken after mkdtemp and before any test mounts, so every mount a test adds has an id missing
  // from this set.
  for (const MountRecord& mount : CurrentMounts()) g_initial_mounts.insert(mount.mountId);
  const std::string home = g_root + "/home";
  for (const char* sub : {"/home", "/home/.config", "/home/.cache", "/home/.local",
                          "/home/.local/share", "/xdg-data-dirs", "/run", "/tmp"})
    MakeDir(g_root + sub);
  // 0700 keeps the runtime folder private to its owner, as XDG_RUNTIME_DIR requires.
  chmod((g_root + "/run").c_str(), 0700);

  SetEnv("HOME", home);
  SetEnv("XDG_CONFIG_HOME", home + "/.config");
  SetEnv("XDG_CACHE_HOME", home + "/.cache");
  SetEnv("XDG_DATA_HOME", home + "/.local/share");
  SetEnv("XDG_DATA_DIRS", g_root + "/xdg-data-dirs");
  SetEnv("XDG_RUNTIME_DIR", g_root + "/run");
  SetEnv("TMPDIR", g_root + "/tmp");
  std::atexit(LeaveSandbox);
}

const std::string& SandboxRoot() { return g_root; }

std::string MakeFixtureDir(const std::string& hint) {
  // A child process (RunAsUser) counts on from the parent's count: a name it took is skipped.
  static std::atomic<int> counter{0};
  for (;;) {
    std::string path = g_root + "/" + hint + "-" + std::to_string(++counter);
    // A name already taken fails with EEXIST, and the loop tries the next number.
    if (mkdir(path.c_str(), 0755) == 0) return path;
    if (errno != EEXIST) Die(path.c_str());
  }
}

void BindMountOnItself(const std::string& dir) {
  ASSERT_EQ(0, mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr))
      << "bind mount of " << dir << ": " << std::strerror(errno);
}

void WriteFile(const std::string& path, const std::string& content) {
  // Each prefix up to a slash is made in turn, ignoring errors; a real failure surfaces when the
  // file cannot be opened.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.good()) << "cannot write " << path;
  out << content;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void LeaveSandbox() {
  // Forked children inherit g_root and the atexit handler; the pid check keeps them from deleting
  // the parent's tree.
  if (g_root.empty() || getpid() != g_owner) return;
  for (const std::string& target : MountsMadeByTests()) umount2(target.c_str(), MNT_DETACH);
  // FTW_DEPTH visits contents before their folder, so rmdir finds it empty. FTW_PHYS never follows
  // links, and FTW_MOUNT stays on the sandbox's own file system. RemoveEntry ignores errors and
  // returns 0, so the walk continues.
  nftw(g_root.c_str(), RemoveEntry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
  g_root.clear();
}

}  // namespace sweepline::test
