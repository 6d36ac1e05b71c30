/*
 * Tests the conversions between UTF-8, UTF-16 and Windows-1252, and the single code-point encoder.
 * The Windows-1252 table pins down lenient decoding: input that cannot form a character becomes
 * one 0xBF mark, continuation bits are not validated, and overlong forms are accepted.
 */
#include "config/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rows follow what the scanner hands over. The lead byte fixes how many bytes are consumed, so
// a 0xFF lead takes itself plus seven more bytes, and only the trailing z survives beside the
// mark.
TEST(TextEncoding, Utf8ToWindows1252AsTheScannerDeliversIt) {
  const struct {
    const char* row;
    std::string in;
    std::string out;
  } rows[] = {
      {"ASCII", "abc<&", "abc<&"},
      {"Latin-1 letters", "\xC3\xA9\xC3\xBF\xC2\xA0", "\xE9\xFF\xA0"},
      {"euro and quotes", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D", "\x80\x93\x94"},
      {"unassigned positions map to themselves", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
       "\x81\x8D\x8F\x90\x9D"},
      {"C1 control without a position", "\xC2\x80", "\xBF"},
      {"character outside the table", "\xE3\x81\x82", "\xBF"},
      {"four-byte sequence is one mark", "\xF0\x9F\x98\x80z", "\xBFz"},
      {"stray continuation byte", "\x80z", "\xBFz"},
      {"truncated two-byte lead at the end", "z\xC3", "z\xBF"},
      {"truncated three-byte lead", "\xE2\x82", "\xBF"},
      {"continuation bits are not checked", "\xC3\x29", "\xE9"},
      {"overlong form decodes", "\xC1\x81", "A"},
      {"0xFF runs eight bytes", "\xFF" "1234567z", "\xBFz"},
      {"long sequence cut at the end", "a\xFC\x80", "a\xBF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(row.out, Utf8ToWindows1252(row.in));
  }
}

TEST(TextEncoding, Windows1252ToUtf8) {
  EXPECT_EQ("a\xC3\xA9\xE2\x82\xAC\xC2\x81\xC5\xB8", Windows1252ToUtf8("a\xE9\x80\x81\x9F"));
}

// Malformed sequences, surrogate encodings and an embedded NUL must all come back byte for byte
// after going to UTF-16 and back.
TEST(TextEncoding, Utf16RoundTripKeepsEveryByte) {
  const std::string rows[] = {
      "plain", "caf\xC3\xA9", "\xE3\x81\x82\xE3\x81\x84", "\xF0\x9F\x98\x80",
      "bad \xFF\xFE bytes", "truncated \xE3\x81", "overlong \xC0\xAF", "surrogate \xED\xA0\x80",
      std::string("nul\0inside", 10),
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    EXPECT_EQ(row, Utf16ToUtf8(Utf8ToUtf16(row)));
  }
  EXPECT_EQ(u"\u00E9\U0001F600", Utf8ToUtf16("\xC3\xA9\xF0\x9F\x98\x80"));
  // A stray byte becomes a low surrogate, 0xDC00 plus the byte value 0xFF.
  EXPECT_EQ(u"\xDCFF", Utf8ToUtf16("\xFF"));
  // Unpaired surrogates in UTF-16 become question marks on the way back to UTF-8.
  EXPECT_EQ("?x?", Utf16ToUtf8(u"\xD800x\xDC00"));
}

TEST(TextEncoding, EncodeUtf8ReplacesWhatIsNoCharacter) {
  EXPECT_EQ("A", EncodeUtf8(0x41));
  EXPECT_EQ("\xC3\xA9", EncodeUtf8(0xE9));
  EXPECT_EQ("\xE3\x81\x82", EncodeUtf8(0x3042));
  EXPECT_EQ("\xF0\x9F\x98\x80", EncodeUtf8(0x1F600));
  // Zero, surrogate values and anything above 0x10FFFF each give the three-byte replacement
  // sequence instead of failing.
  for (uint32_t bad : {0u, 0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu})
    EXPECT_EQ("\xEF\xBF\xBD", EncodeUtf8(bad)) << bad;
}

}  // namespace
