// The options of the desktop's own junk, in the order the options dialogs show them: the
// English caption (also the name of the group the option's sweep fills), the hint, the flag
// setting and whether this system has such a place. Shared by both window programs.
#pragma once

#include <cstdint>

struct TQKDesktopJunkOption {
  const char* caption;  // English catalog key
  const char* hint;     // English catalog key
  const char* setting;  // the full name of its flag setting (FlagSettingNamed)
  uint8_t group;        // the group of its records
};

extern const TQKDesktopJunkOption kDesktopJunkOptions[4];

// Whether the system has the places of `option` (no journal on Windows, and no cache folder
// that the applications rebuild): an option that does not apply is not shown.
bool Applies(const TQKDesktopJunkOption& option);
