#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/linux/linux_drive_classification.h"
#include "platform/linux/linux_system_info.h"
#include "platform/linux/linux_mount_info.h"
#include "platform/whole_file.h"

namespace {

std::string RealPathOr(const std::string& path, const std::string& otherwise) {
  const std::optional<std::string> real = SystemInfo::Default().RealPath(path);
  return real ? *real : otherwise;
}

// The kernel's "removable" mark of the disk a block device (a /sys/devices folder) is or is
// a partition of.
bool IsRemovableDisk(const std::string& sysDevice) {
  std::string disk = sysDevice;
  struct stat st;
  if (stat((sysDevice + "/partition").c_str(), &st) == 0) disk.erase(disk.rfind('/'));
  std::string mark;
  return !ReadFileBytes(disk + "/removable", mark).Failed() && mark.compare(0, 1, "1") == 0;
}

// By the file system's device number; else (btrfs and others report a device number of their
// own) by the device node the mount names as its source.
bool IsOnRemovableDevice(const MountRecord& mount) {
  std::string sysDevice = RealPathOr("/sys/dev/block/" + mount.device, "");
  if (sysDevice.empty() && mount.source.compare(0, 5, "/dev/") == 0) {
    const std::string node = RealPathOr(mount.source, "");
    const std::string name = node.substr(node.rfind('/') + 1);
    if (!node.empty()) sysDevice = RealPathOr("/sys/class/block/" + name, "");
  }
  return !sysDevice.empty() && IsRemovableDisk(sysDevice);
}

// Asks only what the kernel has at hand, so that a file system whose server or daemon is gone
// cannot make the question wait.
bool IsFolderWithoutWaiting(const std::string& path) {
  struct statx st;
  const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
  return statx(AT_FDCWD, path.c_str(), flags, STATX_TYPE, &st) == 0 && S_ISDIR(st.stx_mode);
}

}  // namespace

std::vector<DriveRecord> LinuxSystemInfo::Drives() const {
  return DrivesOfMounts(ReadMountTable(), IsOnRemovableDevice, IsFolderWithoutWaiting);
}
