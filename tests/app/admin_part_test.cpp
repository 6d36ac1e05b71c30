// The caller's side of the administrator helper (AdminPart), against stand-in helpers that
// speak the protocol as scripts: the records join the run's list once each, marked, only the
// ticked ones are asked for, and a helper that is refused, ends early or breaks the protocol
// is reported with what it did until then.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "front/admin_part.h"
#include "front/admin_protocol.h"
#include "support/admin_stand_in.h"

namespace {

using namespace sweepline::test;

// A default configuration with an empty file name, and a file list made from it after every record
// is set ticked. Each test builds its own.
struct UserRun {
  TQKConfig config{""};
  std::unique_ptr<TQKFileList> list;
  UserRun() {
    config.Settings.DeleteFiles.ConformationDialog = 0;  // every record ticked
    list = std::make_unique<TQKFileList>(config);
  }
};

TEST(AdminPart, AddsTheHelpersRecordsThatTheUsersPartHasNotAndAsksOnlyForTheTicked) {
  // The script answers the search with three records numbered in that order. It saves the one
  // command line it reads for Received, then reports record 2 deleted and the deletion finished.
  StandIn helper(SearchAnswers({"/d/own.tmp", "/d/bob.tmp", "/d/carl.tmp"}) +
                 "read command\necho \"$command\" > $FOLDER/received\n"
                 "echo '{\"event\":\"result\",\"number\":2,\"deleted\":true,\"reason\":0}'\n"
                 "echo '{\"event\":\"deleted\",\"cancelled\":false}'\n");
  UserRun run;
  // The user's own search already holds this path, so the helper's record of it must not be added
  // again: the list has three items, not four, and item 0 is not marked Admin.
  run.list->Add("/d/own.tmp", 4, kKindFile, grSearchMasks);
  AdminPart admin(helper.Command());
  admin.StartSearch(run.config.Settings);
  std::vector<std::string> notSearched;
  // FinishSearch must follow StartSearch; it merges the helper's records into the list.
  ASSERT_EQ(AdminOutcome::Done, admin.FinishSearch(*run.list, notSearched)) << admin.Problem();
  ASSERT_EQ(3, run.list->Count());
  EXPECT_FALSE(run.list->Items(0).Admin);
  EXPECT_TRUE(run.list->Items(1).PathIs("/d/bob.tmp") && run.list->Items(1).Admin);
  EXPECT_TRUE(run.list->Items(2).PathIs("/d/carl.tmp") && run.list->Items(2).Admin);
  // Unticking bob leaves only carl's number in the single delete line sent.
  run.list->Items(1).Ticked = false;
  EXPECT_EQ(AdminOutcome::Done, admin.Delete(*run.list)) << admin.Problem();
  EXPECT_EQ(AdminDeleteLine({2}), helper.Received());
  EXPECT_TRUE(run.list->Items(2).Deleted);
  EXPECT_FALSE(run.list->Items(1).Deleted);
}

TEST(AdminPart, AHelperThatEndsHalfwayLeavesTheRestReportedAsNotDeleted) {
  // After one result for record 1 the script kills itself, so no deleted event comes. The record
  // never answered for is marked ndHelperEnded, and the one answered stays deleted.
  StandIn helper(SearchAnswers({"/d/a.tmp", "/d/b.tmp"}) +
                 "read command\n"
                 "echo '{\"event\":\"result\",\"number\":1,\"deleted\":true,\"reason\":0}'\n"
                 "kill -KILL $$\n");
  UserRun run;
  AdminPart admin(helper.Command());
  admin.StartSearch(run.config.Settings);
  std::vector<std::string> notSearched;
  ASSERT_EQ(AdminOutcome::Done, admin.FinishSearch(*run.list, notSearched));
  EXPECT_EQ(AdminOutcome::Ended, admin.Delete(*run.list));
  EXPECT_NE(std::string::npos, admin.Problem().find("ended")) << admin.Problem();
  EXPECT_TRUE(run.list->Items(1).Deleted);
  EXPECT_FALSE(run.list->Items(0).Deleted);
  EXPECT_EQ(ndHelperEnded, run.list->Items(0).NotDeleted);
}

// How pkexec and the helper end before a search: each is told apart and adds nothing.
TEST(AdminPart, TellsWhyTheHelperDidNotSearch) {
  // Exit 126 and exit 127 are told apart as Dismissed and Refused. An error event, a killed
  // helper, an unparsable line, an unknown event or a record the checks reject all end as Ended,
  // and in every case the list stays empty.
  const struct {
    const char* what;
    std::string script;
    AdminOutcome outcome;
  } cases[] = {
      {"authentication dismissed", "exit 126\n", AdminOutcome::Dismissed},
      {"not authorized", "exit 127\n", AdminOutcome::Refused},
      {"the helper refused", "echo '{\"event\":\"error\",\"message\":\"no\"}'\nexit 1\n",
       AdminOutcome::Ended},
      {"killed", "read search\necho '{\"event\":\"ready\"}'\nkill -KILL $$\n", AdminOutcome::Ended},
      {"a broken line", "echo '{\"event\":\"ready\"'\n", AdminOutcome::Ended},
      {"an unknown event", "echo '{\"event\":\"delete\",\"path\":\"2f\"}'\n", AdminOutcome::Ended},
      {"a record out of range",
       "echo '{\"event\":\"record\",\"number\":0,\"path\":\"2f\",\"size\":-1,\"kind\":0,"
       "\"group\":0}'\n", AdminOutcome::Ended},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StandIn helper(c.script);
    UserRun run;
    AdminPart admin(helper.Command());
    admin.StartSearch(run.config.Settings);
    std::vector<std::string> notSearched;
    EXPECT_EQ(c.outcome, admin.FinishSearch(*run.list, notSearched));
    EXPECT_EQ(0, run.list->Count());
  }
}

TEST(AdminPart, AMissingPkexecIsReported) {
  UserRun run;
  // The first argument names no existing program, so nothing starts: the outcome is NotStarted,
  // with a problem text to show.
  AdminPart admin({"/nonexistent/pkexec", "/nonexistent/helper"});
  admin.StartSearch(run.config.Settings);
  std::vector<std::string> notSearched;
  EXPECT_EQ(AdminOutcome::NotStarted, admin.FinishSearch(*run.list, notSearched));
  EXPECT_NE("", admin.Problem());
}

}  // namespace
