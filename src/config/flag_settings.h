// The on/off settings: one row per flag of the settings record, in the order the
// configuration file writes them. The configuration file, the factory defaults and the
// `config` command walk this table; the options dialogs bind their controls to its rows.
#pragma once

#include <string>
#include <vector>

#include "config/qk_config.h"

// The element of the configuration file that holds a flag as an attribute.
enum class TQKFlagSection : uint8_t { DeleteFiles, Browsers, BrowserOptions, AdditionalOptions };

struct TQKFlagSetting {
  TQKFlagSection section;
  const char* name;  // the attribute in the configuration file
  TQKFlag& (*flagIn)(TQKRecordConfig& record);
  const TQKFlag& (*flagOf)(const TQKRecordConfig& record);
  TQKFlag byDefault;
  // The browser whose detection gives the default instead of `byDefault`, or null.
  bool TQKInstalledBrowsers::*installed;

  // The section's path and the name: "Browsers.Options.Cookies".
  std::string FullName() const;
  // The factory value on a machine with `browsers`.
  TQKFlag FactoryValue(const TQKInstalledBrowsers& browsers) const;
};

// "DeleteFiles", "Browsers", "Browsers.Options" or "AdditionalOptions".
const char* SectionPath(TQKFlagSection section);

// Every flag setting, in the order of the configuration file.
const std::vector<TQKFlagSetting>& FlagSettings();

// The row of FlagSettings whose FullName is `fullName`; throws std::out_of_range when there
// is none.
const TQKFlagSetting& FlagSettingNamed(const std::string& fullName);
