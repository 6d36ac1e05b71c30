#include "i18n/gnugettext.h"

#include "i18n/detect_language.h"

TGnuGettextInstance::TGnuGettextInstance() : language_(DetectLanguage()) {}

std::string TGnuGettextInstance::TranslateText(const std::string& text) { return text; }

void TGnuGettextInstance::SetLanguage(const std::string& code) { language_ = code; }

std::string TGnuGettextInstance::GetCurrentLanguage() const { return language_; }

TGnuGettextInstance& DefaultInstance() {
  static TGnuGettextInstance instance;
  return instance;
}

std::string TranslateText(const std::string& text) { return DefaultInstance().TranslateText(text); }
