// The review's summary by group: how many entries each sweep found, how many of them are
// ticked, and their size; and the rule of each group's three-state tick.
#pragma once

#include <cstdint>
#include <vector>

class TQKFileList;

struct TQKGroupSummary {
  uint8_t Group = 0;
  int Count = 0;
  int Ticked = 0;
  int64_t Bytes = 0;
  int64_t TickedBytes = 0;
};

// One line per group that has entries in `list`, in the order of the group numbers.
std::vector<TQKGroupSummary> SummarizeGroups(const TQKFileList& list);
// The size of the ticked entries of all `lines`, in bytes.
int64_t TickedBytesOf(const std::vector<TQKGroupSummary>& lines);

// Ticks (or unticks) every entry of `group`; returns the ticked size's change in bytes.
int64_t TickGroup(TQKFileList& list, uint8_t group, bool ticked);

// A group's tick in the summary: none, all or some of its entries ticked.
enum class TQKGroupTick { None, All, Some };
TQKGroupTick GroupTickOf(const TQKGroupSummary& line);
// What ticking a group by hand (a click on its tick, Space) does to its entries: ticks them
// all, unless they all are ticked already, then unticks them all. Returns their new tick.
bool TickAllOnToggle(const TQKGroupSummary& line);
