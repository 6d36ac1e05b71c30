// Measures the two ways of telling whether another process holds a file open, over every
// file below a folder: one picture of /proc/*/fd per pass (what the remover does) against a
// write-lease test per file (open the file, try F_SETLEASE F_WRLCK, give it back).
//
//   in_use_bench FOLDER
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/linux/linux_no_follow_walk.h"
#include "platform/linux/linux_open_files.h"
#include "platform/remover.h"

namespace {

std::vector<std::string> g_files;

int Collect(const char* path, const struct stat*, int type, struct FTW*) {
  if (type == FTW_F) g_files.emplace_back(path);
  return 0;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The lease test of one file, relative to its folder's handle as the remover would do it.
bool InUseByLease(NoFollowWalk& walk, const std::string& path) {
  EntryPath entry;
  OsError error = SplitEntryPath(path, entry);
  const int parent = error.Failed() ? -1 : walk.OpenFolder(entry.folder, error);
  if (parent < 0) return false;
  const int handle = openat(parent, entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return false;
  const std::string reopen = "/proc/self/fd/" + std::to_string(handle);
  const int fd = open(reopen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  bool inUse = false;
  if (fd >= 0) {
    inUse = fcntl(fd, F_SETLEASE, F_WRLCK) != 0;
    if (!inUse) fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
  }
  close(handle);
  return inUse;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: in_use_bench FOLDER\n");
    return 2;
  }
  nftw(argv[1], Collect, 64, FTW_PHYS);
  const double files = static_cast<double>(g_files.size());

  auto start = Clock::now();
  OpenFiles picture;
  picture.AnyOn(0);  // takes the picture
  const double pictureTime = Seconds(start);

  auto remover = Remover::Default();
  int busy = 0;
  start = Clock::now();
  for (const std::string& path : g_files) busy += remover->IsInUse(path);
  const double pictureChecks = Seconds(start);

  NoFollowWalk walk;
  int leased = 0;
  start = Clock::now();
  for (const std::string& path : g_files) leased += InUseByLease(walk, path);
  const double leaseChecks = Seconds(start);

  std::printf("%zu files below %s\n", g_files.size(), argv[1]);
  std::printf("  /proc/*/fd picture:  %.1f ms once, then %.2f us per file (%d in use)\n",
              pictureTime * 1e3, pictureChecks / files * 1e6, busy);
  std::printf("  write lease test:    %.2f us per file (%d in use)\n", leaseChecks / files * 1e6,
              leased);
  return 0;
}
