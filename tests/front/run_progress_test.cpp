// The run's figures over a real found-file list: what the search has found so far, and how
// far the deletion is when the delete thread reaches a given record.
#include <gtest/gtest.h>

#include "engine/qk_files.h"
#include "front/run_progress.h"

namespace {

using Clock = TQKRunProgress::Clock;

class RunProgressTest : public testing::Test {
 protected:
  RunProgressTest() {
    config_.Settings.DeleteFiles.ConformationDialog = 1;  // records start unticked
    config_.Settings.Exceptions.FileMasks.clear();
  }
  void Add(const std::string& path, int64_t size, bool ticked) {
    list_.Add(path, size, 0, 0);
    list_.Items(list_.Count() - 1).Ticked = ticked;
  }
  TQKConfig config_{""};
  TQKFileList list_{config_};
  TQKRunProgress progress_;
};

TEST_F(RunProgressTest, SearchCountsEachRecordOnceAndForgetsWithdrawnOnes) {
  progress_.StartSearch();
  Add("/d/a", 100, false);
  Add("/d/b", 20, false);
  progress_.CountFound(list_);
  EXPECT_EQ(2, progress_.Found());
  EXPECT_EQ(120, progress_.FoundBytes());
  progress_.CountFound(list_);  // nothing new
  Add("/d/c", 3, false);
  progress_.CountFound(list_);
  EXPECT_EQ(3, progress_.Found());
  EXPECT_EQ(123, progress_.FoundBytes());
  list_.Withdraw(0);  // a folder that turned out to hold what must stay, counted before
  progress_.CountFound(list_);
  EXPECT_EQ(2, progress_.Found());
  EXPECT_EQ(23, progress_.FoundBytes());
}

// The delete thread works from the last record to the first and skips unticked ones.
TEST_F(RunProgressTest, DeletionCountsTheTickedRecordsBehindTheOneReached) {
  Add("/d/a", 100, true);
  Add("/d/b", 500, false);
  Add("/d/c", 300, true);
  Add("/d/d", 600, true);
  const Clock::time_point start = Clock::now();
  progress_.StartDelete(list_, start);
  EXPECT_EQ(3, progress_.Total());
  EXPECT_EQ(1000, progress_.TotalBytes());

  struct Step {
    const char* path;
    int done;
    int64_t doneBytes;
    int permille;
  };
  const Step steps[] = {
      {"/d/d", 0, 0, 0},
      {"/d/c", 1, 600, 600},
      {"/d/b", 1, 600, 600},  // unticked: not a path the delete thread hands over
      {"/elsewhere", 1, 600, 600},
      {"/d/a", 2, 900, 900},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.path);
    progress_.ReachedPath(list_, step.path, start);
    EXPECT_EQ(step.done, progress_.Done());
    EXPECT_EQ(step.doneBytes, progress_.DoneBytes());
    EXPECT_EQ(step.permille, progress_.Permille());
  }
}

TEST_F(RunProgressTest, EntriesCountWhenNothingHasASize) {
  Add("/d/a", 0, true);
  Add("/d/b", 0, true);
  progress_.StartDelete(list_, Clock::now());
  progress_.ReachedPath(list_, "/d/a", Clock::now());
  EXPECT_EQ(500, progress_.Permille());
}

TEST_F(RunProgressTest, TimeLeftFollowsThePaceOnceThereIsOne) {
  Add("/d/a", 100, true);
  Add("/d/b", 100, true);
  Add("/d/c", 200, true);
  const Clock::time_point start = Clock::now();
  progress_.StartDelete(list_, start);
  EXPECT_EQ(-1, progress_.SecondsLeft());  // nothing done yet
  progress_.ReachedPath(list_, "/d/b", start + std::chrono::milliseconds(500));
  EXPECT_EQ(-1, progress_.SecondsLeft());  // half done, but too early to tell
  progress_.ReachedPath(list_, "/d/a", start + std::chrono::seconds(6));
  EXPECT_EQ(2, progress_.SecondsLeft());  // 3/4 done in 6 s: 2 s for the last quarter
}

// The administrator helper's records (after the user's, as they join the list last) are the
// helper's to handle: the user's delete thread passing them counts none of them; each result
// of the helper counts its own.
TEST_F(RunProgressTest, TheHelpersRecordsCountOnlyAsTheHelperHandlesThem) {
  Add("/d/a", 100, true);
  Add("/d/b", 200, true);
  Add("/root/c", 300, true);
  Add("/root/d", 400, true);
  list_.Items(2).Admin = list_.Items(3).Admin = true;
  const Clock::time_point start = Clock::now();
  progress_.StartDelete(list_, start);
  progress_.ReachedPath(list_, "/d/b", start);
  EXPECT_EQ(0, progress_.Done());
  progress_.ReachedPath(list_, "/d/a", start);
  EXPECT_EQ(1, progress_.Done());
  EXPECT_EQ(200, progress_.DoneBytes());
  progress_.AdminHandled(400, start);
  EXPECT_EQ(2, progress_.Done());
  EXPECT_EQ(600, progress_.DoneBytes());
  EXPECT_EQ(600, progress_.Permille());
}

}  // namespace
