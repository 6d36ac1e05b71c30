/*
 * Reads a whole file into a string in 64 KiB chunks, opening it through the extended path form so
 * that long paths work.
 */
#include <windows.h>

#include "platform/whole_file.h"
#include "platform/windows/win_text.h"

OsError ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Sharing read, write and delete lets the file be read while another process holds it open.
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return OsError::FromCode(static_cast<int>(GetLastError()), "CreateFileW", path);
  char buffer[65536];
  DWORD count = 0;
  for (;;) {
    if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
      const OsError error = OsError::FromCode(static_cast<int>(GetLastError()), "ReadFile", path);
      CloseHandle(file);
      // After a failed read, `bytes` is left empty rather than partly filled.
      bytes.clear();
      return error;
    }
    // ReadFile reports the end of the file as success with zero bytes read.
    if (count == 0) break;
    bytes.append(buffer, count);
  }
  CloseHandle(file);
  return OsError::Ok();
}
