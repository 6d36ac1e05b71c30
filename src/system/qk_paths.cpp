// The locations of TQKPaths. The drive tests are in qk_paths_drives.cpp.
#include "system/qk_paths.h"

#include "platform/path_text.h"
#include "platform/system_info.h"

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

// A base folder as a result: its long form without a trailing separator.
std::string Folder(const std::string& path) {
  return WithoutTrailingSeparator(TQKPaths::LongPathName(path));
}

struct FolderPair {
  std::string roaming;
  std::string local;
};

FolderPair FirefoxFolders() {
  const std::string home = TQKPaths::HomeDir();
  const std::string snap = JoinPath(home, "snap/firefox/common");
  const std::string flatpak = JoinPath(home, ".var/app/org.mozilla.firefox");
  const FolderPair layouts[] = {
      {JoinPath(home, ".mozilla/firefox"), JoinPath(home, ".cache/mozilla/firefox")},
      {JoinPath(TQKPaths::AppDataDir(), "mozilla/firefox"),
       JoinPath(TQKPaths::LocalAppDataDir(), "mozilla/firefox")},
      {JoinPath(snap, ".mozilla/firefox"), JoinPath(snap, ".cache/mozilla/firefox")},
      {JoinPath(flatpak, ".mozilla/firefox"), JoinPath(flatpak, "cache/mozilla/firefox")},
  };
  for (const FolderPair& layout : layouts)
    if (System().KindOf(JoinPath(layout.roaming, "profiles.ini"), true) == PathKind::File)
      return layout;
  return layouts[0];
}

bool IsUsableTempDir(const std::string& dir) {
  if (dir.empty() || dir == "/" || dir[0] != kPathSeparator) return false;
  if (System().KindOf(dir, true) != PathKind::Directory || TQKPaths::IsListedDrive(dir))
    return false;
  const std::string home = TQKPaths::HomeDir();
  return home.empty() || !PathIsAtOrBelow(home, dir);
}

}  // namespace

std::string TQKPaths::LongPathName(const std::string& path) {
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

std::string TQKPaths::HomeDir() { return Folder(System().HomeDirectory()); }
std::string TQKPaths::AppDataDir() { return Folder(System().UserFolderPath(UserFolder::Config)); }
std::string TQKPaths::LocalAppDataDir() {
  return Folder(System().UserFolderPath(UserFolder::Cache));
}
std::string TQKPaths::RecentDir() { return Folder(System().UserFolderPath(UserFolder::Data)); }
std::string TQKPaths::HomeTrashDir() { return JoinPath(RecentDir(), "Trash"); }

std::string TQKPaths::IECookiesDir() { return std::string(); }
std::string TQKPaths::IECacheDir() { return std::string(); }
std::string TQKPaths::IEHistoryDir() { return std::string(); }
std::string TQKPaths::SafariRoamingDir() { return std::string(); }
std::string TQKPaths::SafariLocalDir() { return std::string(); }

std::string TQKPaths::FirefoxRoamingDir() { return FirefoxFolders().roaming; }
std::string TQKPaths::FirefoxLocalDir() { return FirefoxFolders().local; }
std::string TQKPaths::OperaRoamingDir() { return JoinPath(HomeDir(), ".opera"); }
std::string TQKPaths::OperaLocalDir() { return JoinPath(HomeDir(), ".opera"); }

std::string TQKPaths::WindowsDir() { return Folder("/var"); }
std::string TQKPaths::WindowsTempDir() { return JoinPath(WindowsDir(), "tmp"); }
std::string TQKPaths::UpdateDownloadDir() { return JoinPath(WindowsDir(), "cache/apt/archives"); }
std::string TQKPaths::SystemLogDir() { return JoinPath(WindowsDir(), "log"); }

std::string TQKPaths::TempDir() {
  const std::string fromEnvironment = System().Environment("TMPDIR").value_or("");
  if (!fromEnvironment.empty()) {
    const std::string dir = Folder(fromEnvironment);
    if (IsUsableTempDir(dir)) return dir + kPathSeparator;
  }
  return LongPathName("/tmp/");
}

unsigned TQKPaths::UidMin() { return System().UidMin(); }
bool TQKPaths::IsSystemAccount(unsigned uid) { return uid < UidMin(); }

std::string TQKPaths::RecycledDir(const std::string&) { return std::string(); }
std::string TQKPaths::RecyclerDir(const std::string& root) { return JoinPath(root, ".Trash"); }
std::string TQKPaths::RecycleBinDir(const std::string& root) {
  return JoinPath(root, ".Trash-" + std::to_string(System().UserId()));
}
