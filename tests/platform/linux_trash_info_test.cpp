/*
 * Checks the text of a trash record and the names a trashed entry takes. The path is escaped as in
 * URLs, and the record lists it with a local deletion date. A later attempt gets a numbered name,
 * and a name too long for the limit is cut to fit.
 */
#include "platform/linux/linux_trash_info.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace {

TEST(TrashInfo, PathIsEscapedAsInUrls) {
  // Letters, digits, / and -_.!~*'() pass through unchanged. Every other byte, each byte of a
  // multibyte character and invalid bytes included, becomes % and two upper-case hex digits. A
  // relative path is escaped the same way.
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
  // With TZ set to UTC and tzset called, local time equals UTC, so the expected date does not
  // depend on the machine's zone. Both are undone at the end for later tests.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ("[Trash Info]\nX-Sweepline-Trashed=true\nPath=/home/u/a%20b.txt\n"
            "DeletionDate=2004-08-31T22:32:08\n",
            TrashInfoText("/home/u/a b.txt", 1093991528));
  unsetenv("TZ");
  tzset();
}

TEST(TrashInfo, NamesForLaterAttemptsAndNamesTooLong) {
  const std::string longStem(300, 'n');
  // Ten x's followed by ten 2-byte characters, 30 bytes in all. With a limit of 19, the ten x's
  // and .txt leave 5 bytes, room for two whole characters but not half of a third, so the result
  // is 18 bytes.
  const std::string umlauts = std::string(10, 'x') + [] {
    std::string u;
    for (int i = 0; i < 10; ++i) u += "\xc3\xbc";  // "ü" ten times
    return u;
  }();
  // Attempt 1 keeps the name. A later attempt puts .N before the last extension, or at the end
  // when there is none, and a leading dot starts no extension. With 300 n's plus .txt in 245
  // bytes, the stem keeps 241 so that 241 + 4 = 245; with .12 it keeps 238.
  struct Row {
    std::string name;
    int attempt;
    size_t maxLength;
    std::string result;
  } rows[] = {
      {"a.txt", 1, 245, "a.txt"},
      {"a.txt", 2, 245, "a.2.txt"},
      {"a.tar.gz", 3, 245, "a.tar.3.gz"},
      {"noext", 2, 245, "noext.2"},
      {".bashrc", 2, 245, ".bashrc.2"},
      {".cfg.old", 2, 245, ".cfg.2.old"},
      // Too long: the stem loses its end; the number and the extension stay.
      {longStem + ".txt", 1, 245, std::string(241, 'n') + ".txt"},
      {longStem + ".txt", 12, 245, std::string(238, 'n') + ".12.txt"},
      {longStem, 2, 245, std::string(243, 'n') + ".2"},
      {"abcdefgh.txt", 1, 10, "abcdef.txt"},
      {"abcdefgh.txt", 1, 8, "abcd.txt"},
      // An "extension" longer than half the limit is cut like the stem.
      {"a." + longStem, 1, 20, "a." + std::string(18, 'n')},
      // A character is kept whole or not at all.
      {umlauts + ".txt", 1, 19, std::string(10, 'x') + "\xc3\xbc\xc3\xbc.txt"},
      {umlauts + ".txt", 1, 20, std::string(10, 'x') + "\xc3\xbc\xc3\xbc\xc3\xbc.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + " #" + std::to_string(row.attempt) + " in " +
                 std::to_string(row.maxLength));
    const std::string name = TrashName(row.name, row.attempt, row.maxLength);
    EXPECT_EQ(row.result, name);
    EXPECT_LE(name.size(), row.maxLength);
  }
}

}  // namespace
