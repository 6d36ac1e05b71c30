/*
 * Carries out a language change in a fixed order, and opens a catalog early so that its error can
 * be reported.
 */
#include "front/language_switch.h"

#include "front/qk_helper.h"
#include "front/run_controller.h"
#include "i18n/gnugettext.h"

void SwitchProgramLanguage(const std::string& code, TQKConfig& config, TQKRunController& run,
                           TQKLanguageView& view) {
  view.UseLanguage(code);
  config.Settings.Language = code;
  view.RetranslateMainWindow();
  Helper->BuildTexts();
  run.Retranslate();
  view.RetranslateTheRest();
}

std::string OpenLanguage(const std::string& code) {
  DefaultInstance().SetLanguage(code);
  // A catalog that cannot be opened throws EGGIOError on this first lookup; its message is
  // returned instead of being passed on.
  try {
    DefaultInstance().TranslateText("File");  // any text: the first lookup opens the catalog
  } catch (const EGGIOError& error) {
    return error.what();
  }
  return std::string();
}
