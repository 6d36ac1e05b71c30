// Ticking records of a run's found-file list from a window: the records named by a view's
// rows, each set by a rule, with the change of the ticked size.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TQKFileList;

// Sets the tick of the record `order[row]` of `list`, for each of `rows`, to `tick(its
// tick)`. Returns the rows whose tick changed, in the order of `rows`; `delta` gets the sizes
// that became ticked less those that became unticked.
std::vector<int> TickRecords(TQKFileList& list, const std::vector<int>& order,
                             const std::vector<int>& rows, const std::function<bool(bool)>& tick,
                             int64_t& delta);
