/*
 * Builds the message of a failed assertion from a translated format and the bare unit name of the
 * source file, and throws it as EAssertionFailed.
 */
#include "system/qk_assert.h"

#include <cstdio>
#include <vector>

#include "i18n/gnugettext.h"

std::string AssertionUnitName(const char* file) {
  std::string name(file);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  // "src/system/ini_text.cpp" becomes "ini_text"; a name that starts with its only dot, such as
  // ".hidden", keeps it.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void RaiseAssertion(const std::string& message, const char* file, int line) {
  const std::string format = TranslateText("%s (%s, line %d)");
  const std::string unit = AssertionUnitName(file);
  // The buffer holds the format, both texts and 32 bytes for the line number; snprintf cuts off
  // rather than writing past text.size().
  std::vector<char> text(format.size() + message.size() + unit.size() + 32);
  std::snprintf(text.data(), text.size(), format.c_str(), message.c_str(), unit.c_str(), line);
  throw EAssertionFailed(text.data());
}
