/*
 * Totals a found-file list by a key that splits each group into the user's and the administrator's
 * entries. It then keeps those totals current as ticks change, either by recounting the whole list
 * or by adjusting single lines found through a binary search on the key-sorted lines.
 */
#include "front/group_summary.h"

#include <algorithm>

#include "engine/qk_files.h"

int TQKGroupSummary::Key() const {
  return Group + (Admin ? kGroupCount : 0);
}

int GroupKeyOf(const TQKRecordFile& record) {
  // The modulo keeps every key below 2 * kGroupCount, the size of SummarizeGroups' table; if
  // kGroupCount were 8, an administrator's group 3 would get key 11.
  return record.Group % kGroupCount + (record.Admin ? kGroupCount : 0);
}

std::vector<TQKGroupSummary> SummarizeGroups(const TQKFileList& list) {
  std::vector<TQKGroupSummary> byKey(2 * kGroupCount);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& record = list.Items(i);
    TQKGroupSummary& line = byKey[GroupKeyOf(record)];
    ++line.Count;
    line.Ticked += record.Ticked ? 1 : 0;
    line.Bytes += record.Size;
    line.TickedBytes += record.Ticked ? record.Size : 0;
  }
  std::vector<TQKGroupSummary> lines;
  for (int key = 0; key < 2 * kGroupCount; ++key) {
    if (byKey[key].Count == 0) continue;
    // Group and Admin are filled in only here, from the key, and keys are visited in ascending
    // order, so the lines come out sorted by Key() as CountTickChange's binary search needs.
    byKey[key].Group = static_cast<uint8_t>(key % kGroupCount);
    byKey[key].Admin = key >= kGroupCount;
    lines.push_back(byKey[key]);
  }
  return lines;
}

int64_t TickedBytesOf(const std::vector<TQKGroupSummary>& lines) {
  int64_t bytes = 0;
  for (const TQKGroupSummary& line : lines) bytes += line.TickedBytes;
  return bytes;
}

int64_t TickGroup(TQKFileList& list, int key, bool ticked) {
  int64_t delta = 0;
  for (int i = 0; i < list.Count(); ++i) {
    TQKRecordFile& record = list.Items(i);
    if (GroupKeyOf(record) != key || record.Ticked == ticked) continue;
    record.Ticked = ticked;
    // Records already in the wanted state were skipped above, so the delta is exactly the change
    // of the ticked size.
    delta += ticked ? record.Size : -record.Size;
  }
  return delta;
}

void CountTickChange(std::vector<TQKGroupSummary>& lines, const TQKRecordFile& record) {
  const int key = GroupKeyOf(record);
  const auto line = std::lower_bound(
      lines.begin(), lines.end(), key,
      [](const TQKGroupSummary& line, int key) { return line.Key() < key; });
  // A key with no line, because the group had no entries when the summary was made, is ignored.
  if (line == lines.end() || line->Key() != key) return;
  // The record already holds its new tick: a tick adds its size and an untick subtracts it.
  const int sign = record.Ticked ? 1 : -1;
  line->Ticked += sign;
  line->TickedBytes += sign * record.Size;
}

void CountRowTicks(std::vector<TQKGroupSummary>& lines, const TQKFileList& list,
                   const std::vector<int>& rows,
                   const std::function<const TQKRecordFile&(int row)>& recordOf) {
  // Past one changed row in 16, the whole list is recounted: with 160,000 records, 10,001 changed
  // rows trigger a recount while 10,000 are adjusted one by one.
  if (rows.size() > static_cast<size_t>(list.Count() / 16)) {
    lines = SummarizeGroups(list);
    return;
  }
  for (int row : rows) CountTickChange(lines, recordOf(row));
}

void CountGroupTick(TQKGroupSummary& line, bool ticked) {
  line.Ticked = ticked ? line.Count : 0;
  line.TickedBytes = ticked ? line.Bytes : 0;
}

TQKGroupTick GroupTickOf(const TQKGroupSummary& line) {
  if (line.Ticked == 0) return TQKGroupTick::None;
  return line.Ticked == line.Count ? TQKGroupTick::All : TQKGroupTick::Some;
}

bool TickAllOnToggle(const TQKGroupSummary& line) {
  return GroupTickOf(line) != TQKGroupTick::All;
}
