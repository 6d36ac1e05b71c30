#include "front/language_names.h"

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
