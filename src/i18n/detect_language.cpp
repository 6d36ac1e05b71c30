#include "i18n/detect_language.h"

#include <cstdlib>

std::string DetectLanguage() {
  const char* lang = std::getenv("LANG");
  std::string code = (lang && *lang) ? lang : "C";
  return code.substr(0, code.find('.'));
}
