// Character classes and small searches shared by the parts of the XML scanner. Every buffer
// the scanner walks ends in a NUL byte, so the searches stop there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace xml_scan {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A character that may begin an attribute name: ":", "_", an ASCII letter or a Latin-1
// letter (192..214, 216..246, 248..255).
inline bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (u >= 192 && u != 215 && u != 247);
}

inline const char* SkipSpaces(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// The first `c` at or after `p`, or the terminating NUL.
inline const char* FindChar(const char* p, char c) {
  while (*p != c && *p != '\0') ++p;
  return p;
}

// The first occurrence of `sequence` at or after `p`, or the terminating NUL.
inline const char* FindSequence(const char* p, const char* sequence) {
  const char* found = std::strstr(p, sequence);
  return found ? found : p + std::strlen(p);
}

inline bool StartsWith(const char* p, const char* prefix) {
  return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// The character of a predefined entity ("lt", "gt", "amp", "apos", "quot"), or 0.
inline char PredefinedEntity(const std::string& name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "apos") return '\'';
  if (name == "quot") return '"';
  return 0;
}

// Parses `digits` (nothing else) in base 16 or 10 into a 32-bit code.
inline bool ParseCharCode(const std::string& digits, bool hex, uint32_t& code) {
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > UINT32_MAX) return false;
  }
  code = static_cast<uint32_t>(value);
  return true;
}

}  // namespace xml_scan

namespace xml_scan {

// `text` trimmed of tabs, line feeds, carriage returns and spaces, with every run of them
// inside reduced to one space.
inline std::string CollapseSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char c : text) {
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

}  // namespace xml_scan
