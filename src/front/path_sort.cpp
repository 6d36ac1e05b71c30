#include "front/path_sort.h"

#include <algorithm>

namespace {

constexpr size_t kDigitBytes = 8;

// Byte `i` of the path of `entry`; zero past its end (which sorts first, as the end does).
uint8_t ByteAt(const TQKPathEntry& entry, size_t i) {
  if (i < entry.folder.size()) return static_cast<uint8_t>(entry.folder[i]);
  i -= entry.folder.size();
  return i < entry.name.size() ? static_cast<uint8_t>(entry.name[i]) : 0;
}

// The eight bytes of the path of `entry` from `offset` as one number, the first highest.
uint64_t DigitAt(const TQKPathEntry& entry, size_t offset) {
  uint64_t digit = 0;
  for (size_t i = offset; i < offset + kDigitBytes; ++i) digit = (digit << 8) | ByteAt(entry, i);
  return digit;
}

// Sorts [first, last), whose paths agree on their first `depth` bytes.
void SortRun(std::vector<TQKPathEntry>& entries, size_t first, size_t last, size_t depth) {
  const auto byDigit = [](const TQKPathEntry& a, const TQKPathEntry& b) {
    return a.digit < b.digit;
  };
  while (last - first > 1) {
    for (size_t i = first; i < last; ++i) entries[i].digit = DigitAt(entries[i], depth);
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
