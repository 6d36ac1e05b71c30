/*
 * Finds directory records that go by themselves and whose following records, those whose folder
 * starts with the directory's path, all go by themselves too. Each such folder becomes one run,
 * and the scan jumps past it, so runs never nest.
 */
#include "engine/whole_folder_runs.h"

#include <string>

#include "platform/path_text.h"

namespace {

bool GoesByItself(const TQKRecordFile& record) {
  return record.Ticked && !record.Admin && record.Action != acCleanInPlace;
}

}  // namespace

std::vector<FolderRun> WholeFolderRuns(const TQKFileList& list, int minBelow) {
  std::vector<FolderRun> runs;
  const int count = list.Count();
  for (int first = 0; first < count;) {
    const TQKRecordFile& folder = list.Items(first);
    if (folder.Kind != kKindDirectory || !GoesByItself(folder)) {
      ++first;
      continue;
    }
    const std::string below = folder.Path() + kPathSeparator;
    int end = first + 1;
    bool whole = true;
    for (; end < count && list.Items(end).Folder().compare(0, below.size(), below) == 0; ++end)
      whole = whole && GoesByItself(list.Items(end));
    if (whole && end - first - 1 >= minBelow) {
      runs.push_back({first, end});
      first = end;
    } else {
      // A folder that fails still lets its subfolders be tried as runs of their own.
      ++first;
    }
  }
  return runs;
}
