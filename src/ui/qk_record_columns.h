// The columns of the found-files and deleted-files lists: what each shows of a record, and
// how two records compare in it.
#pragma once

#include <QString>
#include <array>

#include "engine/qk_types.h"

enum class TQKColumn { Tick, Kind, Path, Group, Size };

// How a column compares: 0 text (unsigned bytes of the cell texts), 1 number (the value of
// the cell text), 2 tick (ticked first).
enum TQKCompareMode : int { cmText = 0, cmNumber = 1, cmTick = 2 };

TQKCompareMode CompareModeOf(TQKColumn column);

// The cell text of `record` in `column` ("" for the tick column), in the current language.
QString CellText(const TQKRecordFile& record, TQKColumn column);

// Compares two records in one column as the lists sort them: < 0 when `a` comes first in an
// ascending sort, 0 when they are equal, > 0 otherwise; negated when `descending`. Texts
// compare by their unsigned bytes (case-sensitive), sizes by the value of their KB text,
// ticks ticked first. Build one per sort (it takes the display texts of the current
// language); window thread only.
class TQKRecordComparer {
 public:
  TQKRecordComparer(TQKColumn column, bool descending);
  int operator()(const TQKRecordFile& a, const TQKRecordFile& b) const;

 private:
  int Ascending(const TQKRecordFile& a, const TQKRecordFile& b) const;

  TQKColumn column_;
  bool descending_;
  std::array<int, 2> kind_rank_{};           // byte order of the kind texts
  std::array<int, kGroupCount> group_rank_{};  // byte order of the group texts
};
