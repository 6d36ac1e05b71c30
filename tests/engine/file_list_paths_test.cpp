// The paths of the found-file list: kept once per folder and once per name, read back whole,
// and recorded once per run, whatever the adds and withdrawals in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/qk_files.h"
#include "platform/path_text.h"

namespace {

// `parts` joined by the platform's separator: {"", "a", "b"} gives "/a/b" on Linux.
std::string P(std::initializer_list<std::string> parts) {
  std::string path;
  for (const std::string& part : parts) {
    if (&part != parts.begin()) path += kPathSeparator;
    path += part;
  }
  return path;
}

class FileListPaths : public ::testing::Test {
 protected:
  FileListPaths() : config_("nonexistent-sweepline-test.dat") {
    config_.Settings.Exceptions.FileMasks.clear();
  }

  // The paths of the list's records, in order.
  static std::vector<std::string> PathsOf(const TQKFileList& list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list.Count(); ++i) paths.push_back(list.Items(i).Path());
    return paths;
  }

  TQKConfig config_;
};

TEST_F(FileListPaths, EachPathReadsBackAsItWasGiven) {
  const std::string longName(70000, 'n');  // beyond a block of the list's text store
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += P({"", "folder" + std::to_string(i)});
  const struct {
    const char* what;
    std::string path;
    std::string folder;  // what Folder() gives
  } cases[] = {
      {"plain", P({"", "a", "b.tmp"}), P({"", "a", ""})},
      {"at the root", P({"", "x"}), P({"", ""})},
      {"no separator", "bare.tmp", ""},
      {"trailing separator", P({"", "dir", ""}), P({"", "dir", ""})},
      {"long name", P({"", "d", longName}), P({"", "d", ""})},
      {"deep folder", deep + P({"", "leaf"}), deep + P({"", ""})},
      {"bytes above 127", P({"", "\xc3\xa9", "\xff.bak"}), P({"", "\xc3\xa9", ""})},
  };
  TQKFileList list(config_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(list.Add(c.path, 1, kKindFile, grSearchMasks));
    const TQKRecordFile& record = list.Items(list.Count() - 1);
    EXPECT_EQ(c.path, record.Path());
    EXPECT_EQ(c.folder, record.Folder());
    EXPECT_EQ(c.path.substr(c.folder.size()), record.Name());
    EXPECT_TRUE(record.PathIs(c.path));
    EXPECT_FALSE(record.PathIs(c.path + "x"));
    EXPECT_FALSE(list.Add(c.path, 1, kKindFile, grSystemLog));
  }
}

// The same text split at another separator is another path; the same name in another folder
// is another entry; the same path from another sweep is the one already recorded.
TEST_F(FileListPaths, OnePathIsRecordedOnceWhereverItsPiecesComeFrom) {
  TQKFileList list(config_);
  EXPECT_TRUE(list.Add(P({"", "ab", "c"}), 0, kKindFile, grSearchMasks));
  EXPECT_TRUE(list.Add(P({"", "a", "bc"}), 0, kKindFile, grSearchMasks));
  EXPECT_TRUE(list.Add(P({"", "a", "b", "c"}), 0, kKindFile, grSearchMasks));
  EXPECT_TRUE(list.Add(P({"", "other", "c"}), 0, kKindFile, grTemporaryDirectory));
  EXPECT_TRUE(list.Add(P({"", "ab"}), 0, kKindDirectory, grTemporaryDirectory));
  EXPECT_FALSE(list.Add(P({"", "ab", "c"}), 0, kKindFile, grTemporaryDirectory));
  EXPECT_FALSE(list.Add(P({"", "a", "bc"}), 0, kKindFile, grRecycleBin));
  EXPECT_FALSE(list.Add(P({"", "ab"}), 0, kKindFile, grSearchMasks));
  EXPECT_EQ(5, list.Count());
  EXPECT_EQ(grSearchMasks, list.Items(0).Group);
  EXPECT_EQ(kKindDirectory, list.Items(4).Kind);
}

// A withdrawn folder's path can be recorded again; the records after it keep theirs.
TEST_F(FileListPaths, WithdrawnPathsCanComeBackAndTheOthersStay) {
  TQKFileList list(config_);
  const std::vector<std::string> paths = {P({"", "t", "d"}), P({"", "t", "d", "a"}),
                                          P({"", "t", "d", "b"}), P({"", "t", "e"})};
  for (const std::string& path : paths) ASSERT_TRUE(list.Add(path, 0, kKindFile, grSearchMasks));
  list.Withdraw(0);  // the first
  list.Withdraw(2);  // the last
  EXPECT_EQ((std::vector<std::string>{paths[1], paths[2]}), PathsOf(list));
  EXPECT_TRUE(list.Add(paths[3], 0, kKindFile, grSystemLog));
  EXPECT_TRUE(list.Add(paths[0], 0, kKindDirectory, grSystemLog));
  for (const std::string& path : paths) EXPECT_FALSE(list.Add(path, 0, kKindFile, grSearchMasks));
  EXPECT_EQ((std::vector<std::string>{paths[1], paths[2], paths[3], paths[0]}), PathsOf(list));
  EXPECT_EQ(kKindDirectory, list.Items(3).Kind);
}

// Many adds (half of them again, from another sweep) and withdrawals, against a plain model
// of the list: across the record blocks, the text blocks and the growth of the path set; the
// list's running totals stay those of the records it keeps.
TEST_F(FileListPaths, ManyAddsAndWithdrawalsMatchAPlainModel) {
  std::mt19937 random(11);
  std::vector<std::string> folders;
  for (int i = 0; i < 300; ++i)
    folders.push_back(P({"", "drive", "f" + std::to_string(i % 17), std::to_string(i), ""}));
  TQKFileList list(config_);
  std::vector<std::string> model;
  std::set<std::string> known;
  for (int step = 0; step < 60000; ++step) {
    if (random() % 50 == 0 && !model.empty()) {
      // A folder withdrawn with its last few records after it, as the walk does.
      const size_t back = random() % std::min<size_t>(model.size(), 40);
      const int index = static_cast<int>(model.size() - 1 - back);
      list.Withdraw(index);
      known.erase(model[index]);
      model.erase(model.begin() + index);
      continue;
    }
    const std::string name(1 + random() % 200, static_cast<char>('a' + random() % 3));
    const std::string path =
        folders[random() % folders.size()] + name + std::to_string(random() % 4);
    const bool isNew = known.insert(path).second;
    ASSERT_EQ(isNew, list.Add(path, static_cast<int64_t>(path.size()), kKindFile,
                              grSearchMasks)) << path;
    if (isNew) model.push_back(path);
  }
  ASSERT_EQ(model, PathsOf(list));
  const TQKRecordTotals kept = TotalsOf(list, RecordSelection::All);
  EXPECT_EQ(kept.count, list.Totals().count);
  EXPECT_EQ(kept.size, list.Totals().size);
  for (const std::string& path : model) EXPECT_FALSE(list.Add(path, 0, kKindFile, grSystemLog));
}

}  // namespace
