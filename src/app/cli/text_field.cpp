#include "app/cli/text_field.h"

#include <array>
#include <cstdio>

#include "platform/path_text.h"

namespace {

// The bytes that stand in a field as they are: a table, since every byte of every path is
// looked up.
constexpr std::array<bool, 256> kStaysAsItIs = [] {
  std::array<bool, 256> stays{};
  for (int byte = 0x20; byte < 0x100; ++byte)
    stays[byte] = byte != 0x7F && (byte != '\\' || kPathSeparator == '\\');
  return stays;
}();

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
    if (kStaysAsItIs[byte]) continue;
    out.append(text.data() + plain, i - plain);
    AppendEscape(out, byte);
    plain = i + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}
