// The lists' order by name over real records: the whole paths' bytes, whichever way the list
// stores their folders and names, for every row or for the rows a filter left. The other
// columns' order keeps equal records where they were, and a sort stops when asked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/qk_files.h"
#include "front/qk_helper.h"
#include "front/record_columns.h"
#include "front/record_sort.h"

namespace {

// The paths of `order`'s records after sorting it by name.
std::vector<std::string> SortedPaths(const TQKFileList& list, std::vector<int> order,
                                     bool descending) {
  SortRecords(order, list, TQKColumn::Path, descending);
  std::vector<std::string> paths;
  for (int index : order) paths.push_back(list.Items(index).Path());
  return paths;
}

TEST(RecordSort, ByNameAsTheWholePathsBytes) {
  const struct {
    const char* name;
    std::vector<const char*> paths;  // in the order the search finds them
  } cases[] = {
      {"names that are prefixes of each other",
       {"/d/abcdefgh", "/d/abc", "/d/abcdefghi", "/d/abcdefg", "/d/ab"}},
      {"a folder's record after its contents, beside names that extend it",
       {"/d/sub/x", "/d/sub/a/b", "/d/sub/a", "/d/sub", "/d/sub-x", "/d/sub.x", "/d/sub x",
        "/d/sub0", "/d/subz"}},
      {"non-ASCII names after ASCII ones, by their bytes",
       {"/d/\xc3\xa9t\xc3\xa9", "/d/zoo", "/d/\xe6\x97\xa5", "/d/Zoo", "/d/\xc3\xa9/t"}},
      {"one folder in runs apart",
       {"/var/tmp/long-folder-name/z", "/var/tmp/other/a", "/var/tmp/long-folder-name/a",
        "/var/tmp/long-folder-name/m/n", "/var/tmp/long-folder-name/b", "/var/tmp/other/z"}},
      {"folders one byte apart in length",
       {"/abcdefg/x", "/abcdefgh/x", "/abcdefghx", "/abcdefg/y", "/abcdefgh/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TQKConfig config("");
    config.Settings.Exceptions.FileMasks.clear();
    TQKFileList list(config);
    for (const char* path : c.paths) ASSERT_TRUE(list.Add(path, 0, kKindFile, grSearchMasks));
    std::vector<int> all(list.Count()), everyOther;
    for (int i = 0; i < list.Count(); ++i) {
      all[i] = i;
      if (i % 2 == 0) everyOther.push_back(i);
    }
    for (const std::vector<int>& rows : {all, everyOther}) {
      std::vector<std::string> expected;
      for (int index : rows) expected.push_back(list.Items(index).Path());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(expected, SortedPaths(list, rows, false));
      std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(expected, SortedPaths(list, rows, true));
    }
  }
}

// Sizes of several bytes (each byte a pass of its own), ties in both directions.
TEST(RecordSort, BySizeKeepingTheOrderOfEqualSizes) {
  TQKConfig config("");
  config.Settings.Exceptions.FileMasks.clear();
  TQKFileList list(config);
  const int64_t sizes[] = {int64_t{1} << 40, 5, 65536, 5, 0, 256, int64_t{1} << 40, 65537};
  for (size_t i = 0; i < std::size(sizes); ++i)
    ASSERT_TRUE(list.Add("/d/" + std::to_string(i), sizes[i], kKindFile, grSearchMasks));
  std::vector<int> rows = {7, 6, 5, 4, 3, 2, 1, 0};  // the order the rows had
  std::vector<int> ascending = rows, descending = rows;
  SortRecords(ascending, list, TQKColumn::Size, false);
  SortRecords(descending, list, TQKColumn::Size, true);
  EXPECT_EQ(std::vector<int>({4, 3, 1, 5, 2, 7, 6, 0}), ascending);
  EXPECT_EQ(std::vector<int>({6, 0, 7, 2, 5, 3, 1, 4}), descending);
}

TEST(RecordSort, AStoppedSortSaysSo) {
  Helper = std::make_unique<TQKHelper>();  // the kind and group texts
  TQKConfig config("");
  config.Settings.Exceptions.FileMasks.clear();
  TQKFileList list(config);
  for (const char* path : {"/d/b", "/d/a", "/e/c"})
    ASSERT_TRUE(list.Add(path, 1, kKindFile, grSearchMasks));
  const std::atomic<bool> stop(true), never(false);
  for (TQKColumn column : {TQKColumn::Tick, TQKColumn::Kind, TQKColumn::Path, TQKColumn::Group,
                           TQKColumn::Size}) {
    SCOPED_TRACE(static_cast<int>(column));
    const TQKSortPlan plan = PlanSort(list, column, false);
    std::vector<int> rows = {0, 1, 2};
    EXPECT_FALSE(SortRecords(rows, list, plan, stop));
    EXPECT_TRUE(SortRecords(rows, list, plan, never));
  }
  Helper.reset();
}

}  // namespace
