// The browsers on Windows: their folders below the shell's application-data folders, their
// registrations below HKEY_LOCAL_MACHINE, and whether one runs on a profile (it holds the
// profile's lock file open without sharing).
#include <windows.h>
#include <shlobj.h>

#include "platform/browser_folders.h"
#include "platform/path_text.h"
#include "platform/windows/win_handle.h"
#include "platform/windows/win_registry.h"
#include "platform/windows/win_system_info.h"
#include "platform/windows/win_text.h"

namespace {

bool StartMenuBrowser(const char* name) {
  return MachineKeyPresent(std::string("SOFTWARE\\Clients\\StartMenuInternet\\") + name, true);
}

// Whether another process holds the file at `path` open without sharing it.
bool HeldWithoutSharing(const std::string& path) {
  UniqueHandle file(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return !file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::vector<BrowserFolderPair> FirefoxLayouts() {
  return {{JoinPath(ShellFolder(CSIDL_APPDATA), "Mozilla\\Firefox"),
           JoinPath(ShellFolder(CSIDL_LOCAL_APPDATA), "Mozilla\\Firefox")}};
}

BrowserFolderPair OperaClassicFolders() {
  return {JoinPath(ShellFolder(CSIDL_APPDATA), "Opera\\Opera"),
          JoinPath(ShellFolder(CSIDL_LOCAL_APPDATA), "Opera\\Opera")};
}

std::vector<ChromiumInstall> ChromiumInstalls(BrowserSetting setting) {
  const std::string roaming = ShellFolder(CSIDL_APPDATA);
  const std::string local = ShellFolder(CSIDL_LOCAL_APPDATA);
  switch (setting) {
    case BrowserSetting::Chrome: {
      // Each profile keeps its cache folders inside itself.
      const std::string userData = JoinPath(JoinPath(local, "Google\\Chrome"), "User Data");
      return {{"Google Chrome", "chrome", userData, "", false}};
    }
    case BrowserSetting::Opera:
      return {{"Opera", "opera", JoinPath(roaming, "Opera\\Opera"),
               JoinPath(local, "Opera\\Opera"), true}};
    default: return {};
  }
}

// The registry keys the browsers' installers write; Internet Explorer is always there.
bool BrowserRegistered(BrowserSetting setting) {
  switch (setting) {
    case BrowserSetting::InternetExplorer: return true;
    case BrowserSetting::Firefox: return StartMenuBrowser("FIREFOX.EXE");
    case BrowserSetting::Opera:
      return StartMenuBrowser("Opera.exe") ||
             MachineKeyPresent("Software\\Microsoft\\MediaPlayer\\ShimInclusionList\\OPERA.EXE",
                               false);
    case BrowserSetting::Safari: return StartMenuBrowser("Safari.exe");
    case BrowserSetting::Chrome: return StartMenuBrowser("Google Chrome");
  }
  return false;
}

// The profiles are found by their folders ("Default", "Profile <n>"); the Windows build reads
// no JSON.
std::vector<std::string> ListedChromiumProfiles(const std::string&) { return {}; }

bool ChromiumProfileInUse(const std::string& userData) {
  return HeldWithoutSharing(JoinPath(userData, "lockfile"));
}

bool FirefoxProfileInUse(const std::string& profile) {
  return HeldWithoutSharing(JoinPath(profile, "parent.lock"));
}
