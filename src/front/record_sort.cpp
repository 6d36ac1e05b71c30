#include "front/record_sort.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/qk_files.h"
#include "front/group_summary.h"
#include "front/path_sort.h"
#include "front/qk_helper.h"

namespace {

// How many records a loop takes between two looks at the stop flag.
constexpr size_t kStopCheckEvery = 1 << 16;

bool Stopped(const std::atomic<bool>& stop) { return stop.load(std::memory_order_relaxed); }

// rank[i] = the place of texts[i] in the byte order of all texts; equal texts share a rank.
std::vector<int> RanksOf(const std::vector<std::string>& texts) {
  std::vector<int> rank(texts.size(), 0);
  for (size_t i = 0; i < texts.size(); ++i)
    for (const std::string& other : texts) rank[i] += other.compare(texts[i]) < 0 ? 1 : 0;
  return rank;
}

// The byte of `key` at `shift`, turned round for a descending sort.
size_t DigitOf(uint64_t key, int shift, bool descending) {
  const size_t digit = (key >> shift) & 0xFF;
  return descending ? 0xFF - digit : digit;
}

// Sorts `order` stably by `keys` (keys[i] belongs to order[i]) with one counting pass per
// byte in which the keys differ, the lowest first.
bool SortByKeys(std::vector<int>& order, std::vector<uint64_t>& keys, bool descending,
                const std::atomic<bool>& stop) {
  if (keys.empty()) return true;
  uint64_t differing = 0;
  for (uint64_t key : keys) differing |= key ^ keys.front();
  std::vector<int> nextOrder(order.size());
  std::vector<uint64_t> nextKeys(keys.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xFF) == 0) continue;
    if (Stopped(stop)) return false;
    std::array<size_t, 257> place{};
    for (uint64_t key : keys) ++place[DigitOf(key, shift, descending) + 1];
    for (size_t digit = 0; digit < 256; ++digit) place[digit + 1] += place[digit];
    for (size_t i = 0; i < keys.size(); ++i) {
      const size_t to = place[DigitOf(keys[i], shift, descending)]++;
      nextOrder[to] = order[i];
      nextKeys[to] = keys[i];
    }
    order.swap(nextOrder);
    keys.swap(nextKeys);
  }
  return true;
}

// Sorts `order` by a key per record, keyOf(record, index), taken once.
template <typename KeyOf>
bool SortByKey(std::vector<int>& order, const TQKFileList& list, bool descending,
               const std::atomic<bool>& stop, KeyOf keyOf) {
  std::vector<uint64_t> keys(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    if (i % kStopCheckEvery == 0 && Stopped(stop)) return false;
    keys[i] = keyOf(list.Items(order[i]), order[i]);
  }
  return SortByKeys(order, keys, descending, stop);
}

// The list stores each folder's text once, so the records' folders are numbered by where
// their texts lie.
bool SortByPath(std::vector<int>& order, const TQKFileList& list, bool descending,
                const std::atomic<bool>& stop) {
  std::vector<std::string_view> folders;
  std::unordered_map<const char*, uint32_t> numbers;
  std::vector<TQKPathEntry> entries;
  entries.reserve(order.size());
  const char* lastFolder = nullptr;
  uint32_t lastNumber = 0;
  for (int index : order) {
    if (entries.size() % kStopCheckEvery == 0 && Stopped(stop)) return false;
    const TQKRecordFile& record = list.Items(index);
    const std::string_view folder = record.Folder();
    if (folders.empty() || folder.data() != lastFolder) {
      const auto found = numbers.emplace(folder.data(), static_cast<uint32_t>(folders.size()));
      if (found.second) folders.push_back(folder);
      lastFolder = folder.data();
      lastNumber = found.first->second;
    }
    const std::string_view name = record.Name();
    entries.push_back({lastNumber, static_cast<uint32_t>(name.size()), name.data()});
  }
  const std::vector<uint32_t> sorted = SortPathsAscending(folders, entries, &stop);
  if (Stopped(stop)) return false;
  std::vector<int> byPath(order.size());
  for (size_t i = 0; i < sorted.size(); ++i) byPath[i] = order[sorted[i]];
  if (descending) std::reverse(byPath.begin(), byPath.end());
  order.swap(byPath);
  return true;
}

// The kind's key: a file, a directory, or a store cleaned in place.
size_t KindKeyOf(const TQKRecordFile& record) {
  return record.Action == acCleanInPlace ? 2 : record.Kind & 1;
}

}  // namespace

// Sizes order by value: the KB text rounds the size, and rounding never reverses an order,
// so the sizes themselves order the texts by value. Kind and group texts order by their
// rank among all kind or group texts.
TQKSortPlan PlanSort(const TQKFileList& list, TQKColumn column, bool descending) {
  TQKSortPlan plan;
  plan.column = column;
  plan.descending = descending;
  switch (column) {
    case TQKColumn::Tick:
      plan.ticked.resize(static_cast<size_t>(list.Count()));
      for (int i = 0; i < list.Count(); ++i) plan.ticked[i] = list.Items(i).Ticked ? 1 : 0;
      break;
    case TQKColumn::Kind: {
      TQKRecordFile cleanedInPlace;
      cleanedInPlace.Action = acCleanInPlace;
      plan.rank = RanksOf({Helper->KindText(kKindFile), Helper->KindText(kKindDirectory),
                           Helper->RecordKindText(cleanedInPlace)});
      break;
    }
    case TQKColumn::Group: {
      std::vector<std::string> texts;
      for (int key = 0; key < 2 * kGroupCount; ++key)
        texts.push_back(GroupCellText(static_cast<uint8_t>(key % kGroupCount), key >= kGroupCount));
      plan.rank = RanksOf(texts);
      break;
    }
    case TQKColumn::Path:
    case TQKColumn::Size: break;
  }
  return plan;
}

bool SortRecords(std::vector<int>& order, const TQKFileList& list, const TQKSortPlan& plan,
                 const std::atomic<bool>& stop) {
  const bool descending = plan.descending;
  switch (plan.column) {
    case TQKColumn::Tick:  // ticked first
      return SortByKey(order, list, descending, stop, [&](const TQKRecordFile&, int index) {
        return plan.ticked[index] ? 0u : 1u;
      });
    case TQKColumn::Kind:
      return SortByKey(order, list, descending, stop, [&](const TQKRecordFile& record, int) {
        return static_cast<uint64_t>(plan.rank[KindKeyOf(record)]);
      });
    case TQKColumn::Path: return SortByPath(order, list, descending, stop);
    case TQKColumn::Group:
      return SortByKey(order, list, descending, stop, [&](const TQKRecordFile& record, int) {
        return static_cast<uint64_t>(plan.rank[GroupKeyOf(record)]);
      });
    case TQKColumn::Size:  // by value, the sign bit turned so that it orders as a number
      return SortByKey(order, list, descending, stop, [](const TQKRecordFile& record, int) {
        return static_cast<uint64_t>(record.Size) ^ (uint64_t{1} << 63);
      });
  }
  return true;
}

bool FilterRecords(std::vector<int>& rows, const TQKFileList& list,
                   const TQKRecordFilter& filter, const std::atomic<bool>& stop) {
  rows.clear();
  for (int i = 0; i < list.Count(); ++i) {
    if (static_cast<size_t>(i) % kStopCheckEvery == 0 && Stopped(stop)) return false;
    if (filter.Accepts(list.Items(i))) rows.push_back(i);
  }
  return true;
}
