// The items of the options dialog's browser check list, in their order: the English caption
// and the flag setting each tick stands for. Shared by both window programs.
#pragma once

#include "config/qk_config.h"

struct TQKBrowserItem {
  const char* caption;  // English catalog key
  const char* setting;  // the full name of its flag setting (FlagSettingNamed)
};

extern const TQKBrowserItem kBrowserItems[5];

// Whether detection found the browser of `item`.
bool IsInstalled(const TQKBrowserItem& item, const TQKInstalledBrowsers& browsers);
