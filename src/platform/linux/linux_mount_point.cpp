/*
 * Uses statx on an open entry to get its mount id and whether it is a mount root. Separately, it
 * finds a mount point by id in the parsed mount table.
 */
#include "platform/linux/linux_mount_point.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/linux/linux_mount_info.h"

namespace {

bool StatxOf(int fd, struct statx& sx) {
  // The empty path with AT_EMPTY_PATH makes statx describe fd itself.
  return statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) == 0;
}

}  // namespace

bool MountIdOf(int fd, uint64_t& mountId) {
  struct statx sx {};
  // A kernel that cannot report the mount id leaves STATX_MNT_ID out of stx_mask.
  if (!StatxOf(fd, sx) || !(sx.stx_mask & STATX_MNT_ID)) return false;
  mountId = sx.stx_mnt_id;
  return true;
}

bool IsMountRoot(int fd) {
  struct statx sx {};
  // The attribute counts only when the attributes mask says it is reported.
  return StatxOf(fd, sx) && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
         (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

std::string MountPointOf(uint64_t mountId) {
  for (const MountRecord& mount : ReadMountTable())
    if (static_cast<uint64_t>(mount.mountId) == mountId) return mount.mountPoint;
  return std::string();
}
