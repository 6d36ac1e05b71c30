#include <windows.h>

#include "platform/config_location.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"

namespace {

// Whether the running user may create a file in `folder`: a hidden file is created there and
// goes again when it is closed. Permissions, read-only media and write-protected folders all
// answer the same way, which asking for the folder's attributes or its access list would not.
bool MayCreateFilesIn(const std::string& folder) {
  const std::string probe =
      JoinPath(folder, ".sweepline-write-test-" + std::to_string(GetCurrentProcessId()));
  HANDLE file = CreateFileW(ExtendedPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY |
                                FILE_FLAG_DELETE_ON_CLOSE,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

std::string ConfigFolderBesideProgram() {
  const std::string folder = ExecutableDir();
  return !folder.empty() && MayCreateFilesIn(folder) ? folder : std::string();
}

const char* UserConfigFolderName() { return "Sweepline"; }
