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

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = p + bytes.size();
  while (p < end) {
    const uint8_t byte = *p;
    if (byte >= 0x80) {
      const size_t length = Utf8CharLength(p, end);
      if (length == 1)
        AppendEscape(out, "\\udc%02x", byte);
      else
        out.append(reinterpret_cast<const char*>(p), length);
      p += length;
      continue;
    }
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20)
          AppendEscape(out, "\\u%04x", byte);
        else
          out += static_cast<char>(byte);
    }
    ++p;
  }
  out += '"';
  return out;
}
