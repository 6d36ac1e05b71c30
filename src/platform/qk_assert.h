// Contract assertions: operations check their preconditions and postconditions at run time.
// A failed check throws EAssertionFailed whose text is the check's message, the source unit
// (file name without folder and extension) and the line, as "%s (%s, line %d)"; the format is
// looked up in the message catalog before it is filled in.
#pragma once

#include <stdexcept>
#include <string>

class EAssertionFailed : public std::runtime_error {
 public:
  explicit EAssertionFailed(const std::string& text) : std::runtime_error(text) {}
};

// The unit name of a source path: "src/config/xml_writer.cpp" gives "xml_writer".
std::string AssertionUnitName(const char* file);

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
