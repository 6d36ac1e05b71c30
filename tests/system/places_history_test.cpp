// Firefox history removed inside a real places database: the visits and the history-only
// places go, the bookmarks with their places and keywords stay, and a database in use is not
// touched.
#include "system/places_history.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/sqlite.h"
#include "support/holding_child.h"
#include "support/config_cli_run.h"
#include "support/places_fixture.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace sweepline::test {
namespace {

// gtest builds a new fixture object for every test, so `places` is a new path and SetUp fills a
// new database for each test; a test that deletes rows or holds a lock never affects another.
class PlacesHistory : public testing::Test {
 protected:
  void SetUp() override { MakePlacesDatabase(places); }

  // Returns a query's result as one string: columns joined by "|", rows by newlines, NULL spelled
  // out. The expected rows below are written in this form, for example "1|2|NULL|0|" for a
  // bookmark row with no fk and an empty title.
  std::string Rows(const std::string& sql) const { return QueryRows(places, sql); }

  // Member initialisers run before SetUp, so the path already exists when MakePlacesDatabase fills
  // it.
  const std::string places = MakeFixtureDir("profile") + "/places.sqlite";
};

TEST_F(PlacesHistory, VisitsAndHistoryOnlyPlacesGoBookmarksStay) {
  // ASSERT, not EXPECT: if the removal did not report Cleaned, the table checks below would say
  // nothing about what it removed.
  ASSERT_EQ(InPlaceResult::Cleaned, RemoveFirefoxHistory(places));
  // Place 1 stays because bookmark 3 points at it (fk 1), and place 4 stays because keyword "k"
  // points at it. Both keep their row but lose their visit count (0) and last visit date (NULL).
  // Origins are kept only for these two hosts, and the annotations of place 1 and bookmark 3 stay.
  // Visits, input history and page metadata are emptied.
  const struct {
    const char* sql;
    const char* rows;
  } expected[] = {
      {"SELECT count(*) FROM moz_historyvisits", "0"},
      {"SELECT id, url, visit_count, last_visit_date FROM moz_places ORDER BY id",
       "1|https://bookmarked.example/|0|NULL\n4|https://keyword.example/?q=%s|0|NULL"},
      {"SELECT id, type, fk, parent, title FROM moz_bookmarks ORDER BY id",
       "1|2|NULL|0|\n2|2|NULL|1|toolbar\n3|1|1|2|Kept"},
      {"SELECT keyword, place_id FROM moz_keywords", "k|4"},
      {"SELECT host FROM moz_origins ORDER BY id", "bookmarked.example\nkeyword.example"},
      {"SELECT count(*) FROM moz_inputhistory", "0"},
      {"SELECT count(*) FROM moz_places_metadata", "0"},
      {"SELECT place_id, content FROM moz_annos", "1|file:///kept"},
      {"SELECT item_id, content FROM moz_items_annos", "3|note"},
  };
  // Streaming e.sql names the failing query, since all checks share one line.
  for (const auto& e : expected) EXPECT_EQ(e.rows, Rows(e.sql)) << e.sql;
  // integrity_check answers with the single row "ok" only when the rewritten file is consistent.
  EXPECT_EQ("ok", Rows("PRAGMA integrity_check"));
  // What was removed is overwritten, not merely unlinked inside the file.
  EXPECT_EQ(std::string::npos, ReadWholeText(places).find("visited.example"));
  // A -wal file may be absent or empty afterwards. If it held data, removed rows could still live
  // in the journal.
  EXPECT_FALSE(Exists(places + "-wal") && !ReadWholeText(places + "-wal").empty());
}

// A browser that ended without closing its database leaves the newest rows in the -wal file.
TEST_F(PlacesHistory, VisitsLeftInTheJournalOfACrashGoToo) {
  // The rows are written by a child process, so that its _exit can end the connection without
  // closing it. The parent keeps no connection open across the fork.
  const pid_t crashed = fork();
  if (crashed == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(places.c_str(), &db);
    sqlite3_exec(db,
                 "INSERT INTO moz_places (id, url, visit_count) "
                 "VALUES (9, 'https://crash.example/', 1);"
                 "INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (9, 9)",
                 nullptr, nullptr, nullptr);
    _exit(0);  // no close, no checkpoint
  }
  // fork returns -1 when no child could be made; then there is nothing to wait for.
  ASSERT_GT(crashed, 0);
  // Waiting makes sure the child's writes are finished before the journal is inspected.
  waitpid(crashed, nullptr, 0);
  // A non-empty journal is the case under test: the new rows exist only there, not yet in the main
  // file.
  ASSERT_FALSE(ReadWholeText(places + "-wal").empty());
  // A reader through SQLite sees the journal's rows, so place 9 is visible before the removal
  // runs.
  ASSERT_EQ("9", Rows("SELECT id FROM moz_places WHERE url LIKE '%crash%'"));

  ASSERT_EQ(InPlaceResult::Cleaned, RemoveFirefoxHistory(places));
  EXPECT_EQ("", Rows("SELECT id FROM moz_places WHERE url LIKE '%crash%'"));
  EXPECT_EQ("0", Rows("SELECT count(*) FROM moz_historyvisits"));
  // The removed host must be gone from the main file's bytes as well, not only from query results.
  EXPECT_EQ(std::string::npos, ReadWholeText(places).find("crash.example"));
}

TEST_F(PlacesHistory, ADatabaseInUseIsNotTouched) {
  // Baseline taken before the lock, to compare with the count after the refused removal.
  const std::string before = Rows("SELECT count(*) FROM moz_historyvisits");
  {
    // The enclosing block bounds the holder's lifetime, so the count after the block is read once
    // the holder is gone.
    const HoldingChild firefox([&] { return LockDatabaseAsBrowser(places); });
    EXPECT_EQ(InPlaceResult::InUse, RemoveFirefoxHistory(places));
  }
  // 7 is the number of visits the fixture creates. Checking it shows the baseline really held
  // visits, so the equality below is meaningful.
  EXPECT_EQ("7", before);
  EXPECT_EQ(before, Rows("SELECT count(*) FROM moz_historyvisits"));
}

TEST_F(PlacesHistory, WhatIsNoPlacesDatabaseIsLeftAlone) {
  const std::string dir = MakeFixtureDir("not-places");
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((dir + "/other.sqlite").c_str(), &other));
  // A real SQLite file with a moz_places table but none of the other places tables is still
  // reported as Damaged and is left untouched.
  sqlite3_exec(other, "CREATE TABLE moz_places (id INTEGER); INSERT INTO moz_places VALUES (1)",
               nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Plain text under a .sqlite name is not a database either, and is also Damaged.
  WriteFile(dir + "/text.sqlite", "not a database at all, just some text to fill a page");
  // A symlink to the real places file gives Failed. The visit count checked afterwards proves the
  // link was not followed.
  MakeSymlink(places, dir + "/link.sqlite");
  const struct {
    const char* name;
    InPlaceResult result;
  } cases[] = {{"other.sqlite", InPlaceResult::Damaged},
               {"text.sqlite", InPlaceResult::Damaged},
               {"link.sqlite", InPlaceResult::Failed},
               {"missing.sqlite", InPlaceResult::Failed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, RemoveFirefoxHistory(dir + "/" + c.name));
  }
  // The look-alike database keeps its one row, so Damaged means nothing was changed.
  EXPECT_EQ("1", QueryRows(dir + "/other.sqlite", "SELECT id FROM moz_places"));
  EXPECT_EQ("7", Rows("SELECT count(*) FROM moz_historyvisits")) << "the link was followed";
  // A missing path gives Failed and must not be created by the attempt.
  EXPECT_FALSE(Exists(dir + "/missing.sqlite"));
}

}  // namespace
}  // namespace sweepline::test
