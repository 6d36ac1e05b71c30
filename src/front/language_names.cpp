/*
 * Maps language codes to the language menu's items and to each language's own name, both by linear
 * scans of small fixed tables.
 */
#include "front/language_names.h"

const std::array<TQKLanguageItem, 6> kLanguageItems = {{{"miDutch", "nl"},
                                                         {"miEnglish", "en"},
                                                         {"miFrench", "fr"},
                                                         {"miGerman", "de"},
                                                         {"miJapanese", "ja"},
                                                         {"miTurkish", "tr"}}};

size_t CheckedLanguageItem(const std::string& code) {
  size_t english = 0;
  for (size_t i = 0; i < kLanguageItems.size(); ++i) {
    // The match is exact and case-sensitive: "DE" or "de_DE" finds nothing and falls back to
    // English.
    if (code == kLanguageItems[i].Code) return i;
    // English's index is noted during the same scan, so the fallback follows the table wherever
    // English sits in it.
    if (std::string(kLanguageItems[i].Code) == "en") english = i;
  }
  return english;
}

std::string LanguageName(const std::string& code) {
  static const struct {
    const char* code;
    const char* name;
  } kNames[] = {{"nl", "Nederlands"}, {"en", "English"},        {"fr", "Fran\u00e7ais"},
                {"de", "Deutsch"},    {"ja", "\u65e5\u672c\u8a9e"}, {"tr", "T\u00fcrk\u00e7e"}};
  for (const auto& entry : kNames)
    if (code == entry.code) return entry.name;
  return code;
}
