// Fixtures for the search and its command: real trees with every kind of entry, drives made
// by bind mounts, a home folder of its own per test, system folders shadowed by fixture
// folders, and code run under another user id. Everything stays inside the test sandbox.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace testing {
class Environment;
}

namespace sweepline::test {

// The ordinary account the "not root" tests use.
constexpr uid_t kOrdinaryUid = 1000;
// A system account (below UID_MIN).
constexpr uid_t kSystemUid = 2;

// Creates `path` and its missing parents (mode 0755). Aborts the test on failure.
void MakeDirs(const std::string& path);
// The names in folder `dir` ("." and ".." left out), sorted; empty when it cannot be read.
std::vector<std::string> FolderNames(const std::string& dir);
// Creates a symbolic link at `path` pointing to `target`.
void MakeSymlink(const std::string& target, const std::string& path);
// Creates a FIFO at `path`.
void MakeFifo(const std::string& path);
// Creates a bound Unix socket at `path` (the socket itself is closed again; the entry stays).
void MakeSocket(const std::string& path);
// A Unix socket bound at `path` on which this process listens while the object lives (the
// entry stays afterwards).
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path);
  ~ListeningSocket();
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
};
// Creates a character device node like /dev/null at `path`.
void MakeDevice(const std::string& path);
// Changes the owner of `path` (links not followed).
void SetOwner(const std::string& path, uid_t uid);
// Changes the owner of `dir` and of everything below it on its own mount (links not
// followed).
void SetOwnerOfTree(const std::string& dir, uid_t uid);

// A fresh fixture folder that is a drive of its own (bind-mounted onto itself).
std::string MakeFixtureDrive(const std::string& hint);

// Runs `body` in a child process whose effective user and group ids are `uid` (and whose
// sandbox is reachable for that user) and returns what the body returned, or "child failed:
// ..." when the child did not finish normally.
std::string RunAsUser(uid_t uid, const std::function<std::string()>& body);

// RunAsUser for a body that runs sweepline-cli (RunSweeplineCli), which keeps the output of
// each run in a folder of its own in the sandbox: the user may make one there.
std::string RunCliAsUser(uid_t uid, const std::function<std::string()>& body);

// Points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR into a fresh fixture
// drive for the life of the object, and restores them afterwards.
class FixtureHome {
 public:
  FixtureHome();
  ~FixtureHome();
  FixtureHome(const FixtureHome&) = delete;
  FixtureHome& operator=(const FixtureHome&) = delete;

  const std::string& Drive() const { return drive_; }  // the drive's root
  const std::string& Home() const { return home_; }    // $HOME, below the root
  std::string Config() const { return home_ + "/.config"; }
  std::string Cache() const { return home_ + "/.cache"; }
  std::string Data() const { return home_ + "/.local/share"; }
  std::string Tmp() const { return drive_ + "/tmp"; }

 private:
  std::string drive_;
  std::string home_;
  std::string saved_[5];
};

// The machine's folders that sweeps read outside the home folder.
constexpr const char* kShadowedFolders[] = {"/var/tmp",          "/var/log",
                                            "/var/cache/apt/archives", "/var/crash",
                                            "/var/lib/systemd/coredump", "/run/log/journal"};
// Shadows each of kShadowedFolders by an empty fixture folder, so that no test ever sees the
// real ones. One the machine does not have is made first below a private overlay of its top
// folder ("/var", "/run"), whose changes live in the sandbox and never reach the machine.
// Call before any search runs (the areas' global environments do).
void ShadowSystemFolders();
// A test environment that runs ShadowSystemFolders before the first test: every area whose
// tests search registers one (testing::AddGlobalTestEnvironment).
testing::Environment* NewShadowSystemFoldersEnvironment();
// Bind-mounts a fresh, empty fixture folder over the existing folder `folder` (private mount
// namespace: the machine never sees it) and returns the fixture folder. `folder` then is a
// drive of its own whose contents live in the sandbox.
std::string ShadowFolder(const std::string& folder);

// A fixture drive holding `files` (relative paths, each with `content`), all owned by an
// ordinary user, as the file-mask sweep records only such files.
std::string UserDrive(const std::string& hint, const std::vector<std::string>& files,
                      const std::string& content = "");

// The lines of `text`, without their line feeds.
std::vector<std::string> LinesOf(const std::string& text);

}  // namespace sweepline::test
