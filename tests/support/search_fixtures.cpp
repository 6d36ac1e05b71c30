/*
 * Builds file-system fixtures inside the sandbox: folder trees, links, FIFOs, sockets, device
 * nodes, owners, and drives made by self bind mounts. It also shadows system folders with bind
 * mounts, first making missing ones under private overlays. RunAsUser forks a child with changed
 * effective ids and carries the body's string back through a pipe. FixtureHome swaps five
 * home-related variables for folders on a fresh drive and sets them back on destruction.
 */
#include "support/search_fixtures.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace sweepline::test {

void MakeDirs(const std::string& path) {
  // The search starts at index 1, skipping the leading slash. For "/a/b" it makes "/a", then with
  // npos the whole path, then returns; existing parts are accepted.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      ADD_FAILURE() << "mkdir " << part << ": " << std::strerror(errno);
      return;
    }
    if (slash == std::string::npos) return;
  }
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // Sorting makes the result independent of readdir order.
  std::sort(names.begin(), names.end());
  return names;
}

void MakeSymlink(const std::string& target, const std::string& path) {
  ASSERT_EQ(0, symlink(target.c_str(), path.c_str())) << path << ": " << std::strerror(errno);
}

void MakeFifo(const std::string& path) {
  ASSERT_EQ(0, mkfifo(path.c_str(), 0644)) << path << ": " << std::strerror(errno);
}

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path) << "socket path too long: " << path;
  // The length check above leaves room for the terminator, copied with the +1.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  const int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // bind already created the entry, so closing the descriptor leaves the socket file in place.
  close(fd);
  ASSERT_EQ(0, bound) << path << ": " << std::strerror(errno);
}

ListeningSocket::ListeningSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  listening_ = fd_ >= 0 &&
               bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(fd_, 1) == 0;
}

ListeningSocket::~ListeningSocket() {
  if (fd_ >= 0) close(fd_);
}

void MakeDevice(const std::string& path) {
  ASSERT_EQ(0, mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)))
      << path << ": " << std::strerror(errno);
}

void SetOwner(const std::string& path, uid_t uid) {
  ASSERT_EQ(0, lchown(path.c_str(), uid, uid)) << path << ": " << std::strerror(errno);
}

namespace {
// nftw passes its callback no user data, so the owner goes through this global.
uid_t g_treeOwner = 0;
int SetTreeEntryOwner(const char* path, const struct stat*, int, struct FTW*) {
  // Returning -1 stops the walk, and nftw then returns -1, failing the assertion.
  return lchown(path, g_treeOwner, g_treeOwner) == 0 ? 0 : -1;
}
}  // namespace

void SetOwnerOfTree(const std::string& dir, uid_t uid) {
  g_treeOwner = uid;
  ASSERT_EQ(0, nftw(dir.c_str(), SetTreeEntryOwner, 16, FTW_PHYS | FTW_MOUNT))
      << dir << ": " << std::strerror(errno);
}

std::string MakeFixtureDrive(const std::string& hint) {
  const std::string dir = MakeFixtureDir(hint);
  BindMountOnItself(dir);
  return dir;
}

std::string RunAsUser(uid_t uid, const std::function<std::string()>& body) {
  // The sandbox folder is private to root until a test lets other users through.
  chmod(SandboxRoot().c_str(), 0755);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "child failed: pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // The group id is set first, while the effective id is still root; after seteuid drops root,
    // setegid would be refused.
    if (setegid(uid) != 0 || seteuid(uid) != 0) _exit(2);
    const std::string result = body();
    const ssize_t written = write(pipeFds[1], result.data(), result.size());
    // _exit skips atexit handlers and stream flushing in the child; a short write gives status 3.
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 3);
  }
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  // The loop reads until end of file, which comes when the child exits and its write end closes;
  // EINTR is retried.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    result.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Any signal or nonzero exit, including 2 and 3 from the child, becomes a "child failed" string
  // instead of the body's text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child failed: status " + std::to_string(status);
  return result;
}

std::string RunCliAsUser(uid_t uid, const std::function<std::string()>& body) {
  return RunAsUser(uid, [&] {
    // The real id is still root, so seteuid(0) can regain root long enough to make the sandbox
    // root sticky and world-writable like /tmp; then it drops back to `uid`.
    if (seteuid(0) != 0 || chmod(SandboxRoot().c_str(), 01777) != 0 || seteuid(uid) != 0)
      return std::string("cannot open the sandbox");
    return body();
  });
}

