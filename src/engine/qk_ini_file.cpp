/*
 * Parses an INI file once, in the constructor, into a list of sections, each holding its key/value
 * pairs in file order. The read methods only search that list. Blank lines and lines starting with
 * ';' or '#' are dropped, and pairs before the first section header are ignored. Repeated sections
 * and keys are all kept, so every lookup takes the first match.
 */
#include "engine/qk_ini_file.h"

#include <climits>
#include <fstream>

namespace {

// 1 MiB. A longer file yields no sections at all.
constexpr std::streamoff kMaxFileSize = 1 << 20;

std::string_view Trim(std::string_view text) {
  // CR counts as blank, so lines from CRLF files lose their line end here.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view value) {
  // Only a matching pair is removed: 'a' gives a, while a value with mismatched quotes, or a lone
  // quote, stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only; every other byte must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

TQKIniFile::TQKIniFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // Any failure here leaves sections_ empty, so every read returns its fallback.
  if (!in || !in.seekg(0, std::ios::end) || in.tellg() > kMaxFileSize) return;
  in.seekg(0);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    if (text.front() == '[') {
      const size_t close = text.find(']');
      // "[name] rest" keeps name. A header with no ']' is skipped, so the pairs after it go to the
      // previous section.
      if (close != std::string_view::npos)
        sections_.push_back(Section{std::string(Trim(text.substr(1, close - 1))), {}});
      continue;
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || sections_.empty()) continue;
    sections_.back().values.emplace_back(std::string(Trim(text.substr(0, equals))),
                                         std::string(Unquote(Trim(text.substr(equals + 1)))));
  }
}

std::string TQKIniFile::ReadString(std::string_view section, std::string_view key,
                                   const std::string& fallback) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const auto& [name, value] : s.values)
      if (SameName(name, key)) return value;
    return fallback;  // only the first section of a name is looked at
  }
  return fallback;
}

long TQKIniFile::ReadInteger(std::string_view section, std::string_view key,
                             long fallback) const {
  const std::string text = ReadString(section, key, std::string());
  // at skips one leading sign. An empty text or a bare "+" leaves at at the end and returns
  // fallback.
  size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  if (at >= text.size()) return fallback;
  long value = 0;
  for (; at < text.size(); ++at) {
    // Checking before the multiply keeps value*10+9 within LONG_MAX. A few values just below
    // LONG_MAX also return fallback.
    if (text[at] < '0' || text[at] > '9' || value > (LONG_MAX - 9) / 10) return fallback;
    value = value * 10 + (text[at] - '0');
  }
  return text[0] == '-' ? -value : value;
}
