// SystemInfo for Windows: the environment, the shell's special folders, the logical drives.
#pragma once

#include "platform/system_info.h"

class WindowsSystemInfo final : public SystemInfo {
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
  std::vector<DriveRecord> Drives() const override;           // win_drives.cpp
  bool IsDriveReady(const std::string& root) const override;  // win_drives.cpp
  bool HasApplicationEntry(const std::string& namePattern, bool needCommand) const override;
};

// The path of the shell's special folder `csidl` (not created when missing); "" when the shell
// has none.
std::string ShellFolder(int csidl);
