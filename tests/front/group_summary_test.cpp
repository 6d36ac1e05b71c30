// The review's summary by group over real records, and each group's three-state tick: what it
// shows for none, some and all of its entries ticked, and what ticking it by hand does.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/qk_files.h"
#include "front/group_summary.h"
#include "front/record_columns.h"

namespace {

constexpr uint8_t kTemporary = 16, kCache = 2, kLogs = 19;

// Three groups, none of whose entries is ticked yet: three temporary files, two cache
// entries, one log.
class GroupTicks : public testing::Test {
 protected:
  GroupTicks() {
    config_.Settings.Exceptions.FileMasks.clear();
    config_.Settings.DeleteFiles.ConformationDialog = 1;  // records start unticked
    for (const char* name : {"/tmp/a.tmp", "/tmp/b.tmp", "/tmp/c.tmp"})
      list_.Add(name, 100, 0, kTemporary);
    for (const char* name : {"/home/u/.cache/x", "/home/u/.cache/y"})
      list_.Add(name, 10, 0, kCache);
    list_.Add("/var/log/syslog.1", 1, 0, kLogs);
  }

  // The summary's line of `group`.
  TQKGroupSummary Line(uint8_t group) const {
    for (const TQKGroupSummary& line : SummarizeGroups(list_))
      if (line.Group == group) return line;
    ADD_FAILURE() << "no line for group " << int{group};
    return {};
  }
  // Ticks the records at `indexes`.
  void Tick(std::initializer_list<int> indexes) {
    for (int i : indexes) list_.Items(i).Ticked = true;
  }
  // What a click on the tick of `group` does to its entries.
  void Toggle(uint8_t group) { TickGroup(list_, group, TickAllOnToggle(Line(group))); }

  TQKConfig config_{""};
  TQKFileList list_{config_};
};

TEST_F(GroupTicks, ShowsNoneSomeOrAllTicked) {
  const struct {
    const char* what;
    std::initializer_list<int> ticked;
    TQKGroupTick temporary, cache, logs;
  } cases[] = {
      {"nothing ticked", {}, TQKGroupTick::None, TQKGroupTick::None, TQKGroupTick::None},
      {"one of three, one of two", {1, 4}, TQKGroupTick::Some, TQKGroupTick::Some,
       TQKGroupTick::None},
      {"two of three, the only log", {0, 2, 5}, TQKGroupTick::Some, TQKGroupTick::None,
       TQKGroupTick::All},
      {"every entry", {0, 1, 2, 3, 4, 5}, TQKGroupTick::All, TQKGroupTick::All,
       TQKGroupTick::All},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < list_.Count(); ++i) list_.Items(i).Ticked = false;
    Tick(c.ticked);
    EXPECT_EQ(c.temporary, GroupTickOf(Line(kTemporary)));
    EXPECT_EQ(c.cache, GroupTickOf(Line(kCache)));
    EXPECT_EQ(c.logs, GroupTickOf(Line(kLogs)));
  }
}

// A click on a group that is partly ticked ticks the rest of it; the next click unticks the
// whole group; the other groups keep their ticks throughout.
TEST_F(GroupTicks, ClickTicksAPartlyTickedGroupThenUnticksIt) {
  Tick({1, 3});
  Toggle(kTemporary);
  EXPECT_EQ(TQKGroupTick::All, GroupTickOf(Line(kTemporary)));
  EXPECT_EQ(300, Line(kTemporary).TickedBytes);
  Toggle(kTemporary);
  EXPECT_EQ(TQKGroupTick::None, GroupTickOf(Line(kTemporary)));
  EXPECT_EQ(0, Line(kTemporary).TickedBytes);
  Toggle(kTemporary);
  EXPECT_EQ(TQKGroupTick::All, GroupTickOf(Line(kTemporary)));
  EXPECT_EQ(TQKGroupTick::Some, GroupTickOf(Line(kCache)));
  EXPECT_EQ(TQKGroupTick::None, GroupTickOf(Line(kLogs)));
  EXPECT_EQ(310, TickedBytesOf(SummarizeGroups(list_)));
}

