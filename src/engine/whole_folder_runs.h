// The folders of a found-file list that may go into the trash whole, each with everything
// recorded below it.
#pragma once

#include <vector>

#include "engine/qk_files.h"

// A folder's record and the records below it: they follow it in the list, as the walk adds
// them, from `first` + 1 up to `end` (not included).
struct FolderRun {
  int first;
  int end;
};

// The outermost folders of `list` that are ticked with every record below them (at least
// `minBelow` of them), none of them found by the administrator helper or cleaned in place;
// in the order of the list.
std::vector<FolderRun> WholeFolderRuns(const TQKFileList& list, int minBelow);
