#include "front/path_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// The eight bytes of the path `folder` + `name` from `offset` as one number, the first
// highest; zeros past its end (which sorts first, as the end does).
uint64_t DigitAt(std::string_view folder, std::string_view name, size_t offset) {
  if (offset + kDigitBytes <= folder.size()) return Load(folder.data() + offset);
  if (offset >= folder.size() && offset - folder.size() + kDigitBytes <= name.size())
    return Load(name.data() + (offset - folder.size()));
  char bytes[kDigitBytes] = {};
  size_t filled = 0;
  if (offset < folder.size()) {
    filled = folder.size() - offset;
    std::memcpy(bytes, folder.data() + offset, filled);
  }
  const size_t inName = offset + filled - folder.size();
  if (inName < name.size())
    std::memcpy(bytes + filled, name.data() + inName,
                std::min(kDigitBytes - filled, name.size() - inName));
  return Load(bytes);
}

// A digit whose last byte is zero ends its paths there: paths with that digit are equal.
bool Continues(uint64_t digit) { return (digit & 0xFF) != 0; }

// What the sort moves: one entry, or all the entries of one folder while the digits lie
// within the folder's text (where they are the same for all of them).
struct TItem {
  uint64_t digit;
  uint32_t id;  // an entry's position, or a folder's number
  bool folder;
};

// The radix sort, over the folders first and over their entries once their names count.
class TPathSorter {
 public:
  TPathSorter(const std::vector<std::string_view>& folders,
              const std::vector<TQKPathEntry>& entries, const std::atomic<bool>* stop)
      : folders_(folders), entries_(entries), stop_(stop) {
    GroupByFolder();
  }

  // The positions of the entries in the order of their paths.
  std::vector<uint32_t> Order() {
    std::vector<TItem> items;
    for (uint32_t f = 0; f < folders_.size(); ++f)
      if (firstMember_[f] < firstMember_[f + 1]) items.push_back({0, f, true});
    order_.reserve(entries_.size());
    Sort(items, 0, items.size(), 0);
    return std::move(order_);
  }

 private:
  // Lists each folder's entries together.
  void GroupByFolder() {
    firstMember_.assign(folders_.size() + 1, 0);
    for (const TQKPathEntry& entry : entries_) ++firstMember_[entry.folder + 1];
    for (size_t f = 0; f < folders_.size(); ++f) firstMember_[f + 1] += firstMember_[f];
    members_.resize(entries_.size());
    std::vector<uint32_t> next(firstMember_.begin(), firstMember_.end() - 1);
    for (uint32_t i = 0; i < entries_.size(); ++i) members_[next[entries_[i].folder]++] = i;
  }

  // The number of entries that `item` stands for.
  size_t EntriesOf(const TItem& item) const {
    return item.folder ? firstMember_[item.id + 1] - firstMember_[item.id] : 1;
  }

  // Whether `item` is a folder whose text ends before depth + 8.
  bool Ends(const TItem& item, size_t depth) const {
    return item.folder && folders_[item.id].size() < depth + kDigitBytes;
  }

  // items[first, last) with the folders that end before depth + 8 replaced by their entries.
  std::vector<TItem> Opened(const std::vector<TItem>& items, size_t first, size_t last,
                            size_t depth) const {
    size_t size = 0;
    for (size_t i = first; i < last; ++i) size += Ends(items[i], depth) ? EntriesOf(items[i]) : 1;
    std::vector<TItem> opened;
    opened.reserve(size);
    for (size_t i = first; i < last; ++i) {
      const TItem& item = items[i];
      if (!Ends(item, depth)) {
        opened.push_back(item);
        continue;
      }
      for (uint32_t m = firstMember_[item.id]; m < firstMember_[item.id + 1]; ++m)
        opened.push_back({0, members_[m], false});
    }
    return opened;
  }

  uint64_t DigitOf(const TItem& item, size_t depth) const {
    if (item.folder) return Load(folders_[item.id].data() + depth);
    const TQKPathEntry& entry = entries_[item.id];
    return DigitAt(folders_[entry.folder], entry.Name(), depth);
  }

  // Sorts items[first, last), whose paths agree on their first `depth` bytes, onto the end of
  // order_. Works in place but for the folders it opens.
  void Sort(std::vector<TItem>& items, size_t first, size_t last, size_t depth) {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return;
    const size_t count = last - first;
    while (true) {
      if (count == 1 && items[first].folder)  // one folder alone: straight to its names
        depth = std::max(depth, folders_[items[first].id].size());
      const auto ends = [&](const TItem& item) { return Ends(item, depth); };
      if (std::any_of(items.begin() + first, items.begin() + last, ends)) {
        std::vector<TItem> opened = Opened(items, first, last, depth);
        Sort(opened, 0, opened.size(), depth);
        return;
      }
      uint64_t low = UINT64_MAX, high = 0;
      for (size_t i = first; i < last; ++i) {
        TItem& item = items[i];
        item.digit = DigitOf(item, depth);
        low = std::min(low, item.digit);
        high = std::max(high, item.digit);
      }
      if (count > 1 && low == high && Continues(low)) {  // one shared digit: deeper
        depth += kDigitBytes;
        continue;
      }
      break;
    }
    if (count > 1)
      std::sort(items.begin() + first, items.begin() + last,
                [](const TItem& a, const TItem& b) { return a.digit < b.digit; });
    for (size_t run = first, i = first + 1; i <= last; ++i) {
      if (i < last && items[i].digit == items[run].digit) continue;
      const bool one = i - run == 1 && !items[run].folder;
      if (one || !Continues(items[run].digit)) {  // settled: single entries or equal paths
        for (size_t k = run; k < i; ++k) order_.push_back(items[k].id);
      } else {
        Sort(items, run, i, depth + kDigitBytes);
      }
      run = i;
    }
  }

  const std::vector<std::string_view>& folders_;
  const std::vector<TQKPathEntry>& entries_;
  const std::atomic<bool>* stop_;  // null: never stops
  std::vector<uint32_t> members_;      // entry positions, each folder's together
  std::vector<uint32_t> firstMember_;  // folder f's: members_[firstMember_[f], [f + 1])
  std::vector<uint32_t> order_;        // the result so far
};

}  // namespace

std::vector<uint32_t> SortPathsAscending(const std::vector<std::string_view>& folders,
                                         const std::vector<TQKPathEntry>& entries,
                                         const std::atomic<bool>* stop) {
  return TPathSorter(folders, entries, stop).Order();
}
