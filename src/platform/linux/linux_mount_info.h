// The kernel's mount table (/proc/self/mountinfo) as records, and which of its mounts can be
// reached by a path.
#pragma once

#include <string>
#include <vector>

struct MountRecord {
  int mountId = 0;
  int parentId = 0;
  std::string device;      // "major:minor" of the file system
  std::string root;        // the folder of the file system mounted here; "/" for all of it
  std::string mountPoint;  // absolute path where it is mounted
  std::string fsType;      // "ext4", "fuse.sshfs", ...
  std::string source;      // "/dev/sda1", "server:/export", "none", ...
};

// Undoes the kernel's octal escapes ("\040" is a space, "\011" a tab, "\012" a line feed,
// "\134" a backslash). A backslash not followed by three octal digits stays as it is.
std::string UnescapeMountField(const std::string& field);

// The records of a mountinfo text, in its order, with every path field unescaped. Lines that
// do not have the mountinfo layout are skipped.
std::vector<MountRecord> ParseMountInfo(const std::string& text);

// The records of this process's mount table (/proc/self/mountinfo); none when it cannot be
// read.
std::vector<MountRecord> ReadMountTable();

// The records of `mounts` that a path lookup reaches, in their order: a mount is hidden when
// its parent mount is hidden, when another mount is stacked on it, or when a sibling is
// mounted on one of the folders above it.
std::vector<MountRecord> VisibleMounts(const std::vector<MountRecord>& mounts);

