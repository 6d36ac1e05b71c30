// SystemInfo for Linux: the environment, /proc/self/mountinfo, /sys/block, /etc/login.defs,
// the XDG base folders and the desktop entries of the XDG data folders.
#pragma once

#include "platform/system_info.h"

class LinuxSystemInfo final : public SystemInfo {
 public:
  std::optional<std::string> Environment(const std::string& name) const override;
  unsigned UserId() const override;
  std::string HomeDirectory() const override;
  unsigned UidMin() const override;
  UserLocaleNames UserLocale() const override;
  std::string UserFolderPath(UserFolder which) const override;
  std::string CurrentDirectory() const override;
  std::optional<std::string> RealPath(const std::string& path) const override;
  PathKind KindOf(const std::string& path, bool followLinks) const override;
  std::vector<DriveRecord> Drives() const override;             // linux_drives.cpp
  bool IsDriveReady(const std::string& root) const override;    // linux_drive_ready.cpp
  bool HasApplicationEntry(const std::string& namePattern,
                           bool needCommand) const override;    // linux_app_entries.cpp

  // The absolute value of the XDG variable `name`, else `homeDefault` below the home folder;
  // "" when neither can be had. A relative value is ignored, as the XDG rules say, and as
  // root one naming a folder root does not trust (linux_root_environment.h).
  std::string XdgFolder(const char* name, const char* homeDefault) const;
};
