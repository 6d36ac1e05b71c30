// The drive captions, apart from the other helper services because they need the machine's
// drive list.
#include "front/qk_helper.h"
#include "platform/desktop.h"

std::string TQKHelper::DriveDisplayName(const std::string& root) const {
  TQKDriveType type = TQKDriveType::Fixed;
  for (const TQKDriveInfo& drive : TQKPaths::ListDrives()) {
    if (drive.Root == root) type = drive.Type;
  }
  return DriveCaption(VolumeLabel(root), type, root);
}
