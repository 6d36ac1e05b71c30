/*
 * Answers SystemInfo questions on Windows: environment variables, the home and user folders from
 * the shell, locale names, the current folder, resolved paths and path kinds. One
 * WindowsSystemInfo, built at the first call of Default, serves the whole process. Text crosses
 * the wide-character Win32 calls through Wide and Utf8, and paths pass through ExtendedPath before
 * reaching the file system.
 */
#include "platform/windows/win_system_info.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/path_text.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_text.h"

// Asks the shell for the current (not default) path of a CSIDL folder. Any failure gives an empty
// string.
std::string ShellFolder(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return std::string();
  return Utf8(buffer);
}

const SystemInfo& SystemInfo::Default() {
  static const WindowsSystemInfo info;
  return info;
}

std::optional<std::string> WindowsSystemInfo::Environment(const std::string& name) const {
  const std::wstring wideName = Wide(name);
  // Clearing the last error first lets a zero size tell a missing variable apart from one set to
  // empty text.
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), &value[0], size);
  // `size` counts the terminator, while a successful second call returns the length without it,
  // for example 5 for a size of 6. A length not below `size` means the value grew in between, and
  // the result is then emptied.
  value.resize(length < size ? length : 0);
  return Utf8(value);
}

// Windows has no numeric user ids: every file of the machine's users counts as the user's.
unsigned WindowsSystemInfo::UserId() const { return 0; }
unsigned WindowsSystemInfo::UidMin() const { return 0; }

std::string WindowsSystemInfo::HomeDirectory() const {
  const std::string profile = ShellFolder(CSIDL_PROFILE);
  // Falls back to USERPROFILE when the shell gives no profile folder; with neither, the home is
  // empty.
  return profile.empty() ? Environment("USERPROFILE").value_or("") : profile;
}

UserLocaleNames WindowsSystemInfo::UserLocale() const {
  wchar_t language[16] = {}, country[16] = {};
  UserLocaleNames names;
  // A result of 1 is only the terminator, so only a longer name is taken. On failure the call
  // returns 0 and leaves the field unset.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, language, 16) > 1)
    names.language = Utf8(language);
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME, country, 16) > 1)
    names.country = Utf8(country);
  return names;
}

std::string WindowsSystemInfo::UserFolderPath(UserFolder which) const {
  switch (which) {
    case UserFolder::Config: return ShellFolder(CSIDL_APPDATA);
    // Cache and data share the local application data folder, while config uses the roaming one.
    case UserFolder::Cache:
    case UserFolder::Data: return ShellFolder(CSIDL_LOCAL_APPDATA);
  }
  // Reached only for a value outside the enum's cases.
  return std::string();
}

std::string WindowsSystemInfo::CurrentDirectory() const {
  return Utf8FromBuffer([](wchar_t* buffer, unsigned long size) {
    return static_cast<unsigned long>(GetCurrentDirectoryW(size, buffer));
  });
}

std::optional<std::string> WindowsSystemInfo::RealPath(const std::string& path) const {
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so links and junctions are followed to their
  // target.
  UniqueHandle entry(CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.Valid()) return std::nullopt;
  std::string real = Utf8FromBuffer([&](wchar_t* buffer, unsigned long size) {
    return static_cast<unsigned long>(
        GetFinalPathNameByHandleW(entry.Get(), buffer, size, FILE_NAME_NORMALIZED));
  });
  if (real.empty()) return std::nullopt;
  // Removes the extended prefix: "\\?\UNC\server\share" becomes "\\server\share", and "\\?\C:\x"
  // becomes "C:\x".
  if (real.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + real.substr(8);
  if (real.rfind("\\\\?\\", 0) == 0) return real.substr(4);
  return real;
}

PathKind WindowsSystemInfo::KindOf(const std::string& path, bool followLinks) const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data))
    return PathKind::Missing;
  DWORD attributes = data.dwFileAttributes;
  // A reparse point counts as Other unless links are followed. In that case the attributes are
  // read again through the path with a separator appended, and a failure there reads as Missing.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (!followLinks) return PathKind::Other;
    attributes = GetFileAttributesW(ExtendedPath(path + kPathSeparator).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  }
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::File;
}

// Windows registers applications in the registry, not in desktop entries.
bool WindowsSystemInfo::HasApplicationEntry(const std::string&, bool) const { return false; }
