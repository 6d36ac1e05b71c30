#include "app/cli/text_field.h"

#include <cstdio>

#include "platform/path_text.h"

namespace {

// Whether `byte` stands in a field as it is.
bool StaysAsItIs(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return false;
  return byte != '\\' || kPathSeparator == '\\';
}

void AppendEscape(std::string& out, unsigned char byte) {
  if (byte == '\t') {
    out += "\\t";
  } else if (byte == '\n') {
    out += "\\n";
  } else if (byte == '\\') {
    out += "\\\\";
  } else {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
  }
}

}  // namespace

std::string EscapeField(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscapedField(escaped, text);
  return escaped;
}

void AppendEscapedField(std::string& out, std::string_view text) {
  size_t plain = 0;  // where the bytes that stay as they are begin
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (StaysAsItIs(byte)) continue;
    out.append(text.data() + plain, i - plain);
    AppendEscape(out, byte);
    plain = i + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}