namespace {
const char* const kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                      "XDG_DATA_HOME", "TMPDIR"};
}

FixtureHome::FixtureHome() : drive_(MakeFixtureDrive("home-drive")), home_(drive_ + "/home") {
  // An unset variable is saved as an empty string, so the destructor sets it to empty.
  for (int i = 0; i < 5; ++i) {
    const char* value = std::getenv(kHomeVariables[i]);
    saved_[i] = value ? value : "";
  }
  // This order must match kHomeVariables: HOME, config, cache, data, tmp.
  const std::string values[] = {home_, Config(), Cache(), Data(), Tmp()};
  for (int i = 0; i < 5; ++i) {
    MakeDirs(values[i]);
    setenv(kHomeVariables[i], values[i].c_str(), 1);
  }
}

FixtureHome::~FixtureHome() {
  for (int i = 0; i < 5; ++i) setenv(kHomeVariables[i], saved_[i].c_str(), 1);
}

std::string ShadowFolder(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    ADD_FAILURE() << folder << " does not exist on this machine; it cannot be shadowed";
    return "";
  }
  // "/var/cache/apt/archives" gives the hint "var-cache-apt-archives".
  std::string hint = folder.substr(1);
  for (char& c : hint) c = c == '/' ? '-' : c;
  const std::string fixture = MakeFixtureDir("shadow-" + hint);
  if (mount(fixture.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    // Never go on with the machine's folder in place.
    std::fprintf(stderr, "cannot shadow %s: %s\n", folder.c_str(), std::strerror(errno));
    // The process aborts rather than failing one test, so no later test runs against the machine's
    // real folder.
    std::abort();
  }
  return fixture;
}

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Mounts an overlay on the top folder of `folder` (its first component) whose upper layer is
// a tmpfs of the sandbox, then makes `folder` in it: the machine's own folder stays untouched.
void MakeFolderInPrivateOverlay(const std::string& folder) {
  // Static, so each top folder gets one overlay per process, shared by every folder below it.
  static std::vector<std::string> overlaid;
  // "/var/log" gives "/var", the text before the slash at index 4; a path with no further slash
  // keeps the whole string.
  const std::string top = folder.substr(0, folder.find('/', 1));
  if (std::find(overlaid.begin(), overlaid.end(), top) == overlaid.end()) {
    const std::string layers = MakeFixtureDir("overlay" + top.substr(1));
    const std::string options = "lowerdir=" + top + ",upperdir=" + layers + "/upper,workdir=" +
                                layers + "/work";
    // The upper and work folders lie on one tmpfs, as overlayfs needs, so every change stays in
    // memory inside the sandbox.
    if (mount("tmpfs", layers.c_str(), "tmpfs", 0, nullptr) != 0 ||
        mkdir((layers + "/upper").c_str(), 0755) != 0 ||
        mkdir((layers + "/work").c_str(), 0755) != 0 ||
        mount("overlay", top.c_str(), "overlay", 0, options.c_str()) != 0) {
      std::fprintf(stderr, "cannot overlay %s: %s\n", top.c_str(), std::strerror(errno));
      std::abort();
    }
    overlaid.push_back(top);
  }
  MakeDirs(folder);
}

}  // namespace

void ShadowSystemFolders() {
  // The overlays first: one mounted later would hide the shadows below it.
  for (const char* folder : kShadowedFolders)
    if (!IsFolder(folder)) MakeFolderInPrivateOverlay(folder);
  // Each folder now exists, on the machine or in an overlay, so every bind mount has a target.
  for (const char* folder : kShadowedFolders) ShadowFolder(folder);
}

testing::Environment* NewShadowSystemFoldersEnvironment() {
  class ShadowEnvironment : public testing::Environment {
    void SetUp() override { ShadowSystemFolders(); }
  };
  return new ShadowEnvironment;
}

std::string UserDrive(const std::string& hint, const std::vector<std::string>& files,
                      const std::string& content) {
  const std::string drive = MakeFixtureDrive(hint);
  for (const std::string& file : files) WriteFile(drive + "/" + file, content);
  // Ownership is changed after writing, so the files and the folders WriteFile created all belong
  // to the ordinary user.
  SetOwnerOfTree(drive, kOrdinaryUid);
  return drive;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each line feed; a last line without one is still kept, and empty text gives no
  // lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace sweepline::test
