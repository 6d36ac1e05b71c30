/*
 * Checks that FillFormat hands its arguments to %s and %d strictly in order. With "a[" and "3",
 * "%s %s %s %d" gives "a[ 3  ", because the third and fourth directives get nothing.
 */
#include "i18n/fill_format.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  const char* name;
  const char* format;
  std::string expected;
};

TEST(FillFormat, DirectivesTakeArgumentsInOrder) {
  const Row rows[] = {
      {"plain", "'%s' is an invalid mask at (%d)", "'a[' is an invalid mask at (3)"},
      {"percent", "100%% of %s", "100% of a["},
      {"too many directives", "%s %s %s %d", "a[ 3  "},
      {"unknown directive copied", "%x %n %s", "%x %n a["},
      {"trailing percent", "%s%", "a[%"},
      {"no directives", "text", "text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected, FillFormat(row.format, {"a[", "3"}));
  }
}

}  // namespace
