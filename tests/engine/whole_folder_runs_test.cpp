// Which folders of a list go into the trash whole: the outermost ones ticked with every
// record below them.
#include "engine/whole_folder_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/path_text.h"

namespace {

// One record: its path ("/" written for the system's separator), whether it is a folder, and what keeps it from going by itself.
struct Entry {
  const char* path;
  bool folder;
  // None leaves the record ticked and ordinary; Unticked clears its tick, Admin marks it as the
  // administrator helper's, and InPlace gives it the clean-in-place action. The rows show each of
  // the last three keeping every folder above it out of a run.
  enum Keep { None, Unticked, Admin, InPlace } keep = None;
};

struct Row {
  const char* name;
  std::vector<Entry> entries;
  // Passed straight to WholeFolderRuns: with one record below "/a", a value of 2 gives no run
  // ("too few below") while 1 gives one.
  int minBelow;
  // Half-open index ranges of the list: {0, 3} covers "/a", "/a/x" and "/a/y".
  std::vector<std::pair<int, int>> runs;  // first, end
};

std::vector<std::pair<int, int>> RunsOf(const Row& row) {
  TQKConfig config("/nonexistent/sweepline-test.dat");
  config.Settings.DeleteFiles.ConformationDialog = 0;
  config.Settings.Exceptions.FileMasks.clear();
  TQKFileList list(config);
  for (const Entry& entry : row.entries) {
    std::string path = entry.path;
    // Each "/" of a row becomes the system's separator, so the "/ab" row tests a name that only
    // begins like "/a" with the real separator.
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    list.Add(path, 0, entry.folder ? kKindDirectory : kKindFile, grTemporaryDirectory);
    // Add appends, so the record just added sits at Count() - 1, and its flags are set in place
    // through the reference.
    TQKRecordFile& record = list.Items(list.Count() - 1);
    record.Ticked = entry.keep != Entry::Unticked;
    record.Admin = entry.keep == Entry::Admin;
    if (entry.keep == Entry::InPlace) record.Action = acCleanInPlace;
  }
  std::vector<std::pair<int, int>> runs;
  // Only each run's first and end indexes are kept, so a row compares nothing but the ranges.
  for (const FolderRun& run : WholeFolderRuns(list, row.minBelow))
    runs.emplace_back(run.first, run.end);
  return runs;
}

TEST(WholeFolderRunsTest, OutermostFoldersTickedWithAllBelow) {
  const Row rows[] = {
      {"a folder with its files", {{"/a", true}, {"/a/x", false}, {"/a/y", false}}, 2, {{0, 3}}},
      {"too few below", {{"/a", true}, {"/a/x", false}}, 2, {}},
      {"a file is no folder", {{"/a", false}, {"/a2", false}}, 0, {}},
      {"nested: the outer one only",
       {{"/a", true}, {"/a/b", true}, {"/a/b/x", false}, {"/a/y", false}},
       1,
       {{0, 4}}},
      {"an unticked record deep down leaves the outer one, not its sibling",
       {{"/a", true}, {"/a/b", true}, {"/a/b/x", false, Entry::Unticked}, {"/a/c", true},
        {"/a/c/y", false}},
       1,
       {{3, 5}}},
      {"the folder itself unticked", {{"/a", true, Entry::Unticked}, {"/a/x", false}}, 1, {}},
      {"a record of the administrator helper", {{"/a", true}, {"/a/x", false, Entry::Admin}}, 1, {}},
      {"a store cleaned in place", {{"/a", true}, {"/a/x", false, Entry::InPlace}}, 1, {}},
      {"a name that only begins like the folder is not below it",
       {{"/a", true}, {"/a/x", false}, {"/ab", false}},
       1,
       {{0, 2}}},
      {"one after the other",
       {{"/a", true}, {"/a/x", false}, {"/b", true}, {"/b/y", false}},
       1,
       {{0, 2}, {2, 4}}},
  };
  // The row's name labels any row whose runs differ.
  for (const Row& row : rows) EXPECT_EQ(row.runs, RunsOf(row)) << row.name;
}

}  // namespace
