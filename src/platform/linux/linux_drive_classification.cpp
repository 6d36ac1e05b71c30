/*
 * Sorts mount-table entries into fixed, removable and remote drives, or none, by file-system type
 * and mount point. ClassifyMount tests in a fixed order: pseudo and read-only media types drop
 * out, network and FUSE types are remote before any device test, and only what is left reaches the
 * removable test. DrivesOfMounts runs it over the visible mounts and checks that local mount
 * points are folders. It drops repeats by device and root and by mount point, then sorts by mount
 * point.
 */
#include "platform/linux/linux_drive_classification.h"

#include <gio/gunixmounts.h>

#include <algorithm>
#include <set>
#include <utility>

#include "platform/path_text.h"

namespace {

bool IsOneOf(const std::string& value, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return value == name; });
}

// GLib keeps the list of pseudo file systems; these are the ones its older versions miss.
// Overlay is on GLib's list but is what a container's "/" is.
bool IsPseudoFileSystem(const std::string& type) {
  if (type == "overlay") return false;
  return g_unix_is_system_fs_type(type.c_str()) ||
         IsOneOf(type, {"cgroup2", "ramfs", "bpf", "tracefs", "binfmt_misc", "nsfs", "efivarfs",
                        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"});
}

bool IsReadOnlyMedia(const std::string& type) {
  return IsOneOf(type, {"iso9660", "udf", "squashfs", "erofs", "cramfs", "fuse.snapfuse",
                        "fuse.squashfuse"});
}

bool IsNetworkFileSystem(const std::string& type) {
  return IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "virtiofs", "ceph",
                        "glusterfs", "davfs", "afs", "ncpfs", "coda", "lustre", "fuse.sshfs",
                        "fuse.rclone", "fuse.s3fs", "fuse.gcsfuse", "fuse.curlftpfs",
                        "fuse.glusterfs", "fuse.ceph-fuse", "fuse.cephfs", "fuse.juicefs",
                        "fuse.smbnetfs", "fuse.davfs2"});
}

// A file system served by a program (FUSE), which may have died or hang like a server.
bool IsUserSpaceFileSystem(const std::string& type) {
  // Plain "fuse" and every "fuse." subtype, so a FUSE type on neither list still counts as remote.
  return type == "fuse" || type.compare(0, 5, "fuse.") == 0;
}

bool IsBelowMediaFolder(const std::string& mountPoint) {
  for (const char* media : {"/media", "/run/media"})
    if (mountPoint != media && PathIsAtOrBelow(mountPoint, media)) return true;
  return false;
}

}  // namespace

std::optional<DriveKind> ClassifyMount(const MountRecord& mount,
                                       const RemovableDeviceTest& onRemovable) {
  // Order matters: FUSE types on the pseudo list, such as "fuse.portal", are dropped before the
  // FUSE test would call them remote.
  if (IsPseudoFileSystem(mount.fsType) || IsReadOnlyMedia(mount.fsType)) return std::nullopt;
  // Returning here keeps onRemovable, and any device lookup, away from remote mounts.
  if (IsNetworkFileSystem(mount.fsType) || IsUserSpaceFileSystem(mount.fsType))
    return DriveKind::Remote;
  // The path test comes first, so onRemovable is not asked about mounts below the media folders.
  if (IsBelowMediaFolder(mount.mountPoint) || onRemovable(mount)) return DriveKind::Removable;
  return DriveKind::Fixed;
}

std::vector<DriveRecord> DrivesOfMounts(const std::vector<MountRecord>& mounts,
                                        const RemovableDeviceTest& onRemovable,
                                        const FolderTest& isFolder) {
  std::vector<DriveRecord> drives;
  std::set<std::pair<std::string, std::string>> listedFolders;  // device and root
  std::set<std::string> listedRoots;
  for (const MountRecord& mount : VisibleMounts(mounts)) {
    const std::optional<DriveKind> kind = ClassifyMount(mount, onRemovable);
    if (!kind) continue;
    // Remote mounts are listed without their mount point being touched.
    if (*kind != DriveKind::Remote && !isFolder(mount.mountPoint)) continue;
    // A later mount of the same device and root, such as a second mount of one file system, is
    // dropped; the first in VisibleMounts order wins.
    if (!listedFolders.insert({mount.device, mount.root}).second) continue;
    // Of two mounts at one mount point, only the first seen is kept.
    if (!listedRoots.insert(mount.mountPoint).second) continue;
    drives.push_back(DriveRecord{mount.mountPoint, *kind});
  }
  // std::string compares bytes, so "/" comes before "/boot" and uppercase names before lowercase
  // ones.
  std::sort(drives.begin(), drives.end(),
            [](const DriveRecord& a, const DriveRecord& b) { return a.root < b.root; });
  return drives;
}
