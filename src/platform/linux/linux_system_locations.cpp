// The Linux layout: the XDG base folders, /var with apt's downloads and the rotated logs of
// /var/log, and the trash folders of the freedesktop.org trash.
#include <vector>

#include "platform/linux/linux_root_environment.h"
#include "platform/path_text.h"
#include "platform/system_info.h"
#include "platform/system_locations.h"

namespace {

const SystemInfo& System() { return SystemInfo::Default(); }

// The components of the absolute `path` with "." and ".." folded and empty ones dropped.
std::vector<std::string> FoldedComponents(const std::string& path) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kPathSeparator, start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.push_back(part);
    }
    start = end + 1;
  }
  return components;
}

std::string RootedPath(const std::vector<std::string>& components, size_t count) {
  std::string path(1, kPathSeparator);
  for (size_t i = 0; i < count; ++i) path = JoinPath(path, components[i]);
  return path;
}

}  // namespace

std::string SystemFolderPath(SystemFolder which) {
  switch (which) {
    case SystemFolder::Home: return System().HomeDirectory();
    case SystemFolder::AppData: return System().UserFolderPath(UserFolder::Config);
    case SystemFolder::LocalAppData: return System().UserFolderPath(UserFolder::Cache);
    case SystemFolder::Recent: return System().UserFolderPath(UserFolder::Data);
    case SystemFolder::Windows: return "/var";
    case SystemFolder::SystemRoot: return "/";
    case SystemFolder::Cookies:
    case SystemFolder::InternetCache:
    case SystemFolder::History: break;
  }
  return std::string();
}

std::string UserTempFolder() { return BaseFolderVariable("TMPDIR"); }

std::string FallbackTempFolder() { return "/tmp/"; }

const SystemSweepLayout& SystemLayout() {
  // Linux keeps no uninstall folders of installed updates: the downloaded packages are all;
  // services expect their log folders and live logs, so only rotated logs go; of the data
  // folder only the desktop's list of recent files.
  static const SystemSweepLayout layout = {
      "tmp", "cache/apt/archives", "*.deb", "partial", nullptr, "log", true,
      "recently-used.xbel",
  };
  return layout;
}

// The journal service's persistent and volatile folders, the freedesktop.org thumbnail cache,
// apport's and systemd's crash folders; $XDG_CACHE_HOME is the applications' cache.
const DesktopJunkLayout& DesktopJunk() {
  static const DesktopJunkLayout layout = {
      {"/var/log/journal", "/run/log/journal"}, "thumbnails", {}, {"crash", "lib/systemd/coredump"},
      {},  true,
  };
  return layout;
}

std::vector<std::string> SystemSearchMasks() { return {"*~"}; }

TrashFolderNames TrashNames() {
  return TrashFolderNames{"", ".Trash", ".Trash-" + std::to_string(System().UserId()),
                          System().UserFolderPath(UserFolder::Data), "Trash", ".local/share"};
}

namespace {

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// ".Trash-<digits>"
bool IsUserTrashName(std::string_view name) {
  constexpr std::string_view kPrefix = ".Trash-";
  return name.substr(0, kPrefix.size()) == kPrefix && IsAllDigits(name.substr(kPrefix.size()));
}

}  // namespace

// The freedesktop.org trash: the shared ".Trash" (sticky) with a folder per user id, and a
// ".Trash-<uid>" per user; each trash holds the removed entries in "files", their records in
// "info", and what is being emptied in "expunged".
const TrashSweepRules& TrashRules() {
  static const TrashSweepRules rules = {
      nullptr, true, IsAllDigits, IsUserTrashName, {"files", "info", "expunged"},
  };
  return rules;
}

std::string LongPathForm(const std::string& path) {
  if (path.empty()) return std::string();
  std::string full = path;
  if (path[0] != kPathSeparator) {
    full = JoinPath(System().CurrentDirectory(), path);
    if (full.empty()) return path;  // no current directory to resolve against
  }
  const std::vector<std::string> components = FoldedComponents(full);

  // The longest part that exists, resolved; "/" always exists.
  size_t existing = components.size();
  std::optional<std::string> real = System().RealPath(RootedPath(components, existing));
  while (!real && existing > 0) real = System().RealPath(RootedPath(components, --existing));

  std::string result = real.value_or(std::string(1, kPathSeparator));
  for (size_t i = existing; i < components.size(); ++i) result = JoinPath(result, components[i]);
  if (path.back() == kPathSeparator && result.back() != kPathSeparator) result += kPathSeparator;
  return result;
}
