#include "front/record_columns.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "front/group_summary.h"
#include "front/path_sort.h"
#include "front/qk_helper.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

namespace {

// rank[i] = the place of texts[i] in the byte order of all texts; equal texts share a rank.
template <size_t N>
std::array<int, N> RanksOf(const std::array<std::string, N>& texts) {
  std::array<int, N> rank{};
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < N; ++j) rank[i] += texts[j].compare(texts[i]) < 0 ? 1 : 0;
  return rank;
}

// Sorts `order` by a key per record, taken once (so the sort itself reads only the keys).
template <typename Key, typename KeyOf>
void SortByKey(std::vector<int>& order, const TQKFileList& list, bool descending, KeyOf keyOf) {
  std::vector<std::pair<Key, int>> keyed;
  keyed.reserve(order.size());
  for (int index : order) keyed.emplace_back(keyOf(list.Items(index)), index);
  const auto ascending = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (descending) {
    std::sort(keyed.rbegin(), keyed.rend(), ascending);
  } else {
    std::sort(keyed.begin(), keyed.end(), ascending);
  }
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
}

// The list stores each folder's text once, so the records' folders are numbered by where
// their texts lie.
void SortByPath(std::vector<int>& order, const TQKFileList& list, bool descending) {
  std::vector<std::string_view> folders;
  std::unordered_map<const char*, uint32_t> numbers;
  std::vector<TQKPathEntry> entries;
  entries.reserve(order.size());
  const char* lastFolder = nullptr;
  uint32_t lastNumber = 0;
  for (int index : order) {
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
  const std::vector<uint32_t> sorted = SortPathsAscending(folders, entries);
  std::vector<int> byPath(order.size());
  for (size_t i = 0; i < sorted.size(); ++i) byPath[i] = order[sorted[i]];
  if (descending) std::reverse(byPath.begin(), byPath.end());
  order.swap(byPath);
}

}  // namespace

std::string GroupCellText(uint8_t group, bool admin) {
  const std::string name = Helper->GroupText(group);
  return admin ? FillFormat(TranslateText("%s (administrator)"), {name}) : name;
}

std::string CellText(const TQKRecordFile& record, TQKColumn column) {
  switch (column) {
    case TQKColumn::Kind: return Helper->RecordKindText(record);
    case TQKColumn::Path: return record.Path();
    case TQKColumn::Group: return GroupCellText(record.Group, record.Admin);
    case TQKColumn::Size: return Helper->SizeInKB(record.Size);
    case TQKColumn::Tick: break;
  }
  return std::string();
}

// Sizes order by value: the KB text rounds the size, and rounding never reverses an order,
// so the sizes themselves order the texts by value. Kind and group texts order by their
// rank among all kind or group texts.
void SortRecords(std::vector<int>& order, const TQKFileList& list, TQKColumn column,
                 bool descending) {
  switch (column) {
    case TQKColumn::Tick:
      SortByKey<int>(order, list, descending,
                     [](const TQKRecordFile& r) { return r.Ticked ? 0 : 1; });
      break;
    case TQKColumn::Kind: {
      TQKRecordFile cleanedInPlace;
      cleanedInPlace.Action = acCleanInPlace;
      const auto rank = RanksOf<3>({Helper->KindText(kKindFile), Helper->KindText(kKindDirectory),
                                    Helper->RecordKindText(cleanedInPlace)});
      SortByKey<int>(order, list, descending, [&](const TQKRecordFile& r) {
        return rank[r.Action == acCleanInPlace ? 2 : r.Kind & 1];
      });
      break;
    }
    case TQKColumn::Path: SortByPath(order, list, descending); break;
    case TQKColumn::Group: {
      std::array<std::string, 2 * kGroupCount> texts;
      for (int key = 0; key < 2 * kGroupCount; ++key)
        texts[key] = GroupCellText(static_cast<uint8_t>(key % kGroupCount), key >= kGroupCount);
      const auto rank = RanksOf(texts);
      SortByKey<int>(order, list, descending,
                     [&](const TQKRecordFile& r) { return rank[GroupKeyOf(r)]; });
      break;
    }
    case TQKColumn::Size:
      SortByKey<int64_t>(order, list, descending, [](const TQKRecordFile& r) { return r.Size; });
      break;
  }
}

bool TQKRecordFilter::Accepts(const TQKRecordFile& record) const {
  if (Group >= 0 && GroupKeyOf(record) != Group) return false;
  const auto sameLetter = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  };
  const std::string path = record.Path();
  return Text.empty() ||
         std::search(path.begin(), path.end(), Text.begin(), Text.end(), sameLetter) != path.end();
}
