// The items of the options dialog's browser check list, in their order: the English caption,
// the setting each tick stands for, and whether the browser is installed. Shared by both
// window programs.
#pragma once

#include "config/qk_config.h"

struct TQKBrowserItem {
  const char* caption;  // English catalog key
  TQKFlag TQKBrowserFlags::*setting;
  bool TQKInstalledBrowsers::*installed;
};

extern const TQKBrowserItem kBrowserItems[5];
