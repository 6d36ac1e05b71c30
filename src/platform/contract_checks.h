// Contract assertions: operations check their preconditions and postconditions at run time.
// A failed check throws EAssertionFailed whose text is the check's message, the source unit
// (file name without folder and extension) and the line, as "%s (%s, line %d)". The text lookup
// (i18n/gnugettext.cpp) looks the format up in the message catalog before it is filled in.
#pragma once

#include <stdexcept>
#include <string>

class EAssertionFailed : public std::runtime_error {
 public:
  explicit EAssertionFailed(const std::string& text) : std::runtime_error(text) {}
};

// The unit name of a source path: "src/config/xml_writer.cpp" gives "xml_writer".
std::string AssertionUnitName(const char* file);

// Makes the text of a failed check from its message, unit name and line.
using TAssertionText = std::string (*)(const std::string& message, const std::string& unit, int line);

// The English text: "message (unit, line 12)".
std::string PlainAssertionText(const std::string& message, const std::string& unit, int line);

// Makes every later failed check's text with `text` instead of PlainAssertionText. Called while
// the program's static objects are made, before any thread starts (the text lookup installs
// its translated text so).
void SetAssertionText(TAssertionText text);

// Throws EAssertionFailed for `message` raised at `file`:`line`.
[[noreturn]] void RaiseAssertion(const std::string& message, const char* file, int line);

// The plain check of most units: "Assertion failure".
#define QK_ASSERT(condition)                                               \
  do {                                                                     \
    if (!(condition)) RaiseAssertion("Assertion failure", __FILE__, __LINE__); \
  } while (0)

// A check with its own message, such as "require: tag_is_started.".
#define QK_CHECK(condition, message)                                 \
  do {                                                               \
    if (!(condition)) RaiseAssertion((message), __FILE__, __LINE__); \
  } while (0)
