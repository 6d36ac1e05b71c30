/*
 * Applies `tick` to the records that the given rows reach through `order`. It stores each new
 * tick, sums the size ticked minus the size unticked into `delta`, and returns the rows whose tick
 * changed.
 */
#include "front/record_ticks.h"

#include "engine/qk_files.h"

std::vector<int> TickRecords(TQKFileList& list, const std::vector<int>& order,
                             const std::vector<int>& rows, const std::function<bool(bool)>& tick,
                             int64_t& delta) {
  delta = 0;
  std::vector<int> changed;
  for (int row : rows) {
    TQKRecordFile& record = list.Items(order[row]);
    const bool ticked = tick(record.Ticked);
    if (ticked == record.Ticked) continue;
    record.Ticked = ticked;
    delta += ticked ? record.Size : -record.Size;
    changed.push_back(row);
  }
  return changed;
}
