// Switching the program's language, the same in both window programs: the language of the
// texts, the settings, the main window, the display texts, the run's status and the rest of
// the windows, in that order. Window thread only.
#pragma once

#include <string>

#include "config/qk_config.h"

class TQKRunController;

// What a window program translates again when the language changes.
class TQKLanguageView {
 public:
  virtual ~TQKLanguageView() = default;

  // Makes `code` the language of the program's texts (OpenLanguage) and of the toolkit's own;
  // a catalog that is not valid is told to the user.
  virtual void UseLanguage(const std::string& code) = 0;
  // Translates the main window again.
  virtual void RetranslateMainWindow() = 0;
  // Shows again what is made of the display texts (the drive list) and translates the dialogs
  // again; they show the new language when next opened.
  virtual void RetranslateTheRest() = 0;
};

// Switches the program to `code`: view.UseLanguage, the settings' Language (saved with the
// settings), view.RetranslateMainWindow, the helper's display texts (BuildTexts), the run's
// status label, view.RetranslateTheRest. Texts set at run time before (the status value) keep
// their language until they are set again.
void SwitchProgramLanguage(const std::string& code, TQKConfig& config, TQKRunController& run,
                           TQKLanguageView& view);

// Makes `code` ("de", "fr_FR", "C", ...) the language of the program's texts and opens its
// catalog at once, so that a catalog that is not valid shows here and not while a window is
// being built; its texts then stay English. Returns why the catalog is not valid, empty when it
// is (or when there is none for `code`).
std::string OpenLanguage(const std::string& code);
