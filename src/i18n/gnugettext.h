// The translation layer: every text the user sees is written in English and looked up in
// the GNU gettext catalog of the current language (domain "default").
#pragma once

#include <string>

class TGnuGettextInstance {
 public:
  TGnuGettextInstance();

  // The translation of `text` in the current language, or `text` itself.
  std::string TranslateText(const std::string& text);

  // Makes `code` the current language; the next lookup opens its catalog.
  void SetLanguage(const std::string& code);

  // The current language code (at first the environment's, see DetectLanguage).
  std::string GetCurrentLanguage() const;

 private:
  std::string language_;
};

// The one translator of the process.
TGnuGettextInstance& DefaultInstance();

// Shorthand for DefaultInstance().TranslateText(text).
std::string TranslateText(const std::string& text);
