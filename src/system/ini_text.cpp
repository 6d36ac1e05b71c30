/*
 * Looks keys up in INI lines held in memory. Each line is stripped, a section header switches
 * whether the following keys count, and names match without regard to ASCII case.
 */
#include "system/ini_text.h"

namespace {

bool IsBlankOrControl(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  // Tab, CR, NUL and every other byte up to the space count, as does DEL; bytes above 0x7f, as in
  // UTF-8 text, never do.
  return code <= ' ' || code == 0x7f;
}

std::string Stripped(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters are folded; every other byte must be equal.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool FindIniValue(const std::vector<std::string>& lines, const std::string& section,
                  const std::string& key, std::string& value) {
  bool inSection = false;
  bool found = false;
  for (const std::string& raw : lines) {
    const std::string line = Stripped(raw);
    if (line.empty() || line[0] == ';') continue;
    // The header's stripped name is compared, so "[ Main ]" opens "main", and "[]" matches only an
    // empty `section`.
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      inSection = SameName(Stripped(line.substr(1, line.size() - 2)), section);
      if (inSection) found = false;  // a repeated header starts the section afresh
      continue;
    }
    if (!inSection) continue;
    const size_t equals = line.find('=');
    // With no "=", substr(0, npos) takes the whole line as the key.
    if (!SameName(Stripped(line.substr(0, equals)), key)) continue;
    value = equals == std::string::npos ? std::string() : Stripped(line.substr(equals + 1));
    found = true;
  }
  return found;
}
