#include "engine/Masks.h"
#include "engine/mask_set.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "platform/contract_checks.h"

namespace {

struct MatchRow {
  const char* mask;
  const char* name;
  bool matches;
};

const MatchRow kMatchRows[] = {
    // Anchored at both ends; "." is an ordinary character.
    {"*.tmp", "A.TMP", true},
    {"*.tmp", "x.tmp", true},
    {"*.tmp", ".tmp", true},
    {"*.tmp", "a.tmp.bak", false},
    {"*.tmp", "tmp", false},
    {"*.tmp", "a.tmp.tmp", true},
    {"*.tmp", "a.tmpx", false},
    {"tmp", "xtmp", false},
    {"tmp", "tmpx", false},
    {"a.b", "aXb", false},
    {"*.*", "README", false},
    {"*.*", "a.b", true},
    {"0???????.nch", "01234567.NCH", true},
    {"0???????.nch", "0123456.nch", false},
    {"0???????.nch", "012345678.nch", false},
    {"*.~*", "doc.~1", true},
    {"*.~*", "a.~", true},
    {"*~.*", "file~.txt", true},
    {"~*.*", "~x.y", true},
    {"~*.*", "x~.y", false},
    {"swapfile.*", "SWAPFILE.", true},
    {"swapfile.*", "swapfile.sys", true},
    {"file*.chk", "FILE0001.CHK", true},
    {"file*.chk", "file.chk", true},
    {"Deleted Items.dbx", "deleted items.DBX", true},
    {"*.$$$", "setup.$$$", true},
    {"*.??~", "a.do~", true},
    {"*.??~", "a.d~", false},
    {"*.?~?", "a.d~c", true},
    // "?" is exactly one character, and is dropped right after "*".
    {"a?", "a", false},
    {"?", "", false},
    {"???", "abc", true},
    {"???", "ab", false},
    {"*?.txt", ".txt", true},
    {"*?", "", true},
    {"*??x", "x", true},
    {"a*?", "a", true},
    {"?*", "", false},
    {"?*", "a", true},
    // Stars, empty masks and names.
    {"*", "", true},
    {"*", "anything at all", true},
    {"**", "", true},
    {"**", "x", true},
    {"", "", true},
    {"", "a", false},
    // A later occurrence is tried when the first one leads nowhere.
    {"*ab", "aab", true},
    {"*a*b", "abab", true},
    {"a*b*c", "aXbYc", true},
    {"a*b*c", "acb", false},
    {"*a*a*a", "aaa", true},
    {"*a*a*a", "aa", false},
    {"*x*y", "axbyy", true},
    {"*x*y", "xxyxz", false},
    // Sets.
    {"[a-c]*", "bob", true},
    {"[a-c]*", "Cat", true},
    {"[a-c]*", "dave", false},
    {"[!a-c]*", "dave", true},
    {"[!a-c]*", "bob", false},
    {"[!a]", "", false},
    {"x[!a]", "x", false},
    {"*[!a]", "ba", false},
    {"*[!a]", "ab", true},
    {"[!a]", "A", false},
    {"[z-a]", "Z", true},
    {"[z-a]", "a", false},
    {"[z-a]", "m", false},
    {"[a-]]", "a", true},
    {"[a-]]", "Z", true},
    {"[a-]]", "[", true},
    {"[a-]]", "\\", true},
    {"[a-]]", "]", true},
    {"[a-]]", "^", false},
    {"[a-]]", "@", false},
    {"[a-c-e]", "d", true},
    {"[a-c-e]", "-", false},
    {"[a--]", "a", true},
    {"[a--]", "-", false},
    {"[0-z]", "q", true},  // folded to "Q", within "0" to "Z"
    {"[0-z]", ":", true},
    {"[0-z]", "_", false},  // above "Z": the bound is upper-cased too
    {"[A-Z]", "q", true},
    {"[[]", "[", true},
    {"[a!]", "!", true},
    {"[!!]", "!", false},
    {"[!!]", "a", true},
    // Only ASCII letters are folded.
    {"abc", "ABC", true},
    {"i", "I", true},
    {"é.txt", "É.txt", false},
    {"É.txt", "é.txt", false},
    {"é.txt", "é.TXT", true},
    {"ä", "Ä", false},
    {"\xE9.txt", "\xC9.txt", false},  // Latin-1 bytes, not UTF-8
    // A multi-byte UTF-8 character is one character.
    {"?", "é", true},
    {"??", "é", false},
    {"caf?", "café", true},
    {"caf??", "café", false},
    {"?", "\xF0\x9F\x98\x80", true},
    {"??", "\xF0\x9F\x98\x80", false},
    {"?", "\xF4\x8F\xBF\xBF", true},  // U+10FFFF
    {"?", "\xE0\xA0\x80", true},      // U+0800
    {"?x", "éx", true},
    {"é", "é", true},
    {"*é", "café", true},
    {"*éa", "ééa", true},
    {"*é", "éé", true},
    {"*é", "é.", false},
    // A byte that begins no well-formed sequence is a character of its own.
    {"?", "\xC3", true},
    {"??", "\xC3(", true},
    {"?", "\xC3(", false},
    {"??", "\xE2\x82", true},          // cut short
    {"?", "\xE2\x82", false},
    {"??", "\xC0\x80", true},          // overlong
    {"???", "\xE0\x9F\x80", true},     // overlong
    {"???", "\xED\xA0\x80", true},     // surrogate
    {"????", "\xF4\x90\x80\x80", true},  // above U+10FFFF
    {"\xC3", "\xC3", true},
    {"\xC3*", "é", false},  // a lone byte is not the first byte of a character
    {"*\xA9", "é", false},  // nor its last
    {"*\xA9", "\xA9", true},
    // Sets hold single-byte characters only; "[!...]" takes a multi-byte character whole.
    {"[éa]", "a", true},
    {"[éa]", "é", false},
    {"[!a]", "é", true},
    {"[!a]x", "éx", true},
    {"*[!a]x", "aéx", true},
    {"[a-é]", "b", true},      // bound: the first byte, 0xC3
    {"[a-é]", "é", false},
    {"[a-é]", "\xC3", true},
    {"[a-é]", "\xC4", false},
};

TEST(Mask, MatchTable) {
  for (const MatchRow& row : kMatchRows) {
    SCOPED_TRACE(std::string("mask \"") + row.mask + "\" name \"" + row.name + "\"");
    EXPECT_EQ(row.matches, TMask(row.mask).IsMatch(row.name));
  }
}

TEST(Mask, NameIsAByteString) {
  EXPECT_TRUE(TMask("a?b").IsMatch(std::string("a\0b", 3)));
  EXPECT_FALSE(TMask("a").IsMatch(std::string("a\0", 2)));
  EXPECT_TRUE(TMask(std::string("a\0", 2)).IsMatch(std::string("a\0", 2)));
}

struct InvalidRow {
  const char* mask;
  int position;
};

const InvalidRow kInvalidRows[] = {
    {"[]", 2},     {"[!]", 3},   {"[-a]", 2},  {"[abc", 5},  {"x[a-", 5},
    {"[", 2},      {"[!", 3},    {"a[b", 4},   {"[a-", 4},   {"[!-a]", 3},
    {"[]a]", 2},   {"*[]", 3},   {"[é]", 4},   {"[!é]", 5},  {"[é-a]", 4},
    {"[a-]", 5},
};

std::string InvalidText(const std::string& mask, int position) {
  return "'" + mask + "' is an invalid mask at (" + std::to_string(position) + ")";
}

// The error text of compiling `mask`, or "" when it compiles.
std::string CompileError(const std::string& mask) {
  try {
    TMask compiled(mask);
  } catch (const EMaskException& e) {
    return e.what();
  }
  return "";
}

TEST(Mask, InvalidMasksNameTheirPosition) {
  for (const InvalidRow& row : kInvalidRows) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(InvalidText(row.mask, row.position), CompileError(row.mask));
  }
}

