// Which mounts of the mount table are drives for the cleaner, and of which kind.
//
// Not drives: pseudo and system file systems (proc, sysfs, tmpfs, ramfs, autofs, ...),
// read-only media (iso9660, udf, squashfs, ...), mounts that a path cannot reach, mount points
// that are not folders, and a second mount of a folder that is already listed. Remote: network
// file systems. Removable: on a block device the kernel marks removable, or below /media or
// /run/media. Fixed: every other file system, a container's overlay "/" among them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/linux_mount_info.h"
#include "platform/system_info.h"

// Whether `mount` lies on a block device that the kernel marks removable.
using RemovableDeviceTest = std::function<bool(const MountRecord& mount)>;
// Whether `path` is a folder (a link is not).
using FolderTest = std::function<bool(const std::string& path)>;

// The kind of drive that `mount` is, or nullopt when it is not a drive. Asks `onRemovable`
// only about mounts that are neither pseudo, read-only media nor remote.
std::optional<DriveKind> ClassifyMount(const MountRecord& mount,
                                       const RemovableDeviceTest& onRemovable);

// The drives of the mount table `mounts`: its reachable mounts that ClassifyMount takes and
// whose mount point is a folder (remote mounts are not asked, so a dead server cannot stall
// the listing), each file system folder only at its first mount, in ascending byte order of
// the mount point.
std::vector<DriveRecord> DrivesOfMounts(const std::vector<MountRecord>& mounts,
                                        const RemovableDeviceTest& onRemovable,
                                        const FolderTest& isFolder);
