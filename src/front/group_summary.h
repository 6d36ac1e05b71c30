// The review's summary by group: how many entries each sweep found, how many of them are
// ticked, and their size; and the rule of each group's three-state tick.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TQKFileList;
struct TQKRecordFile;

// The administrator's entries of a group are a group of their own in the summary, told apart
// by their key: the group's number, plus kGroupCount for the administrator's.
struct TQKGroupSummary {
  uint8_t Group = 0;
  bool Admin = false;  // the entries the administrator helper found
  int Key() const;
  int Count = 0;
  int Ticked = 0;
  int64_t Bytes = 0;
  int64_t TickedBytes = 0;
};

// The summary key of `record`'s group.
int GroupKeyOf(const TQKRecordFile& record);

// One line per group that has entries in `list`, in the order of the keys (the user's groups
// first, then the administrator's).
std::vector<TQKGroupSummary> SummarizeGroups(const TQKFileList& list);
// The size of the ticked entries of all `lines`, in bytes.
int64_t TickedBytesOf(const std::vector<TQKGroupSummary>& lines);

// Ticks (or unticks) every entry of the group with the key `key`; returns the ticked size's
// change in bytes.
int64_t TickGroup(TQKFileList& list, int key, bool ticked);

// Keeping a summary up to date without going through the list again: `record`'s tick has
// just been inverted (it is the new one now); or the whole group of `line` was ticked or
// unticked.
void CountTickChange(std::vector<TQKGroupSummary>& lines, const TQKRecordFile& record);
// The ticks of the review's `rows` were just inverted (`recordOf` gives a row's record): keeps
// `lines`, the summary of `list`, up to date. A summary of the whole list again for every tick
// would take a pause of its own with millions of records; but when many ticks changed,
// reading every record in the list's order is quicker than reading the changed ones in the
// rows' order.
void CountRowTicks(std::vector<TQKGroupSummary>& lines, const TQKFileList& list,
                   const std::vector<int>& rows,
                   const std::function<const TQKRecordFile&(int row)>& recordOf);
void CountGroupTick(TQKGroupSummary& line, bool ticked);

// A group's tick in the summary: none, all or some of its entries ticked.
enum class TQKGroupTick { None, All, Some };
TQKGroupTick GroupTickOf(const TQKGroupSummary& line);
// What ticking a group by hand (a click on its tick, Space) does to its entries: ticks them
// all, unless they all are ticked already, then unticks them all. Returns their new tick.
bool TickAllOnToggle(const TQKGroupSummary& line);
