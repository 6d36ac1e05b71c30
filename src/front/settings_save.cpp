/*
 * Saves through SaveConfigFile and turns a failure into one translated sentence, which names the
 * file instead when the save gives no reason.
 */
#include "front/settings_save.h"

#include "config/qk_config_file.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

std::string SaveSettingsOrSayWhy(const TQKConfig& config) {
  std::string problem;
  if (SaveConfigFile(config.Settings, config.FileName, &problem)) return std::string();
  return FillFormat(TranslateText("The settings could not be saved: %s"),
                    {problem.empty() ? config.FileName : problem});
}
