/*
 * Recognises the parts of a split archive by the name's ending alone: a dot and three digits, with
 * the part before them ending in a known archive extension, letter case ignored. IsArchivePart
 * runs IsNumberedPart before PartWhole, so PartWhole only ever strips four characters from a name
 * longer than four.
 */
#include "engine/split_archive_parts.h"

namespace {

constexpr size_t kNumberLength = 4;  // ".NNN"

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  const std::string_view end = text.substr(text.size() - tail.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (LowerAscii(end[i]) != tail[i]) return false;
  return true;
}

}  // namespace

bool IsNumberedPart(std::string_view name) {
  const size_t n = name.size();
  // The size test keeps at least one character before the dot, so ".001" alone is not a part while
  // "a.001" is.
  return n > kNumberLength && name[n - 4] == '.' && IsDigit(name[n - 3]) &&
         IsDigit(name[n - 2]) && IsDigit(name[n - 1]);
}

std::string_view PartWhole(std::string_view name) {
  return name.substr(0, name.size() - kNumberLength);
}

bool IsArchivePart(std::string_view name) {
  if (!IsNumberedPart(name)) return false;
  const std::string_view whole = PartWhole(name);
  for (std::string_view extension :
       {".7z", ".zip", ".rar", ".tar", ".gz", ".xz", ".zst", ".bz2", ".iso", ".img"})
    if (EndsWithIgnoringCase(whole, extension)) return true;
  return false;
}
