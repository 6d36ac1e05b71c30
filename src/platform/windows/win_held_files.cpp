// Windows knows no list of held files: each file is asked whether it can be opened without
// sharing.
#include <windows.h>

#include "platform/held_files.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_sharing.h"
#include "platform/windows/win_text.h"

bool OpenWithoutSharingRefused(const std::string& path) {
  UniqueHandle entry(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr));
  return !entry.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

HeldFiles HeldFiles::Now() { return HeldFiles(); }

bool HeldFiles::Holds(const std::string& path, const EntryInfo& /*info*/) const {
  return OpenWithoutSharingRefused(path);
}