// The entries the administrator helper found are groups of their own beside the user's
// entries of the same sweep: counted, ticked and filtered apart from them.
TEST_F(GroupTicks, TheAdministratorsEntriesOfAGroupAreAGroupOfTheirOwn) {
  list_.Items(2).Admin = true;  // /tmp/c.tmp
  std::vector<std::pair<int, int>> keysAndCounts;
  for (const TQKGroupSummary& line : SummarizeGroups(list_))
    keysAndCounts.emplace_back(line.Key(), line.Count);
  const std::vector<std::pair<int, int>> expected = {
      {kCache, 2}, {kTemporary, 2}, {kLogs, 1}, {kTemporary + kGroupCount, 1}};
  EXPECT_EQ(expected, keysAndCounts);

  const TQKRecordFilter adminTemporary{kTemporary + kGroupCount, ""};
  const TQKRecordFilter userTemporary{kTemporary, ""};
  EXPECT_TRUE(adminTemporary.Accepts(list_.Items(2)));
  EXPECT_FALSE(adminTemporary.Accepts(list_.Items(0)));
  EXPECT_FALSE(userTemporary.Accepts(list_.Items(2)));

  EXPECT_EQ(100, TickGroup(list_, kTemporary + kGroupCount, true));
  EXPECT_TRUE(list_.Items(2).Ticked);
  EXPECT_FALSE(list_.Items(0).Ticked || list_.Items(1).Ticked);
  EXPECT_EQ(200, TickGroup(list_, kTemporary, true));
  EXPECT_EQ(-100, TickGroup(list_, kTemporary + kGroupCount, false));
  EXPECT_TRUE(list_.Items(0).Ticked && list_.Items(1).Ticked);
}

// A summary kept up to date tick by tick, and group by group, says what a fresh one says.
TEST_F(GroupTicks, ASummaryKeptUpToDateEqualsAFreshOne) {
  list_.Items(5).Admin = true;  // the log: the administrator's
  std::vector<TQKGroupSummary> kept = SummarizeGroups(list_);
  const auto same = [&] {
    const std::vector<TQKGroupSummary> fresh = SummarizeGroups(list_);
    ASSERT_EQ(fresh.size(), kept.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      SCOPED_TRACE(fresh[i].Key());
      EXPECT_EQ(fresh[i].Ticked, kept[i].Ticked);
      EXPECT_EQ(fresh[i].TickedBytes, kept[i].TickedBytes);
    }
  };
  for (int i : {0, 3, 5, 0, 4}) {
    SCOPED_TRACE(i);
    list_.Items(i).Ticked = !list_.Items(i).Ticked;
    CountTickChange(kept, list_.Items(i));
    same();
  }
  for (const bool ticked : {true, false}) {
    TickGroup(list_, kTemporary, ticked);
    for (TQKGroupSummary& line : kept)
      if (line.Key() == kTemporary) CountGroupTick(line, ticked);
    same();
  }
  // Rows ticked at once: a few are counted one by one, many by a fresh summary.
  for (int i = 0; i < 40; ++i) list_.Add("/tmp/more-" + std::to_string(i), 5, 0, kTemporary);
  kept = SummarizeGroups(list_);
  const auto recordOf = [this](int row) -> const TQKRecordFile& { return list_.Items(row); };
  for (const std::vector<int>& rows : {std::vector<int>{2, 44}, std::vector<int>{0, 1, 3, 4, 5}}) {
    SCOPED_TRACE(rows.size());
    for (int row : rows) list_.Items(row).Ticked = !list_.Items(row).Ticked;
    CountRowTicks(kept, list_, rows, recordOf);
    same();
  }
}

}  // namespace
