#include "ui/qk_path_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kDigitBytes = 8;

// What the sort moves: the digit at the current depth and the entry it belongs to.
struct TKeyed {
  uint64_t digit;
  uint32_t entry;
};

// Eight bytes from `bytes` as one number, the first highest.
uint64_t Load(const char* bytes) {
  uint64_t digit;
  std::memcpy(&digit, bytes, sizeof digit);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  digit = __builtin_bswap64(digit);
#endif
  return digit;
}

// Byte `i` of the path of `entry`; zero past its end (which sorts first, as the end does).
uint8_t ByteAt(const TQKPathEntry& entry, size_t i) {
  if (i < entry.folder.size()) return static_cast<uint8_t>(entry.folder[i]);
  i -= entry.folder.size();
  return i < entry.name.size() ? static_cast<uint8_t>(entry.name[i]) : 0;
}

// The eight bytes of the path of `entry` from `offset` as one number, the first highest.
uint64_t DigitAt(const TQKPathEntry& entry, size_t offset) {
  const size_t folderSize = entry.folder.size();
  if (offset + kDigitBytes <= folderSize) return Load(entry.folder.data() + offset);
  if (offset >= folderSize && offset - folderSize + kDigitBytes <= entry.name.size())
    return Load(entry.name.data() + (offset - folderSize));
  uint64_t digit = 0;
  for (size_t i = offset; i < offset + kDigitBytes; ++i) digit = (digit << 8) | ByteAt(entry, i);
  return digit;
}

// Where the paths of keys[first, last) may first differ, given that they agree on their first
// `depth` bytes: past the folder text when they all share one.
size_t SharedDepth(const std::vector<TQKPathEntry>& entries, const std::vector<TKeyed>& keys,
                   size_t first, size_t last, size_t depth) {
  const std::string_view folder = entries[keys[first].entry].folder;
  if (depth >= folder.size()) return depth;
  for (size_t i = first + 1; i < last; ++i) {
    const std::string_view other = entries[keys[i].entry].folder;
    if (other.data() != folder.data() || other.size() != folder.size()) return depth;
  }
  return folder.size();
}

// Sorts keys[first, last), whose paths agree on their first `depth` bytes.
void SortRun(const std::vector<TQKPathEntry>& entries, std::vector<TKeyed>& keys, size_t first,
             size_t last, size_t depth) {
  // A digit whose last byte is zero ends its paths there: paths with that digit are equal.
  const auto continues = [](uint64_t digit) { return (digit & 0xFF) != 0; };
  if (last - first < 2) return;
  depth = SharedDepth(entries, keys, first, last, depth);
  while (last - first > 1) {
    uint64_t low = UINT64_MAX, high = 0;
    for (size_t i = first; i < last; ++i) {
      const uint64_t digit = DigitAt(entries[keys[i].entry], depth);
      keys[i].digit = digit;
      low = std::min(low, digit);
      high = std::max(high, digit);
    }
    if (low == high) {  // one shared digit: go deeper here
      if (!continues(low)) return;
      depth += kDigitBytes;
      continue;
    }
    std::sort(keys.begin() + first, keys.begin() + last,
              [](const TKeyed& a, const TKeyed& b) { return a.digit < b.digit; });
    size_t run = first;
    for (size_t i = first + 1; i <= last; ++i) {
      if (i < last && keys[i].digit == keys[run].digit) continue;
      if (i - run > 1 && continues(keys[run].digit))
        SortRun(entries, keys, run, i, depth + kDigitBytes);
      run = i;
    }
    return;
  }
}

}  // namespace

void SortPathsAscending(std::vector<TQKPathEntry>& entries) {
  std::vector<TKeyed> keys(entries.size());
  for (size_t i = 0; i < keys.size(); ++i) keys[i].entry = static_cast<uint32_t>(i);
  SortRun(entries, keys, 0, keys.size(), 0);
  std::vector<TQKPathEntry> sorted;
  sorted.reserve(entries.size());
  for (const TKeyed& key : keys) sorted.push_back(entries[key.entry]);
  entries = std::move(sorted);
}
