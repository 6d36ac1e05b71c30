// The held files of Linux: the locks that /proc/locks lists (every process's, whoever looks)
// and the descriptors of /proc/<pid>/fd.
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/held_files.h"
#include "platform/linux/linux_open_files.h"

namespace {

// The entry of a line of /proc/locks ("1: POSIX ADVISORY WRITE 123 08:01:4567 0 EOF"): the
// field "<major>:<minor>:<inode>", the device numbers in hexadecimal.
bool LockedEntry(const std::string& line, std::pair<uint32_t, uint64_t>& entry) {
  std::istringstream fields(line);
  for (std::string field; fields >> field;) {
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    char end = 0;
    if (std::count(field.begin(), field.end(), ':') == 2 &&
        std::sscanf(field.c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &end) == 3) {
      entry = {static_cast<uint32_t>(makedev(major, minor)), inode};
      return true;
    }
  }
  return false;
}

}  // namespace

HeldFiles HeldFiles::Now() {
  HeldFiles held;
  std::ifstream locks("/proc/locks");
  std::pair<uint32_t, uint64_t> entry;
  for (std::string line; std::getline(locks, line);)
    if (LockedEntry(line, entry)) held.locked_.push_back(entry);
  std::sort(held.locked_.begin(), held.locked_.end());
  // The picture of the open files is taken once, at the first question, and kept.
  held.open_ = std::make_shared<OpenFiles>(std::chrono::hours(24));
  return held;
}

bool HeldFiles::Holds(const std::string& /*path*/, const EntryInfo& info) const {
  if (std::binary_search(locked_.begin(), locked_.end(), std::make_pair(info.volume, info.fileId)))
    return true;
  return open_ && open_->Contains(static_cast<dev_t>(info.volume), static_cast<ino_t>(info.fileId));
}
