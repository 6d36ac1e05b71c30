// The path sort of the file lists: byte order, exactly as comparing the whole paths gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "front/path_sort.h"

namespace {

// How the entries number their folders: each its own number (a folder's text repeated), or
// each folder's text once, shared by all its entries wherever they stand, as the list keeps
// them.
enum class Folders { Apart, Shared };

// Sorted turns each path into the list's two-piece form: a folder number that indexes `texts`,
// plus the name's length and a pointer into the caller's string. It then maps the indices that
// SortPathsAscending returns back to the whole paths, so the tests can compare the result with a
// plain string sort.
std::vector<std::string> Sorted(const std::vector<std::string>& paths,
                                Folders folders = Folders::Apart) {
  // Each path in the two pieces the list keeps: up to its last separator, and the rest.
  std::map<std::string_view, uint32_t> numbers;
  std::vector<std::string_view> texts;
  std::vector<TQKPathEntry> entries;
  for (const std::string& whole : paths) {
    const std::string_view path = whole;
    // For "/d/sub/x" the split is 7, giving the folder "/d/sub/" and the name "x". With no
    // separator, npos + 1 wraps to 0, so the folder is empty and the name is the whole path.
    const size_t split = path.find_last_of("/\\") + 1;  // 0 without a separator
    const std::string_view folder = path.substr(0, split);
    uint32_t number = static_cast<uint32_t>(texts.size());
    // emplace keeps the first number given to a folder text, so in Shared mode a repeated folder
    // gets its earlier number back. For "/d/a" then "/d/b" both entries get 0, and texts is
    // {"/d/"}.
    if (folders == Folders::Shared) number = numbers.emplace(folder, number).first->second;
    // A folder text is added only when a new number was handed out, which keeps each number equal
    // to its text's index.
    if (number == texts.size()) texts.push_back(folder);
    const std::string_view name = path.substr(split);
    // One entry is pushed per path, in order, so an index into entries is also an index into
    // paths.
    entries.push_back({number, static_cast<uint32_t>(name.size()), name.data()});
  }
  std::vector<std::string> result;
  for (uint32_t i : SortPathsAscending(texts, entries)) result.push_back(paths[i]);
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
    // std::string compares its chars as unsigned bytes, so this is the byte order the cases
    // expect, with bytes above 127 after ASCII.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Sorted(c.paths));
  }
}

TEST(PathSort, WhereFoldersAndNamesMeet) {
  const struct {
    const char* name;
    std::vector<std::string> paths;
  } cases[] = {
      {"names that are prefixes of each other",
       {"/d/ab", "/d/a", "/d/abc", "/d/abcdefghijk", "/d/abcdefgh", "/d/", "/d/abcdefghi"}},
      {"a file beside a folder of the same name and its neighbours",
       {"/d/sub/x", "/d/sub", "/d/sub-x", "/d/sub.x", "/d/sub x", "/d/sub0", "/d/sub/a/b",
        "/d/subz"}},
      {"bytes below the separator sort before the folder's contents",
       {"/top/folder/inner/f", "/top/folder!", "/top/folder-", "/top/folder/f", "/top/folder.",
        "/top/folder", "/top/folder/inner"}},
      {"upper case before lower case, in folders and names",
       {"/Data/b", "/data/a", "/data/B", "/DATA/c", "/data/b/C", "/data/b/c"}},
      {"one folder in runs apart",
       {"/var/tmp/long-folder-name/z", "/var/tmp/other/a", "/var/tmp/long-folder-name/a",
        "/var/tmp/long-folder-name/m/n", "/var/tmp/long-folder-name/b", "/var/tmp/other/z",
        "/var/tmp/long-folder-name/a"}},
      {"folders only one entry apart in length",
       {"/abcdefg/x", "/abcdefgh/x", "/abcdefg/", "/abcdefgh/", "/abcdefghx"}},
      {"windows separators after the upper-case letters, before the lower-case ones",
       {"C:\\Temp\\a.tmp", "C:\\Temp\\Z\\b", "C:\\TempZ", "C:\\Temp_", "C:\\Tempa",
        "C:\\Temp\\sub\\c", "C:\\Temp\\sub", "C:\\Temp\\sub.txt", "C:\\Temp\\a.tmp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = c.paths;
    std::sort(expected.begin(), expected.end());
    // Each case runs under both numberings, so the order must not depend on whether equal folders
    // share a number.
    for (const Folders folders : {Folders::Apart, Folders::Shared})
      EXPECT_EQ(expected, Sorted(c.paths, folders));
  }
}

TEST(PathSort, ManyPathsWithLongSharedPrefixes) {
  // The fixed seed makes the 20000 paths the same on every run.
  std::mt19937 random(7);
  std::vector<std::string> paths;
  for (int i = 0; i < 20000; ++i) {
    std::string path = "/home/user/.cache/app" + std::to_string(random() % 13) + "/";
    const int depth = static_cast<int>(random() % 5);
    // Each level repeats one of 'a' to 'c' zero to eight times, so a level can be empty and give
    // "//". Many paths then share long prefixes and differ only deep inside.
    for (int d = 0; d < depth; ++d) path += std::string(random() % 9, 'a' + random() % 3) + "/";
    path += std::to_string(random() % 1000);
    paths.push_back(path);
  }
  std::vector<std::string> expected = paths;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, Sorted(paths));
  EXPECT_EQ(expected, Sorted(paths, Folders::Shared));
}

}  // namespace
