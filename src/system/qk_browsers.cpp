// Browsers count as installed when the desktop has an application registration for them
// (a desktop entry naming a command). Internet Explorer is always reported present.
#include "system/qk_browsers.h"

#include "platform/system_info.h"

namespace {

bool Registered(const char* entry) {
  return SystemInfo::Default().HasApplicationEntry(entry, true);
}

}  // namespace

bool TQKBrowsers::HasInternetExplorer() const { return true; }

bool TQKBrowsers::HasFirefox() const {
  return Registered("firefox.desktop") || Registered("firefox-esr.desktop") ||
         Registered("firefox_firefox.desktop") || Registered("org.mozilla.firefox.desktop");
}

// Opera's own registration, or else any registration of an Opera edition at all.
bool TQKBrowsers::HasOpera() const {
  return Registered("opera.desktop") ||
         SystemInfo::Default().HasApplicationEntry("opera*.desktop", false);
}

bool TQKBrowsers::HasSafari() const { return false; }

bool TQKBrowsers::HasChrome() const { return Registered("google-chrome.desktop"); }
