#include "front/path_sort.h"

#include <algorithm>

namespace {

constexpr size_t kDigitBytes = 8;

// The eight bytes of `path` from `offset` as one number, the first byte highest; past the
// end of the path, zero bytes (which sort first, as the path's end does).
uint64_t DigitAt(std::string_view path, size_t offset) {
  uint64_t digit = 0;
  for (size_t i = offset; i < offset + kDigitBytes; ++i)
    digit = (digit << 8) | (i < path.size() ? static_cast<uint8_t>(path[i]) : 0);
  return digit;
}

// Sorts [first, last), whose paths agree on their first `depth` bytes.
void SortRun(std::vector<TQKPathEntry>& entries, size_t first, size_t last, size_t depth) {
  const auto byDigit = [](const TQKPathEntry& a, const TQKPathEntry& b) {
    return a.digit < b.digit;
  };
  while (last - first > 1) {
    for (size_t i = first; i < last; ++i) entries[i].digit = DigitAt(entries[i].path, depth);
    std::sort(entries.begin() + first, entries.begin() + last, byDigit);
    // A digit whose last byte is zero ends its paths there: paths with that digit are equal.
    const auto continues = [](uint64_t digit) { return (digit & 0xFF) != 0; };
    if (entries[first].digit == entries[last - 1].digit) {  // one shared digit: go deeper here
      if (!continues(entries[first].digit)) return;
      depth += kDigitBytes;
      continue;
    }
    size_t run = first;
    for (size_t i = first + 1; i <= last; ++i) {
      if (i < last && entries[i].digit == entries[run].digit) continue;
      if (i - run > 1 && continues(entries[run].digit))
        SortRun(entries, run, i, depth + kDigitBytes);
      run = i;
    }
    return;
  }
}

}  // namespace

void SortPathsAscending(std::vector<TQKPathEntry>& entries) {
  SortRun(entries, 0, entries.size(), 0);
}
