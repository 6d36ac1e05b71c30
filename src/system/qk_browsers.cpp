// Browsers count as installed when the system registers them. A browser of the Chromium
// family counts also when one of its profile folders exists (a browser run from a folder of
// its own is registered nowhere).
#include "system/qk_browsers.h"

#include "platform/browser_folders.h"
#include "system/browser_profiles.h"

namespace {

bool HasProfileFolder(BrowserSetting setting) {
  for (const ChromiumInstall& install : ChromiumInstalls(setting))
    if (!ChromiumProfilesOf(install).empty()) return true;
  return false;
}

bool Detected(BrowserSetting setting) {
  return BrowserRegistered(setting) || HasProfileFolder(setting);
}

}  // namespace

bool TQKBrowsers::HasInternetExplorer() const { return Detected(BrowserSetting::InternetExplorer); }
bool TQKBrowsers::HasFirefox() const { return Detected(BrowserSetting::Firefox); }
bool TQKBrowsers::HasOpera() const { return Detected(BrowserSetting::Opera); }
bool TQKBrowsers::HasSafari() const { return Detected(BrowserSetting::Safari); }
bool TQKBrowsers::HasChrome() const { return Detected(BrowserSetting::Chrome); }
