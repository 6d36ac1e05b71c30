// The lists' order by name over real records: the whole paths' bytes, whichever way the list
// stores their folders and names, for every row or for the rows a filter left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/qk_files.h"
#include "front/record_columns.h"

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

}  // namespace
