#include "front/path_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

constexpr size_t kDigitBytes = 8;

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

// A digit whose last byte is zero ends its paths there: paths with that digit are equal.
bool Continues(uint64_t digit) { return (digit & 0xFF) != 0; }

// What the sort moves: one entry, or all the entries of one folder while the digits lie
// within the folder's text (where they are the same for all of them).
struct TItem {
  uint64_t digit;
  uint32_t id;  // an entry's index, or a folder's number
  bool folder;
};

// The radix sort, over the folders first and over their entries once their names count.
class TPathSorter {
 public:
  explicit TPathSorter(const std::vector<TQKPathEntry>& entries) : entries_(entries) {
    GroupByFolder();
  }

  // The indexes of the entries in the order of their paths.
  std::vector<uint32_t> Order() {
    std::vector<TItem> items(folders_.size());
    for (uint32_t f = 0; f < items.size(); ++f) items[f] = {0, f, true};
    order_.reserve(entries_.size());
    Sort(items, 0);
    return std::move(order_);
  }

 private:
  // Numbers the folders by text and lists each one's entries together.
  void GroupByFolder() {
    std::unordered_map<std::string_view, uint32_t> numbers;
    std::vector<uint32_t> folderOf(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      const std::string_view folder = entries_[i].folder;
      const bool asBefore = i > 0 && folder.data() == entries_[i - 1].folder.data() &&
                            folder.size() == entries_[i - 1].folder.size();
      if (!asBefore) {
        const auto found = numbers.emplace(folder, static_cast<uint32_t>(folders_.size()));
        if (found.second) folders_.push_back(folder);
        folderOf[i] = found.first->second;
      } else {
        folderOf[i] = folderOf[i - 1];
      }
    }
    firstMember_.assign(folders_.size() + 1, 0);
    for (uint32_t f : folderOf) ++firstMember_[f + 1];
    for (size_t f = 0; f < folders_.size(); ++f) firstMember_[f + 1] += firstMember_[f];
    members_.resize(entries_.size());
    std::vector<uint32_t> next(firstMember_.begin(), firstMember_.end() - 1);
    for (uint32_t i = 0; i < folderOf.size(); ++i) members_[next[folderOf[i]]++] = i;
  }

  // Replaces the folders whose text ends before depth + 8 by their entries.
  void OpenFolders(std::vector<TItem>& items, size_t depth) const {
    const auto ends = [&](const TItem& item) {
      return item.folder && folders_[item.id].size() < depth + kDigitBytes;
    };
    if (std::none_of(items.begin(), items.end(), ends)) return;
    std::vector<TItem> opened;
    for (const TItem& item : items) {
      if (!ends(item)) {
        opened.push_back(item);
        continue;
      }
      for (uint32_t m = firstMember_[item.id]; m < firstMember_[item.id + 1]; ++m)
        opened.push_back({0, members_[m], false});
    }
    items.swap(opened);
  }

  uint64_t DigitOf(const TItem& item, size_t depth) const {
    return item.folder ? Load(folders_[item.id].data() + depth)
                       : DigitAt(entries_[item.id], depth);
  }

  // Sorts `items`, whose paths agree on their first `depth` bytes, onto the end of order_.
  void Sort(std::vector<TItem>& items, size_t depth) {
    while (true) {
      if (items.size() == 1 && items[0].folder)  // one folder alone: straight to its names
        depth = std::max(depth, folders_[items[0].id].size());
      OpenFolders(items, depth);
      uint64_t low = UINT64_MAX, high = 0;
      for (TItem& item : items) {
        item.digit = DigitOf(item, depth);
        low = std::min(low, item.digit);
        high = std::max(high, item.digit);
      }
      if (items.size() > 1 && low == high && Continues(low)) {  // one shared digit: deeper
        depth += kDigitBytes;
        continue;
      }
      break;
    }
    if (items.size() > 1)
      std::sort(items.begin(), items.end(),
                [](const TItem& a, const TItem& b) { return a.digit < b.digit; });
    for (size_t run = 0, i = 1; i <= items.size(); ++i) {
      if (i < items.size() && items[i].digit == items[run].digit) continue;
      const bool one = i - run == 1 && !items[run].folder;
      if (one || !Continues(items[run].digit)) {  // settled: single entries or equal paths
        for (size_t k = run; k < i; ++k) order_.push_back(items[k].id);
      } else {
        std::vector<TItem> sub(items.begin() + run, items.begin() + i);
        Sort(sub, depth + kDigitBytes);
      }
      run = i;
    }
  }

  const std::vector<TQKPathEntry>& entries_;
  std::vector<std::string_view> folders_;  // each folder's text once
  std::vector<uint32_t> members_;          // entry indexes, each folder's together
  std::vector<uint32_t> firstMember_;      // folder f's: members_[firstMember_[f], [f + 1])
  std::vector<uint32_t> order_;            // the result so far
};

}  // namespace

void SortPathsAscending(std::vector<TQKPathEntry>& entries) {
  const std::vector<uint32_t> order = TPathSorter(entries).Order();
  std::vector<TQKPathEntry> sorted;
  sorted.reserve(entries.size());
  for (uint32_t i : order) sorted.push_back(entries[i]);
  entries = std::move(sorted);
}
