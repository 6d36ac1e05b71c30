// The drive tests of TQKPaths.
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "system/qk_paths.h"

namespace {

// The listed drive at `root`, if any.
std::optional<DriveRecord> DriveAt(const std::string& root) {
  // The root is compared with its trailing separator removed.
  const std::string bare = WithoutTrailingSeparator(root);
  for (const DriveRecord& drive : SystemInfo::Default().Drives())
    if (drive.root == bare) return drive;
  return std::nullopt;
}

}  // namespace

std::vector<DriveRecord> TQKPaths::ListDrives() { return SystemInfo::Default().Drives(); }

std::string TQKPaths::DriveOf(const std::string& path) {
  std::string holder;
  // The longest holding root wins, so a drive mounted inside another is reported instead of the
  // one above it. For "/home/a" with drives "/" and "/home", the result is "/home". On equal
  // lengths the first listed drive stays.
  for (const DriveRecord& drive : SystemInfo::Default().Drives())
    if (drive.root.size() > holder.size() && PathIsAtOrBelow(path, drive.root))
      holder = drive.root;
  return holder;
}

bool TQKPaths::IsFixedDrive(const std::string& root) {
  const std::optional<DriveRecord> drive = DriveAt(root);
  return drive && drive->kind == DriveKind::Fixed;
}

bool TQKPaths::IsListedDrive(const std::string& root) { return DriveAt(root).has_value(); }

bool TQKPaths::IsDriveReady(const std::string& root) {
  // An empty root is refused before the system is asked.
  return !root.empty() && SystemInfo::Default().IsDriveReady(root);
}
