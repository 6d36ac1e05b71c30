/*
 * Finds a file-system label without opening a device. The last mountinfo record at `root` gives
 * the source path, which is canonicalised and compared with each canonicalised by-label link. The
 * matching link's name is then unescaped. A missing mount, a source that is not a path, or a
 * failed lookup gives an empty label.
 */
#include <filesystem>

#include "platform/desktop.h"
#include "platform/linux/linux_mount_info.h"
#include "platform/linux/linux_volume_label.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes udev's "\xHH" escapes of a by-label link name.
std::string UdevName(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    // The bound keeps both hex digits inside the name; a short "\x" at the end is copied as it is.
    // For example, "My\x20Disk" gives "My Disk".
    if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && HexDigit(name[i + 2]) >= 0 &&
        HexDigit(name[i + 3]) >= 0) {
      text += static_cast<char>(HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]));
      i += 3;
    } else {
      text += name[i];
    }
  }
  return text;
}

// The source of the last mount at `root` in `mountInfo`, or "".
std::string MountSource(const std::string& root, const std::string& mountInfo) {
  std::string source;
  for (const MountRecord& mount : ParseMountInfo(mountInfo)) {
    // There is no break, so a later mount at the same point, stacked on top, wins.
    if (mount.mountPoint == root) source = mount.source;
  }
  return source;
}

}  // namespace

std::string VolumeLabelIn(const std::string& root, const std::string& mountInfo,
                          const std::string& byLabelFolder) {
  const std::string source = MountSource(root, mountInfo);
  std::error_code error;
  if (source.empty() || source[0] != '/') return std::string();
  const fs::path device = fs::canonical(source, error);
  if (error) return std::string();
  for (fs::directory_iterator it(byLabelFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code linkError;
    // Links that do not resolve are skipped, and a directory iteration error ends the search with
    // no label.
    if (fs::canonical(it->path(), linkError) == device && !linkError)
      return UdevName(it->path().filename().string());
  }
  return std::string();
}

std::string VolumeLabel(const std::string& root) {
  std::string mountInfo;
  ReadFileBytes("/proc/self/mountinfo", mountInfo);  // unreadable: no mounts, no label
  return VolumeLabelIn(root, mountInfo, "/dev/disk/by-label");
}
