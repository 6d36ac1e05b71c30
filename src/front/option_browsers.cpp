/*
 * Ties each browser tick in the options dialog to its flag setting, and asks the detection result
 * whether that browser is present.
 */
#include "front/option_browsers.h"

#include "config/flag_settings.h"
#include "i18n/gnugettext.h"

const TQKBrowserItem kBrowserItems[5] = {
    {GG_TEXT_NOOP("Chrome / Chromium"), "Browsers.Chrome"},
    {GG_TEXT_NOOP("Internet Explorer"), "Browsers.InternetExplorer"},
    {GG_TEXT_NOOP("Mozilla Firefox"), "Browsers.Firefox"},
    {GG_TEXT_NOOP("Opera"), "Browsers.Opera"},
    {GG_TEXT_NOOP("Safari"), "Browsers.Safari"},
};

bool IsInstalled(const TQKBrowserItem& item, const TQKInstalledBrowsers& browsers) {
  // Reads, from `browsers`, the member that the named setting's `installed` pointer to member
  // points at.
  return browsers.*FlagSettingNamed(item.setting).installed;
}
