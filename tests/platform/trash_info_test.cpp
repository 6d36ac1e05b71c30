/*
 * Checks the text helpers for the desktop trash: URL-style escaping of the trashed path, the info
 * file's text with its deletion time, and the numbered names tried when a name is already taken.
 */
#include "platform/linux/trash_info.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace {

// Each byte outside the unreserved set is written as %XX with upper-case hex, including bytes of a
// multi-byte sequence and a lone byte above 0x7F; relative paths pass through unchanged.
TEST(TrashInfo, PathIsEscapedAsInUrls) {
  struct Row {
    const char* path;
    const char* escaped;
  } rows[] = {
      {"/plain/name.txt", "/plain/name.txt"},
      {"/a b", "/a%20b"},
      {"/100%", "/100%25"},
      {"/new\nline\ttab", "/new%0Aline%09tab"},
      {"/\xc3\xbc", "/%C3%BC"},
      {"/bad\xff", "/bad%FF"},
      {"/-_.!~*'()", "/-_.!~*'()"},
      {"/a#b?c&d=e+f;g[h]", "/a%23b%3Fc%26d%3De%2Bf%3Bg%5Bh%5D"},
      {"relative/x", "relative/x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(row.escaped, EscapeTrashPath(row.path));
  }
}

TEST(TrashInfo, TextHasPathAndLocalDeletionDate) {
  // The deletion time is written in local time, so pinning TZ to UTC fixes the expected text;
  // tzset makes the change take effect now.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ("[Trash Info]\nPath=/home/u/a%20b.txt\nDeletionDate=2004-08-31T22:32:08\n",
            TrashInfoText("/home/u/a b.txt", 1093991528));
  // Unsetting TZ and calling tzset again lets later tests use the default zone.
  unsetenv("TZ");
  tzset();
}

// Attempt 1 keeps the name, and later attempts put the number before the last extension only; a
// leading dot does not start an extension, so ".bashrc" becomes ".bashrc.2".
TEST(TrashInfo, NamesForLaterAttempts) {
  struct Row {
    const char* name;
    int attempt;
    const char* result;
  } rows[] = {
      {"a.txt", 1, "a.txt"}, {"a.txt", 2, "a.2.txt"},   {"a.tar.gz", 3, "a.tar.3.gz"},
      {"noext", 2, "noext.2"}, {".bashrc", 2, ".bashrc.2"}, {".cfg.old", 2, ".cfg.2.old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " #" + std::to_string(row.attempt));
    EXPECT_EQ(row.result, TrashName(row.name, row.attempt));
  }
}

}  // namespace
