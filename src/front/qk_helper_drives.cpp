// The drive captions, apart from the other helper services because they need the machine's
// drive list.
#include "front/qk_helper.h"
#include "platform/desktop.h"

std::string TQKHelper::DriveDisplayName(const std::string& root) const {
  DriveKind kind = DriveKind::Fixed;
  for (const DriveRecord& drive : TQKPaths::ListDrives()) {
    if (drive.root == root) kind = drive.kind;
  }
  return DriveCaption(VolumeLabel(root), kind, root);
}
