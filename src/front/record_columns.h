// The columns of the found-files and deleted-files lists: what each shows of a record, how
// two records compare in it, and which records the review's filters let through. Shared by
// both window programs; window thread only (the texts are those of the current language).
#pragma once

#include <string>
#include <vector>

#include "engine/qk_files.h"

enum class TQKColumn { Tick, Kind, Path, Group, Size };

// The name of `group` in the current language, marked "(administrator)" for the entries the
// administrator helper found.
std::string GroupCellText(uint8_t group, bool admin);

// The cell text of `record` in `column` ("" for the tick column), in the current language.
std::string CellText(const TQKRecordFile& record, TQKColumn column);

// Orders `order` (indexes of records of `list`) by `column` as the lists sort: ascending, or
// descending when `descending`. Texts order by their unsigned bytes (case-sensitive), sizes
// by the value of their KB text, ticks ticked first; records that compare equal keep the
// order they had. Takes the display texts of the current language (record_sort.h has the
// same sort in two halves, for a worker thread).
void SortRecords(std::vector<int>& order, const TQKFileList& list, TQKColumn column,
                 bool descending);

// The review's filters: one group (or every group), and a text the path must contain.
struct TQKRecordFilter {
  int Group = -1;    // -1: every group; else the group's summary key (group_summary.h)
  std::string Text;  // "": every path; else contained, ASCII letters without regard to case

  bool Accepts(const TQKRecordFile& record) const;
};
