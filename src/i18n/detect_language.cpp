/*
 * Takes the language code from LANG, or else builds one from the user's locale names. Any encoding
 * suffix is then cut off.
 */
#include "i18n/detect_language.h"

#include "platform/system_info.h"

namespace {

bool IsTwoLetters(const std::string& name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return name.size() == 2 && letter(name[0]) && letter(name[1]);
}

// "de_DE" from the user's locale; Norwegian "no" is written "nb" in the catalogs.
std::string CodeOfLocale(const UserLocaleNames& locale) {
  if (!IsTwoLetters(locale.language) || !IsTwoLetters(locale.country)) return "C";
  // ORing an ASCII letter with 0x20 lower-cases it, so "NO" and "No" also become "nb". The country
  // keeps its case.
  const bool norwegian = (locale.language[0] | 0x20) == 'n' && (locale.language[1] | 0x20) == 'o';
  return (norwegian ? std::string("nb") : locale.language) + "_" + locale.country;
}

}  // namespace

std::string DetectLanguage() {
  const SystemInfo& system = SystemInfo::Default();
  std::string code = system.Environment("LANG").value_or("");
  if (code.empty()) code = CodeOfLocale(system.UserLocale());
  // For "de_DE.UTF-8" find gives 5 and the result is "de_DE". Without a dot, npos keeps the whole
  // code.
  return code.substr(0, code.find('.'));
}
