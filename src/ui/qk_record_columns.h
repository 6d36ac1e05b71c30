// The columns of the found-files and deleted-files lists: what each shows of a record, and
// how two records compare in it.
#pragma once

#include <QString>
#include <vector>

#include "engine/qk_files.h"

enum class TQKColumn { Tick, Kind, Path, Group, Size };

// The cell text of `record` in `column` ("" for the tick column), in the current language.
QString CellText(const TQKRecordFile& record, TQKColumn column);

// Orders `order` (indexes of records of `list`) by `column` as the lists sort: ascending, or
// descending when `descending`. Texts order by their unsigned bytes (case-sensitive), sizes
// by the value of their KB text, ticks ticked first; records that compare equal come in no
// defined order. Takes the display texts of the current language; window thread only.
void SortRecords(std::vector<int>& order, const TQKFileList& list, TQKColumn column,
                 bool descending);
