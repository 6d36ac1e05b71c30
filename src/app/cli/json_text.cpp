/*
 * Turns arbitrary bytes into the text of a JSON string. AppendJsonText walks the bytes, leaving
 * runs that need no escape to be copied in one append, and writes an escape for each quote,
 * backslash, control byte or byte outside a valid UTF-8 sequence; JsonString wraps that text in
 * quotes.
 */
#include "app/cli/json_text.h"

#include <cstdint>
#include <cstdio>

#include "engine/utf8_char.h"

namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

// The escape of the ASCII byte `byte`, or nullptr when it stands as it is.
const char* ShortEscapeOf(uint8_t byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
  }
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  AppendJsonText(out, bytes);
  out += '"';
  return out;
}

void AppendJsonText(std::string& out, std::string_view bytes) {
  const auto* const begin = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = begin + bytes.size();
  // The bytes from `plain` up to `p` are flushed only when an escape is due, so text with nothing
  // to escape costs a single append at the end.
  const uint8_t* plain = begin;  // where the bytes that stand as they are begin
  const uint8_t* p = begin;
  while (p < end) {
    const uint8_t byte = *p;
    if (byte >= 0x80) {
      const size_t length = Utf8CharLength(p, end);
      if (length > 1) {  // valid UTF-8 stays
        p += length;
        continue;
      }
    } else if (byte >= 0x20 && byte != '"' && byte != '\\') {
      ++p;
      continue;
    }
    out.append(reinterpret_cast<const char*>(plain), p - plain);
    if (byte >= 0x80)
      AppendEscape(out, "\\udc%02x", byte);
    else if (const char* escape = ShortEscapeOf(byte))
      out += escape;
    else
      AppendEscape(out, "\\u%04x", byte);
    // Each escape stands for exactly one byte, so scanning goes on at the very next byte.
    plain = ++p;
  }
  out.append(reinterpret_cast<const char*>(plain), p - plain);
}
