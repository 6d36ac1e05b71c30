#include "front/option_browsers.h"

#include "i18n/gnugettext.h"

const TQKBrowserItem kBrowserItems[5] = {
    {GG_TEXT_NOOP("Chrome / Chromium"), &TQKBrowserFlags::Chrome, &TQKInstalledBrowsers::Chrome},
    {GG_TEXT_NOOP("Internet Explorer"), &TQKBrowserFlags::InternetExplorer,
     &TQKInstalledBrowsers::InternetExplorer},
    {GG_TEXT_NOOP("Mozilla Firefox"), &TQKBrowserFlags::Firefox, &TQKInstalledBrowsers::Firefox},
    {GG_TEXT_NOOP("Opera"), &TQKBrowserFlags::Opera, &TQKInstalledBrowsers::Opera},
    {GG_TEXT_NOOP("Safari"), &TQKBrowserFlags::Safari, &TQKInstalledBrowsers::Safari},
};
