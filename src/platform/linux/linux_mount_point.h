// Which mount a folder lies on, and where that mount is.
#pragma once

#include <cstdint>
#include <string>

// The mount id (as /proc/self/mountinfo numbers them) of the entry open as `fd`; false when
// the system cannot tell.
bool MountIdOf(int fd, uint64_t& mountId);

// Whether `fd` is the root folder of its mount.
bool IsMountRoot(int fd);

// The mount point of the mount `mountId` in this process's mount table, or "" when the table
// has no such mount.
std::string MountPointOf(uint64_t mountId);
