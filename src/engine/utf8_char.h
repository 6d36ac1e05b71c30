// Characters of a UTF-8 byte string, as the masks count them.
#pragma once

#include <cstddef>
#include <cstdint>

// The length in bytes of the character that begins at `p`, where `p` < `end`: 2 to 4 for a
// well-formed multi-byte UTF-8 sequence (no overlong forms, no surrogates, nothing above
// U+10FFFF, complete before `end`), and 1 for an ASCII byte and for every byte that does not
// begin a well-formed sequence. Any thread may call it.
inline size_t Utf8CharLength(const uint8_t* p, const uint8_t* end) {
  const uint8_t lead = p[0];
  if (lead < 0xC2 || lead > 0xF4) return 1;
  const auto available = static_cast<size_t>(end - p);
  const auto continues = [](uint8_t byte) { return (byte & 0xC0) == 0x80; };
  if (lead < 0xE0) return available >= 2 && continues(p[1]) ? 2 : 1;
  // The second byte of a three- or four-byte sequence has a narrower range for some leads.
  const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  const bool secondFits = available >= 2 && p[1] >= low && p[1] <= high;
  if (lead < 0xF0) return available >= 3 && secondFits && continues(p[2]) ? 3 : 1;
  return available >= 4 && secondFits && continues(p[2]) && continues(p[3]) ? 4 : 1;
}
