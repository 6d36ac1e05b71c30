/*
 * Builds a picture of the files other processes hold open by walking /proc: for each numeric
 * process folder except this process's own, it records the device and inode behind every
 * descriptor in its fd folder, and with `workingFolders_` also its current and root folders.
 * Contains and AnyOn go through Refresh, which takes the picture again only when there is none or
 * it is older than `maxAge_`. TakeNow always takes it again and stamps the time. `devices_` lets
 * both questions be answered from the device alone before the pair is looked up.
 */
#include "platform/linux/linux_open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace {

// Only a non-empty run of digits passes: "123" does, while "", "self", "." and ".." do not.
bool IsNumber(const char* name) {
  if (*name == '\0') return false;
  for (; *name; ++name)
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  return true;
}

// Calls `visit` with the device and inode of every descriptor's target in the fd folder
// `fdDir`, which it takes over and closes. Cached attributes are enough (a file on a network
// drive whose server is gone must not hold the pass up).
template <typename Visit>
void ForEachDescriptor(int fdDir, Visit visit) {
  // fdopendir takes over `fdDir` only when it succeeds, so the failure path closes it here.
  DIR* dir = fdopendir(fdDir);
  if (!dir) {
    close(fdDir);
    return;
  }
  while (dirent* entry = readdir(dir)) {
    struct statx sx;
    // statx is given the descriptor's name without AT_SYMLINK_NOFOLLOW, so it reports the file the
    // descriptor refers to, not the fd link itself.
    if (IsNumber(entry->d_name) &&
        statx(fdDir, entry->d_name, AT_STATX_DONT_SYNC, STATX_INO, &sx) == 0)
      visit(makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino);
  }
  closedir(dir);
}

}  // namespace

bool OpenFiles::Contains(dev_t dev, ino_t ino) {
  Refresh();
  // A device with no open file at all answers before the pair is looked up.
  if (devices_.count(dev) == 0) return false;
  return files_.count(Key{static_cast<uint64_t>(dev), static_cast<uint64_t>(ino)}) != 0;
}

bool OpenFiles::AnyOn(dev_t dev) {
  Refresh();
  return devices_.count(dev) != 0;
}

void OpenFiles::Refresh() {
  // A picture exactly `maxAge_` old still counts as fresh.
  if (taken_ && std::chrono::steady_clock::now() - takenAt_ <= maxAge_) return;
  TakeNow();
}

void OpenFiles::TakeNow() {
  Take();
  takenAt_ = std::chrono::steady_clock::now();
  taken_ = true;
}

void OpenFiles::Take() {
  devices_.clear();
  files_.clear();
  DIR* proc = opendir("/proc");
  if (!proc) return;
  const std::string self = std::to_string(getpid());
  while (dirent* entry = readdir(proc)) {
    // This process's own descriptors are skipped, so files the program opens itself never count as
    // held.
    if (!IsNumber(entry->d_name) || self == entry->d_name) continue;
    const auto note = [&](uint64_t dev, uint64_t ino) {
      devices_.insert(dev);
      files_.insert(Key{dev, ino});
    };
    const std::string process(entry->d_name);
    const int fdDir =
        openat(dirfd(proc), (process + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A process this one may not look at, or one that has exited since it was listed, is skipped.
    if (fdDir < 0) continue;
    ForEachDescriptor(fdDir, note);
    if (workingFolders_)
      for (const char* folder : {"/cwd", "/root"}) {
        struct stat st;
        // Without AT_SYMLINK_NOFOLLOW, fstatat reports the folder that the cwd or root link points
        // to.
        if (fstatat(dirfd(proc), (process + folder).c_str(), &st, 0) == 0)
          note(st.st_dev, st.st_ino);
      }
  }
  closedir(proc);
}
