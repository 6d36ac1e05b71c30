#include "ui/qk_record_columns.h"

#include <algorithm>
#include <string>

#include "system/qk_helper.h"

namespace {

// rank[i] = the place of texts[i] in the byte order of all texts; equal texts share a rank.
template <size_t N>
std::array<int, N> RanksOf(const std::array<std::string, N>& texts) {
  std::array<int, N> rank{};
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < N; ++j) rank[i] += texts[j].compare(texts[i]) < 0 ? 1 : 0;
  return rank;
}

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

TQKCompareMode CompareModeOf(TQKColumn column) {
  switch (column) {
    case TQKColumn::Tick: return cmTick;
    case TQKColumn::Size: return cmNumber;
    default: return cmText;
  }
}

QString CellText(const TQKRecordFile& record, TQKColumn column) {
  switch (column) {
    case TQKColumn::Kind: return QString::fromStdString(Helper->KindText(record.Kind));
    case TQKColumn::Path: return QString::fromStdString(record.Path);
    case TQKColumn::Group: return QString::fromStdString(Helper->GroupText(record.Group));
    case TQKColumn::Size: return QString::fromStdString(Helper->SizeInKB(record.Size));
    case TQKColumn::Tick: break;
  }
  return QString();
}

TQKRecordComparer::TQKRecordComparer(TQKColumn column, bool descending)
    : column_(column), descending_(descending) {
  if (column == TQKColumn::Kind)
    kind_rank_ = RanksOf<2>({Helper->KindText(kKindFile), Helper->KindText(kKindDirectory)});
  if (column == TQKColumn::Group) {
    std::array<std::string, kGroupCount> texts;
    for (int g = 0; g < kGroupCount; ++g) texts[g] = Helper->GroupText(static_cast<uint8_t>(g));
    group_rank_ = RanksOf(texts);
  }
}

int TQKRecordComparer::operator()(const TQKRecordFile& a, const TQKRecordFile& b) const {
  const int result = Ascending(a, b);
  return descending_ ? -result : result;
}

// Sizes compare by value: the KB text rounds the size, and rounding never reverses an
// order, so comparing the sizes themselves orders the texts by value (texts that round to
// the same value may come in either order, as equal rows may).
int TQKRecordComparer::Ascending(const TQKRecordFile& a, const TQKRecordFile& b) const {
  switch (column_) {
    case TQKColumn::Tick: return Sign(!a.Ticked, !b.Ticked);
    case TQKColumn::Kind: return Sign(kind_rank_[a.Kind & 1], kind_rank_[b.Kind & 1]);
    case TQKColumn::Path: return a.Path.compare(b.Path);
    case TQKColumn::Group:
      return Sign(group_rank_[a.Group % kGroupCount], group_rank_[b.Group % kGroupCount]);
    case TQKColumn::Size: return Sign(a.Size, b.Size);
  }
  return 0;
}
