// The Windows layout: the shell's special folders, the Windows folder with its update
// downloads and WBEM logs, the recycle bins of every generation, and long path names.
#include <windows.h>
#include <shlobj.h>

#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "platform/windows/win_system_info.h"
#include "platform/windows/win_text.h"

namespace {

std::string WindowsFolder() {
  return Utf8FromBuffer([](wchar_t* buffer, unsigned long size) {
    return static_cast<unsigned long>(GetWindowsDirectoryW(buffer, size));
  });
}

// The full path of `path` ("." and ".." folded, resolved against the current folder).
std::string FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  return Utf8FromBuffer([&](wchar_t* buffer, unsigned long size) {
    return static_cast<unsigned long>(GetFullPathNameW(wide.c_str(), size, buffer, nullptr));
  });
}

// The name the file system stores for the entry at `path`; "" when it cannot be looked up.
std::string StoredName(const std::string& path) {
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileExW(ExtendedPath(path).c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  FindClose(search);
  return Utf8(data.cFileName);
}

}  // namespace

std::string SystemFolderPath(SystemFolder which) {
  switch (which) {
    case SystemFolder::Home: return SystemInfo::Default().HomeDirectory();
    case SystemFolder::AppData: return ShellFolder(CSIDL_APPDATA);
    case SystemFolder::LocalAppData: return ShellFolder(CSIDL_LOCAL_APPDATA);
    case SystemFolder::Recent: return ShellFolder(CSIDL_RECENT);
    case SystemFolder::Cookies: return ShellFolder(CSIDL_COOKIES);
    case SystemFolder::InternetCache: return ShellFolder(CSIDL_INTERNET_CACHE);
    case SystemFolder::History: return ShellFolder(CSIDL_HISTORY);
    case SystemFolder::Windows: return WindowsFolder();
    case SystemFolder::SystemRoot: {
      const std::string windows = WindowsFolder();
      return windows.substr(0, PathRootLength(windows));
    }
  }
  return std::string();
}

std::string UserTempFolder() {
  return Utf8FromBuffer([](wchar_t* buffer, unsigned long size) {
    return static_cast<unsigned long>(GetTempPathW(size, buffer));
  });
}

std::string FallbackTempFolder() { return std::string(); }

const SystemSweepLayout& SystemLayout() {
  static const SystemSweepLayout layout = {
      "Temp",    "SoftwareDistribution\\Download", nullptr, nullptr, "$*$",
      "system32\\WBEM\\Logs", false, nullptr,
  };
  return layout;
}

// Explorer's thumbnail and icon databases, the kernel's minidumps and the applications' crash
// dumps (Windows Error Reporting's local dumps). No journal; the local data folder is the
// applications' own data, not a cache.
const DesktopJunkLayout& DesktopJunk() {
  static const DesktopJunkLayout layout = {
      {},          "Microsoft\\Windows\\Explorer", {"thumbcache_*.db", "iconcache_*.db"},
      {"Minidump"}, {"CrashDumps"},                  false,
  };
  return layout;
}

std::vector<std::string> SystemSearchMasks() { return {}; }

TrashFolderNames TrashNames() {
  return TrashFolderNames{"Recycled", "Recycler", "$Recycle.Bin", "", "", ""};
}

namespace {

// "S-1-5-21-*-*-*-*" as the directory search matches it: the prefix in any letter case, then
// at least three more "-".
bool IsUserSidName(std::string_view name) {
  constexpr std::string_view kPrefix = "s-1-5-21-";
  if (name.size() < kPrefix.size()) return false;
  for (size_t i = 0; i < kPrefix.size(); ++i)
    if ((name[i] | 0x20) != kPrefix[i]) return false;
  size_t dashes = 0;
  for (char c : name.substr(kPrefix.size())) dashes += c == '-';
  return dashes >= 3;
}

}  // namespace

// "Recycled" (marked by "INFO2") is a bin of its own; "Recycler" and "$Recycle.Bin" hold a
// bin per user, named after the user's security identifier. A bin goes whole.
const TrashSweepRules& TrashRules() {
  static const TrashSweepRules rules = {"INFO2", false, IsUserSidName, nullptr, {}};
  return rules;
}

// Short (8.3) names and letter case replaced by the stored names as far as the path exists;
// the rest kept as written, a trailing separator too.
std::string LongPathForm(const std::string& path) {
  if (path.empty()) return std::string();
  std::string rest = FullPath(path);
  if (rest.empty()) return path;
  const size_t root = PathRootLength(rest);
  std::string result = rest.substr(0, root);
  rest = rest.substr(root);
  while (!rest.empty()) {
    const size_t end = rest.find(kPathSeparator);
    const std::string component = rest.substr(0, end);
    const std::string stored =
        component.empty() ? std::string() : StoredName(result + component);
    if (stored.empty()) return result + rest;
    result += stored;
    if (end == std::string::npos) break;
    result += kPathSeparator;
    rest = rest.substr(end + 1);
  }
  return result;
}

namespace {

bool HasDotComponent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// Windows asks only the path's text: no "." or ".." below the base folders the shell names.
std::string SweepLocation(const std::string& path, const std::string& /*home*/) {
  return IsAbsolutePath(path) && !HasDotComponent(path) ? LongPathForm(path) : std::string();
}

std::vector<IgnoredVariable> IgnoredEnvironment() { return {}; }
