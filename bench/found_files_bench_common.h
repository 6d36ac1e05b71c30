// What the found-files dialog benchmarks of both window programs share: the records they open
// (the same on Linux and on Windows, so their times compare) and the way they print a time.
#pragma once

#include "config/qk_config.h"
#include "engine/qk_files.h"

// A found-file list of `count` file records (over a configuration of its own that excepts no
// file): cache paths of a realistic shape below the user's folder, in a scrambled order so
// that the sort has work to do, with sizes and groups spread evenly. The same count always
// gives the same records. Prints the count, the time the records took and the time of a sort
// of them by name without any window: the same code on both systems, so their ratio is what
// the compiler, the C++ runtime and the memory allocator make of it.
class TBenchFoundList {
 public:
  explicit TBenchFoundList(int count);
  TQKFileList& List() { return list_; }

 private:
  TQKConfig config_;
  TQKFileList list_;
};

// Prints one measured step: its name, the time and its share of the 2-second budget.
void PrintStepTime(const char* what, double seconds);
