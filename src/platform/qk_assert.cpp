/*
 * Turns a failed check into an EAssertionFailed exception. Its text is the translated format,
 * filled with the message, the unit name of the source file and the line.
 */
#include "platform/qk_assert.h"

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

std::string AssertionUnitName(const char* file) {
  std::string name(file);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name whose only dot leads it whole: ".hidden" stays ".hidden".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void RaiseAssertion(const std::string& message, const char* file, int line) {
  throw EAssertionFailed(FillFormat(TranslateText("%s (%s, line %d)"),
                                   {message, AssertionUnitName(file), std::to_string(line)}));
}
