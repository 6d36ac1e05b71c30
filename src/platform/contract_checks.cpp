/*
 * Turns a failed contract check into EAssertionFailed: the source path is cut to its unit name,
 * and the installed text maker (PlainAssertionText until SetAssertionText replaces it) formats
 * message, unit and line.
 */
#include "platform/contract_checks.h"

namespace {

TAssertionText assertionText = &PlainAssertionText;

}  // namespace

std::string AssertionUnitName(const char* file) {
  std::string name(file);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  // A dot in first place is kept, so ".hidden" stays whole rather than becoming empty.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string PlainAssertionText(const std::string& message, const std::string& unit, int line) {
  return message + " (" + unit + ", line " + std::to_string(line) + ")";
}

void SetAssertionText(TAssertionText text) { assertionText = text; }

void RaiseAssertion(const std::string& message, const char* file, int line) {
  throw EAssertionFailed(assertionText(message, AssertionUnitName(file), line));
}
