/*
 * Asks the kernel through statx for a handle's mount id and whether the handle is a mount root,
 * and finds a mount's point by scanning /proc/self/mountinfo for its id.
 */
#include "platform/linux/mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

bool StatxOf(int fd, struct statx& sx) {
  // AT_EMPTY_PATH with "" makes statx describe `fd` itself.
  return statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) == 0;
}

// The mount table writes a space, tab, newline and backslash in a path as "\ooo".
std::string Unescape(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded; any other backslash is copied as
    // it is.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        text += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

}  // namespace

bool MountIdOf(int fd, uint64_t& mountId) {
  struct statx sx {};
  // The kernel may leave the mount id out, and stx_mask says whether it was given.
  if (!StatxOf(fd, sx) || !(sx.stx_mask & STATX_MNT_ID)) return false;
  mountId = sx.stx_mnt_id;
  return true;
}

bool IsMountRoot(int fd) {
  struct statx sx {};
  // The attribute counts only when the mask says the kernel reports it.
  return StatxOf(fd, sx) && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

std::string MountPointOf(uint64_t mountId) {
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    uint64_t id = 0;
    std::string parent, device, root, mountPoint;
    // The first five fields are the mount id, parent id, major:minor, root and mount point; a
    // short or non-matching line is skipped.
    if (fields >> id >> parent >> device >> root >> mountPoint && id == mountId)
      return Unescape(mountPoint);
  }
  return std::string();
}