TEST(Mask, ErrorTextTakesTheMaskVerbatim) {
  EXPECT_EQ("'[%s%d%' is an invalid mask at (7)", CompileError("[%s%d%"));
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(Mask, ThirtyStarredElementsAtMost) {
  const std::string thirty = Repeat("*a", 30);  // bytes 1 to 60
  struct Row {
    std::string mask;
    int position;  // 0: compiles
  } rows[] = {
      {thirty, 0},
      {Repeat("*a", 29) + "*", 0},
      {Repeat("**a", 30), 0},
      {thirty + "?", 0},
      {thirty + "*", 62},       // the end mark
      {thirty + "*?", 63},      // the "?" is dropped: still the end mark
      {thirty + "*b", 62},
      {thirty + "*[b]", 64},    // the set's "]"
      {thirty + "*é", 63},      // the character's last byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(row.position ? InvalidText(row.mask, row.position) : "", CompileError(row.mask));
  }
}

TEST(Mask, ManyStarsAgainstALongNameStillAnswer) {
  const TMask endsWithB(Repeat("*a", 29) + "*b");
  EXPECT_FALSE(endsWithB.IsMatch(std::string(255, 'a')));
  EXPECT_TRUE(endsWithB.IsMatch(std::string(254, 'a') + "b"));
  EXPECT_FALSE(endsWithB.IsMatch(std::string(28, 'a') + "b"));
  const TMask holdsB(Repeat("*a", 28) + "*b*");
  EXPECT_FALSE(holdsB.IsMatch(std::string(255, 'a')));
  EXPECT_TRUE(holdsB.IsMatch(std::string(200, 'a') + "b" + std::string(54, 'a')));
}

// Exhaustive backtracking over single-byte characters, the slow and obvious way.
bool BacktrackingMatch(const std::string& mask, size_t m, const std::string& name, size_t n) {
  if (m == mask.size()) return n == name.size();
  if (mask[m] == '*') {
    for (size_t k = n; k <= name.size(); ++k)
      if (BacktrackingMatch(mask, m + 1, name, k)) return true;
    return false;
  }
  if (n == name.size()) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  const bool same = mask[m] == '?' || upper(mask[m]) == upper(name[n]);
  return same && BacktrackingMatch(mask, m + 1, name, n + 1);
}

// The mask without the "?" that directly follow a "*".
std::string DropQuestionMarksAfterStar(const std::string& mask) {
  std::string kept;
  bool starPending = false;
  for (char c : mask) {
    if (c == '?' && starPending) continue;
    starPending = c == '*';
    kept += c;
  }
  return kept;
}

TEST(Mask, AnswersAsFullBacktrackingDoes) {
  std::mt19937 random(20240611);
  const auto text = [&](const char* alphabet, size_t size) {
    std::string s(random() % 9, ' ');
    for (char& c : s) c = alphabet[random() % size];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string mask = text("ab*?", 4);
    const std::string name = text("abA", 3);
    SCOPED_TRACE("mask \"" + mask + "\" name \"" + name + "\"");
    ASSERT_EQ(BacktrackingMatch(DropQuestionMarksAfterStar(mask), 0, name, 0),
              TMask(mask).IsMatch(name));
  }
}

TEST(MaskArray, BuildStopsAtTheFirstInvalidMask) {
  TQKArrayMasks masks;
  EXPECT_THROW(BuildMasks(masks, {"*.tmp", "[", "*.bak"}), EMaskException);
  ASSERT_EQ(3u, masks.size());
  ASSERT_NE(nullptr, masks[0]);
  EXPECT_TRUE(masks[0]->IsMatch("a.tmp"));
  EXPECT_EQ(nullptr, masks[1]);
  EXPECT_EQ(nullptr, masks[2]);
  FreeMasks(masks);
  EXPECT_TRUE(masks.empty());
}

TEST(MaskArray, BuildWantsAnEmptyArray) {
  TQKArrayMasks masks;
  BuildMasks(masks, {"*.tmp"});
  EXPECT_THROW(BuildMasks(masks, {"*.bak"}), EAssertionFailed);
}

TEST(MaskArray, MatchesAnyTriesTheMasksInOrder) {
  TQKArrayMasks masks;
  EXPECT_FALSE(MatchesAny(masks, "a.tmp"));
  BuildMasks(masks, {"*.tmp", "*.bak"});
  EXPECT_TRUE(MatchesAny(masks, "a.BAK"));
  EXPECT_TRUE(MatchesAny(masks, "a.tmp"));
  EXPECT_FALSE(MatchesAny(masks, "a.txt"));
  // The first match decides: the entry after it is never looked at.
  masks[1].reset();
  EXPECT_TRUE(MatchesAny(masks, "a.tmp"));
  EXPECT_THROW(MatchesAny(masks, "a.bak"), EAssertionFailed);
}

// A set of masks tries a name only against the masks that may end where it ends: each row's
// mask alone, and all of them together, answer every row's name as the masks tried in order.
TEST(MaskSet, AnswersAsTheMasksInOrder) {
  TQKArrayMasks all;
  TStringList texts;
  for (const MatchRow& row : kMatchRows) {
    TQKArrayMasks one;
    BuildMasks(one, {row.mask});
    EXPECT_EQ(row.matches, TMaskSet(one).MatchesAny(row.name))
        << "mask \"" << row.mask << "\", name \"" << row.name << "\"";
    FreeMasks(one);
    texts.push_back(row.mask);
  }
  BuildMasks(all, texts);
  const TMaskSet set(all);
  for (const MatchRow& row : kMatchRows)
    EXPECT_EQ(MatchesAny(all, row.name), set.MatchesAny(row.name)) << "name \"" << row.name << "\"";
  EXPECT_FALSE(TMaskSet().MatchesAny("a.tmp"));
  FreeMasks(all);
}

// The set passes a name over when it lacks a byte a mask requires: every ASCII byte a mask can
// hold as itself, at every place of the two words of bits, letters in either case, and bytes
// beyond ASCII beside them.
TEST(MaskSet, TakesEveryAsciiByteOfANameAsTheMaskDoes) {
  for (int byte = 1; byte < 0x80; ++byte) {
    const char c = static_cast<char>(byte);
    if (c == '*' || c == '?' || c == '[') continue;
    const std::string mask = std::string("*") + c + "*";
    TQKArrayMasks masks;
    BuildMasks(masks, {mask});
    const TMaskSet set(masks);
    const char other = static_cast<char>(std::isalpha(byte) ? byte ^ 0x20 : byte);
    for (const std::string& name :
         {std::string("x") + c + "y", std::string("\xC3\xA9") + other, std::string("xy"),
          std::string("\xFF") + static_cast<char>(byte ^ 0x40) + "\x80"}) {
      EXPECT_EQ(masks[0]->IsMatch(name), set.MatchesAny(name))
          << "mask \"" << mask << "\", name \"" << name << "\"";
    }
    EXPECT_TRUE(set.MatchesAny(std::string("x") + other));
    FreeMasks(masks);
  }
}

}  // namespace
