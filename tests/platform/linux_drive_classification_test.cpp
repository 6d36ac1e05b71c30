/*
 * Tests how Linux mounts are classed as fixed, removable or remote drives, or left out as not
 * being drives. The first test feeds single mount records to ClassifyMount with a stub that
 * reports whether the device is removable. The others parse mountinfo text with ParseMountInfo and
 * pass it to DrivesOfMounts, checking the order of the roots, mounts of the same file system
 * folder, and mount points that are not folders.
 */
#include "platform/linux/linux_drive_classification.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct ClassifyCase {
  const char* fsType;
  const char* mountPoint;
  bool onRemovableDevice;
  // std::nullopt means the mount must not be listed as a drive at all.
  std::optional<DriveKind> expected;
};

// Turns the result into text so that a mismatch prints a readable kind.
std::string KindName(const std::optional<DriveKind>& kind) {
  return kind ? DriveKindName(*kind) : "not a drive";
}

TEST(DriveClassification, SortsMountsIntoFixedRemovableRemoteOrNone) {
  const ClassifyCase cases[] = {
      {"ext4", "/", false, DriveKind::Fixed},
      {"overlay", "/", false, DriveKind::Fixed},
      {"btrfs", "/home", false, DriveKind::Fixed},
      {"xfs", "/srv", false, DriveKind::Fixed},
      {"fuseblk", "/mnt/windows", false, DriveKind::Fixed},
      {"vfat", "/boot/efi", false, DriveKind::Fixed},
      {"proc", "/proc", false, std::nullopt},
      {"sysfs", "/sys", false, std::nullopt},
      {"cgroup", "/sys/fs/cgroup/cpu", false, std::nullopt},
      {"cgroup2", "/sys/fs/cgroup", false, std::nullopt},
      {"devtmpfs", "/dev", false, std::nullopt},
      {"devpts", "/dev/pts", false, std::nullopt},
      {"tmpfs", "/tmp", false, std::nullopt},
      {"ramfs", "/mnt/ram", false, std::nullopt},
      {"autofs", "/net", false, std::nullopt},
      {"fusectl", "/sys/fs/fuse/connections", false, std::nullopt},
      {"tracefs", "/sys/kernel/tracing", false, std::nullopt},
      {"fuse.gvfsd-fuse", "/run/user/1000/gvfs", false, std::nullopt},
      {"iso9660", "/media/u/CDROM", true, std::nullopt},
      {"udf", "/media/u/DVD", true, std::nullopt},
      {"squashfs", "/snap/core/1", false, std::nullopt},
      {"nfs", "/srv/nfs", false, DriveKind::Remote},
      {"nfs4", "/home/shared", false, DriveKind::Remote},
      {"cifs", "/mnt/smb", false, DriveKind::Remote},
      {"smb3", "/mnt/smb3", false, DriveKind::Remote},
      {"fuse.sshfs", "/home/u/remote", false, DriveKind::Remote},
      {"fuse", "/home/u/served", false, DriveKind::Remote},
      {"fuse.unknown-tool", "/home/u/served", false, DriveKind::Remote},
      {"9p", "/mnt/host", false, DriveKind::Remote},
      {"ceph", "/mnt/ceph", false, DriveKind::Remote},
      {"nfs4", "/media/u/nas", false, DriveKind::Remote},
      {"vfat", "/media/u/STICK", false, DriveKind::Removable},
      {"ext4", "/run/media/u/disk", false, DriveKind::Removable},
      {"exfat", "/mnt/card", true, DriveKind::Removable},
      {"ext4", "/media", false, DriveKind::Fixed},
      {"ext4", "/mediadata", false, DriveKind::Fixed},
      {"ext4", "/run/mediax/u", false, DriveKind::Fixed},
  };
  for (const ClassifyCase& c : cases) {
    SCOPED_TRACE(std::string(c.fsType) + " at " + c.mountPoint);
    MountRecord mount;
    mount.fsType = c.fsType;
    mount.mountPoint = c.mountPoint;
    const bool removable = c.onRemovableDevice;
    // The lambda keeps its own copy of the row's flag.
    const RemovableDeviceTest onRemovable = [removable](const MountRecord&) { return removable; };
    EXPECT_EQ(KindName(c.expected), KindName(ClassifyMount(mount, onRemovable)));
  }
}

std::vector<std::string> Roots(const std::vector<DriveRecord>& drives) {
  std::vector<std::string> roots;
  for (const DriveRecord& d : drives) roots.push_back(d.root);
  return roots;
}

// Fixed stubs: no device is removable and every mount point is a folder, so only the table decides
// the outcome.
const RemovableDeviceTest kNeverRemovable = [](const MountRecord&) { return false; };
const FolderTest kAlwaysFolder = [](const std::string&) { return true; };

TEST(DriveClassification, ListsDrivesInAscendingOrderOfTheRoot) {
  const char* table =
      "1 0 8:1 / / rw - ext4 a rw\n"
      "2 1 8:2 / /zeta rw - ext4 b rw\n"
      "3 1 8:3 / /home rw - ext4 c rw\n"
      "4 1 8:4 / /home-old rw - ext4 d rw\n"
      "5 3 8:5 / /home/u rw - ext4 e rw\n";
  // Roots compare as byte strings: "/home-old" sorts before "/home/u" because '-' (0x2D) is below
  // '/' (0x2F).
  EXPECT_EQ((std::vector<std::string>{"/", "/home", "/home-old", "/home/u", "/zeta"}),
            Roots(DrivesOfMounts(ParseMountInfo(table), kNeverRemovable, kAlwaysFolder)));
}

TEST(DriveClassification, ListsAFileSystemFolderOnlyAtItsFirstMount) {
  const char* table =
      "1 0 8:1 / / rw - ext4 a rw\n"
      "2 1 8:2 /data /srv/data rw - ext4 b rw\n"
      "3 1 8:2 /data /mnt/again rw - ext4 b rw\n"
      "4 1 8:2 /other /mnt/other rw - ext4 b rw\n"
      "5 1 8:1 / /mnt/root rw - ext4 a rw\n";
  // /mnt/again repeats device 8:2 with root /data, already listed as /srv/data, and /mnt/root
  // repeats 8:1 with root "/"; both are dropped. /mnt/other shows the same device with another
  // root and is kept.
  EXPECT_EQ((std::vector<std::string>{"/", "/mnt/other", "/srv/data"}),
            Roots(DrivesOfMounts(ParseMountInfo(table), kNeverRemovable, kAlwaysFolder)));
}

TEST(DriveClassification, LeavesOutMountPointsThatAreNotFoldersWithoutAskingRemoteOnes) {
  const char* table =
      "1 0 8:1 / / rw - ext4 a rw\n"
      "2 1 8:1 /etc/hosts /etc/hosts rw - ext4 a rw\n"
      "3 1 0:60 / /srv/nfs rw - nfs server:/x rw\n";
  std::set<std::string> asked;
  const FolderTest isFolder = [&asked](const std::string& path) {
    asked.insert(path);
    return path != "/etc/hosts";
  };
  const std::vector<DriveRecord> drives =
      DrivesOfMounts(ParseMountInfo(table), kNeverRemovable, isFolder);
  EXPECT_EQ((std::vector<std::string>{"/", "/srv/nfs"}), Roots(drives));
  // The folder test must never be asked about a remote mount, yet the mount is still listed as a
  // drive.
  EXPECT_EQ(0u, asked.count("/srv/nfs"));
  EXPECT_EQ(DriveKind::Remote, drives[1].kind);
}

}  // namespace
