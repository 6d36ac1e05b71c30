#include "front/group_summary.h"

#include "engine/qk_files.h"

std::vector<TQKGroupSummary> SummarizeGroups(const TQKFileList& list) {
  std::vector<TQKGroupSummary> byGroup(kGroupCount);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& record = list.Items(i);
    TQKGroupSummary& line = byGroup[record.Group];
    ++line.Count;
    line.Ticked += record.Ticked ? 1 : 0;
    line.Bytes += record.Size;
    line.TickedBytes += record.Ticked ? record.Size : 0;
  }
  std::vector<TQKGroupSummary> lines;
  for (int group = 0; group < kGroupCount; ++group) {
    if (byGroup[group].Count == 0) continue;
    byGroup[group].Group = static_cast<uint8_t>(group);
    lines.push_back(byGroup[group]);
  }
  return lines;
}

int64_t TickedBytesOf(const std::vector<TQKGroupSummary>& lines) {
  int64_t bytes = 0;
  for (const TQKGroupSummary& line : lines) bytes += line.TickedBytes;
  return bytes;
}

int64_t TickGroup(TQKFileList& list, uint8_t group, bool ticked) {
  int64_t delta = 0;
  for (int i = 0; i < list.Count(); ++i) {
    TQKRecordFile& record = list.Items(i);
    if (record.Group != group || record.Ticked == ticked) continue;
    record.Ticked = ticked;
    delta += ticked ? record.Size : -record.Size;
  }
  return delta;
}

TQKGroupTick GroupTickOf(const TQKGroupSummary& line) {
  if (line.Ticked == 0) return TQKGroupTick::None;
  return line.Ticked == line.Count ? TQKGroupTick::All : TQKGroupTick::Some;
}

bool TickAllOnToggle(const TQKGroupSummary& line) {
  return GroupTickOf(line) != TQKGroupTick::All;
}
