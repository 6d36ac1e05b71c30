// The path sort of the file lists: byte order, exactly as comparing the whole paths gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "front/path_sort.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> paths) {
  // Each path in the two pieces the list keeps: up to its last "/", and the rest.
  std::vector<TQKPathEntry> entries;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string_view path = paths[i];
    const size_t split = path.rfind('/') + 1;  // 0 without a "/"
    entries.push_back({path.substr(0, split), path.substr(split), static_cast<int>(i)});
  }
  SortPathsAscending(entries);
  std::vector<std::string> result;
  for (const TQKPathEntry& entry : entries) result.push_back(paths[entry.index]);
  return result;
}

TEST(PathSort, Cases) {
  const struct {
    const char* name;
    std::vector<std::string> paths;
  } cases[] = {
      {"empty list", {}},
      {"one path", {"/a"}},
      {"upper case before lower case", {"/d/a.tmp", "/d/Z.tmp", "/d/B"}},
      {"a prefix before its extensions", {"/d/abcdefgh/x", "/d/abcdefgh", "/d/abcdefg", "/d/abc"}},
      {"differences at each byte of a digit",
       {"/12345678a", "/12345678", "/1234567", "/123456789", "/12345679", "/2"}},
      {"bytes above 127 after ASCII", {"/d/\xc3\xa9t\xc3\xa9", "/d/zoo", "/d/\xe6\x97\xa5"}},
      {"equal paths", {"/same/path/long/enough", "/other", "/same/path/long/enough"}},
      {"empty path first", {"/x", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = c.paths;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Sorted(c.paths));
  }
}

TEST(PathSort, ManyPathsWithLongSharedPrefixes) {
  std::mt19937 random(7);
  std::vector<std::string> paths;
  for (int i = 0; i < 20000; ++i) {
    std::string path = "/home/user/.cache/app" + std::to_string(random() % 13) + "/";
    const int depth = static_cast<int>(random() % 5);
    for (int d = 0; d < depth; ++d) path += std::string(random() % 9, 'a' + random() % 3) + "/";
    path += std::to_string(random() % 1000);
    paths.push_back(path);
  }
  std::vector<std::string> expected = paths;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, Sorted(paths));
}

}  // namespace
