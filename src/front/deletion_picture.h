// The main window as it looks in the middle of a deletion, for the pictures of the
// documentation: the same state in both window programs.
#pragma once

#include <functional>

class TQKFileList;
class TQKRunView;

// Shows on `view` a deletion of `list` that has reached its middle record after 12 seconds
// (the stage, the path, the progress line and bar), runs `take` (which takes the picture),
// then shows `view` idle again. `list` must hold at least one record.
void ShowDeletionHalfway(TQKRunView& view, TQKFileList& list, const std::function<void()>& take);
