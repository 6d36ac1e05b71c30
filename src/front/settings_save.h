// Saving the settings from a window program (when the options dialog is left with OK and when
// the program ends): the configuration file's safe save, and the sentence that tells the user
// when it failed, so that both programs say the same.
#pragma once

#include <string>

#include "config/qk_config.h"

// Writes the settings of `config` to its file. Returns "" when they were saved, else the
// translated sentence that says they were not and why ("The settings could not be saved:
// /home/u/.config/sweepline/system.dat: No space left on device"); the old file then stays
// as it was.
std::string SaveSettingsOrSayWhy(const TQKConfig& config);
