// Browsers count as installed when the system has a registration for them: on Linux a
// desktop entry naming a command, on Windows the browser's key below HKEY_LOCAL_MACHINE with a
// non-empty default value (each system has only its own kind, so asking for both is safe).
// Internet Explorer is always reported present.
#include "system/qk_browsers.h"

#include "platform/registry.h"
#include "platform/system_info.h"

namespace {

bool Registered(const char* entry) {
  return SystemInfo::Default().HasApplicationEntry(entry, true);
}

bool StartMenuBrowser(const std::string& name) {
  return MachineKeyPresent("SOFTWARE\\Clients\\StartMenuInternet\\" + name, true);
}

}  // namespace

bool TQKBrowsers::HasInternetExplorer() const { return true; }

bool TQKBrowsers::HasFirefox() const {
  return Registered("firefox.desktop") || Registered("firefox-esr.desktop") ||
         Registered("firefox_firefox.desktop") || Registered("org.mozilla.firefox.desktop") ||
         StartMenuBrowser("FIREFOX.EXE");
}

// Opera's own registration, or else any registration of an Opera edition at all (on Windows
// the media player's list of Opera's executable).
bool TQKBrowsers::HasOpera() const {
  return Registered("opera.desktop") ||
         SystemInfo::Default().HasApplicationEntry("opera*.desktop", false) ||
         StartMenuBrowser("Opera.exe") ||
         MachineKeyPresent("Software\\Microsoft\\MediaPlayer\\ShimInclusionList\\OPERA.EXE", false);
}

bool TQKBrowsers::HasSafari() const { return StartMenuBrowser("Safari.exe"); }

bool TQKBrowsers::HasChrome() const {
  return Registered("google-chrome.desktop") || StartMenuBrowser("Google Chrome");
}
