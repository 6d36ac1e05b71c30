// Conversions between the text encodings that the configuration file meets: the program's
// own UTF-8 strings, the UTF-16 code units of the XML writer, and the single-byte encodings
// ISO-8859-1 and Windows-1252. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 to UTF-16. Lossless for any bytes: a byte that does not belong to a well-formed
// UTF-8 sequence (overlong forms, surrogates and values above U+10FFFF are not well formed)
// becomes the lone low surrogate U+DC00 plus the byte, which Utf16ToUtf8 turns back into
// that byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8: the inverse of Utf8ToUtf16. A lone surrogate that does not stand for a
// byte (anything outside U+DC80..U+DCFF) becomes "?".
std::string Utf16ToUtf8(std::u16string_view utf16);

// The UTF-8 encoding of `code`; U+FFFD for 0, surrogates and values above U+10FFFF.
std::string EncodeUtf8(uint32_t code);

// Windows-1252 bytes to UTF-8. The five unassigned positions 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// stand for the code points of the same value.
std::string Windows1252ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252, as the XML scanner delivers text from a UTF-8 document: bytes
// below 128 are copied; a two-byte lead with one more byte available and a three-byte lead
// with two more bytes available are decoded from the low six bits of the following bytes
// (whatever their high bits); the code point is replaced by its Windows-1252 position, or by
// "¿" (191) when the table lacks it. Every other sequence gives one "¿"; its length follows
// from the highest zero bit of its first byte (a stray continuation byte is one byte long),
// cut at the end of the input.
std::string Utf8ToWindows1252(std::string_view utf8);
