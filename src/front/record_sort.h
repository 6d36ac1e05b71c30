// The lists' sort in two halves, so that a worker thread can do the long one: a plan, made in
// the window thread, takes what the sort needs from the current language and from the
// records' ticks (which the window thread may change at any time); the sort itself reads
// only the plan and what a review never changes in the records (paths, sizes, groups, kinds),
// so any thread can run it while the user goes on ticking. It grows with the rows but for
// the names' comparisons, and stops early when asked to from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "front/record_columns.h"

class TQKFileList;

struct TQKSortPlan {
  TQKColumn column = TQKColumn::Path;
  bool descending = false;
  std::vector<int> rank;        // Kind and Group: each kind's or group key's place by text
  std::vector<uint8_t> ticked;  // Tick: each record's tick when the plan was made, by index
};

// The plan for sorting `list`'s rows by `column` (window thread: the texts are those of the
// current language).
TQKSortPlan PlanSort(const TQKFileList& list, TQKColumn column, bool descending);

// Orders `order` (indexes of records of `list`) as SortRecords (record_columns.h) describes,
// records that compare equal keeping the order they had. Returns false, with `order` in no
// defined order, when `stop` became true before it was done.
bool SortRecords(std::vector<int>& order, const TQKFileList& list, const TQKSortPlan& plan,
                 const std::atomic<bool>& stop);

// Sets `rows` to the indexes of the records of `list` that `filter` lets through, in index
// order (any thread: a filter reads only paths and groups). Returns false when `stop` became
// true before it was done.
bool FilterRecords(std::vector<int>& rows, const TQKFileList& list,
                   const TQKRecordFilter& filter, const std::atomic<bool>& stop);
