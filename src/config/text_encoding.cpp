/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. Utf8ToUtf16 and Utf16ToUtf8 form a
 * lossless round trip: a byte that starts no well-formed sequence travels as U+DC00 plus the byte.
 * Both Windows-1252 directions share one table for positions 0x80..0x9F. Utf8ToWindows1252 checks
 * only lead bytes and uses ScannerSequenceLength to skip what it cannot decode.
 */
#include "config/text_encoding.h"

#include <algorithm>

namespace {

constexpr char16_t kByteEscapeBase = 0xDC00;
constexpr uint32_t kReplacement = 0xFFFD;
constexpr char kQuestionMark = '?';
constexpr unsigned char kInvertedQuestionMark = 191;

// Code points of the Windows-1252 positions 0x80..0x9F; the rest of the table is the
// identity.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A continuation byte has the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length and value of the well-formed UTF-8 sequence at the start of `in`, or 0 when the
// first byte does not begin one.
size_t DecodeWellFormed(std::string_view in, uint32_t& code) {
  // Requires a non-empty `in`; Utf8ToUtf16 checks this before calling.
  const auto lead = static_cast<unsigned char>(in[0]);
  size_t length;
  uint32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off at the end of the input is rejected, so each of its bytes is escaped alone.
  if (in.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(in[i]);
    if (!IsContinuation(next)) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // For example, C0 80 decodes to 0, which is below the minimum 0x80, and ED A0 80 decodes to the
  // surrogate 0xD800; both are rejected.
  if (code < minimum || code > 0x10FFFF || surrogate) return 0;
  return length;
}

void AppendUtf16(std::u16string& out, uint32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  // Example: U+1F600 minus 0x10000 is 0xF600, which gives the high unit 0xD83D and the low unit
  // 0xDE00.
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Performs no range check; callers pass at most 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The Windows-1252 position of `code`, or -1.
int Windows1252Position(uint32_t code) {
  // Positions below 0x80 and from 0xA0 to 0xFF map to themselves. Other code points are searched
  // in the table, so U+20AC gives 0x80.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int i = 0; i < 32; ++i)
    if (kWindows1252High[i] == code) return 0x80 + i;
  return -1;
}

// Length of the sequence that the scanner's translation skips for the lead byte `lead`.
size_t ScannerSequenceLength(unsigned char lead) {
  // Counts the leading one bits: 0xF0 gives 4, 0xF8 gives 5, and a continuation byte such as 0x80
  // gives 1.
  size_t ones = 0;
  while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
  return ones <= 1 ? 1 : ones;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    uint32_t code;
    size_t length = DecodeWellFormed(utf8, code);
    if (length == 0) {
      // Only bytes from 0x80 upward fail to decode, so escapes always fall in U+DC80..U+DCFF; 0xFF
      // becomes U+DCFF.
      out += static_cast<char16_t>(kByteEscapeBase + static_cast<unsigned char>(utf8[0]));
      length = 1;
    } else {
      AppendUtf16(out, code);
    }
    utf8.remove_prefix(length);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // A high surrogate is joined only with a low surrogate that directly follows it.
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      out += static_cast<char>(unit - kByteEscapeBase);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += kQuestionMark;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string EncodeUtf8(uint32_t code) {
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // 0 is replaced as well, so the result never holds a NUL byte.
  if (code == 0 || surrogate || code > 0x10FFFF) code = kReplacement;
  std::string out;
  AppendUtf8(out, code);
  return out;
}

std::string Windows1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char c : cp1252) {
    const auto byte = static_cast<unsigned char>(c);
    // For example, 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t available = utf8.size() - i;
    int position = -1;
    size_t length;
    if (lead < 0x80) {
      position = lead, length = 1;
    } else if ((lead & 0xE0) == 0xC0 && available >= 2) {
      // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is position 0xE9.
      position = Windows1252Position(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
      length = 2;
    } else if ((lead & 0xF0) == 0xE0 && available >= 3) {
      const uint32_t code =
          ((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      position = Windows1252Position(code);
      length = 3;
    } else {
      // Covers four-byte leads and leads with too few bytes left: F0 9F 98 80 is skipped as four
      // bytes and yields one "¿".
      length = std::min(ScannerSequenceLength(lead), available);
    }
    out += static_cast<char>(position < 0 ? kInvertedQuestionMark : position);
    // The two- and three-byte cases consume their following bytes even when those are not
    // continuation bytes.
    i += length;
  }
  return out;
}
