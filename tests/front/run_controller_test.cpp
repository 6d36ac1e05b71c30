// The run controller over a real fixture drive, with a view that notes what it was asked to
// show: the stages, the progress during search and deletion, and the outcome of unattended
// runs (the program's exit status and the summary the desktop is told).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "front/qk_helper.h"
#include "front/run_controller.h"
#include "support/holding_child.h"
#include "support/pumping_owner.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

// A negative permille marks the search's text-only progress, and 0 or more is the deletion's
// progress in thousandths.
struct ShownProgress {
  std::string text;
  int permille;
};

// The view records each call so the tests can check what the controller asked it to show.
class NotingView : public TQKRunView {
 public:
  void SetIdleControls(bool idle) override { idle_ = idle; }
  void SetStatusLabel(const std::string& text) override { labels.push_back(text); }
  void SetStatusValue(const std::string& text) override { statusValue = text; }
  void ShowProgress(const std::string& text, int permille) override {
    progress.push_back({text, permille});
  }
  void WatchWorkers(bool) override {}
  // With no review callback set, the review is accepted.
  bool ShowReview(TQKFileList& list) override { return review ? review(list) : true; }
  void ShowReport(TQKFileList&, bool cancelled) override {
    reported = true;
    reportCancelled = cancelled;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void EndUnattended(const std::string& text, int status) override {
    summary = text;
    exitStatus = status;
  }

  std::function<bool(TQKFileList&)> review;
  bool idle_ = true;
  std::vector<std::string> labels;
  std::string statusValue;
  std::vector<ShownProgress> progress;
  std::vector<std::string> messages;
  bool reported = false;
  bool reportCancelled = false;
  std::string summary;
  int exitStatus = -1;
};

class RunControllerTest : public testing::Test {
 protected:
  RunControllerTest() {
    Helper = std::make_unique<TQKHelper>();
    drive_ = MakeFixtureDrive("drive");
    for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"}) {
      MakeDirs(drive_ + "/sub/deeper");
      std::ofstream(drive_ + "/" + name) << std::string(512 * 1024, 'x');
    }
    SetOwnerOfTree(drive_, kOrdinaryUid);
    TQKRecordConfig& settings = config_.Settings;
    settings.Drives.Entries = {TQKDriveEntry{1, drive_}};
    settings.Language = "en";
    settings.FileSearchMasks = {"*.tmp"};
    settings.Exceptions = {};
    settings.DeleteFiles.Mode = dmRemove;
    settings.DeleteFiles.ConformationDialog = 0;
    settings.Browsers = {};
    settings.Browsers.Options = {};
    settings.AdditionalOptions = {};
    settings.AdditionalOptions.FileSearchMasks = 1;
    // The run's messages reach the controller only when the owner pumps them, through RunOne.
    owner_.onMessage = [this](int message, const std::string& path) {
      controller_.HandleMessage(message, path);
    };
  }
  ~RunControllerTest() override { Helper.reset(); }

  void RunToTheEnd() {
    controller_.Run();
    while (controller_.Running()) owner_.RunOne();
  }
  bool Exists(const char* name) const { return access((drive_ + "/" + name).c_str(), F_OK) == 0; }

  std::string drive_;
  TQKConfig config_{MakeFixtureDir("config") + "/system.dat"};
  PumpingOwner owner_;
  NotingView view_;
  TQKRunController controller_{config_, owner_, view_};
};

TEST_F(RunControllerTest, ProgressOfTheSearchAndOfTheDeletion) {
  RunToTheEnd();
  EXPECT_EQ((std::vector<std::string>{"Find Files:", "Delete Files:", "Finished"}), view_.labels);
  std::vector<std::string> search;
  std::vector<int> permilles;
  for (const ShownProgress& shown : view_.progress) {
    if (shown.permille < 0 && !shown.text.empty()) search.push_back(shown.text);
    if (shown.permille >= 0) permilles.push_back(shown.permille);
  }
  ASSERT_FALSE(search.empty());
  EXPECT_EQ("0 entries found, 0 MB", search.front());
  EXPECT_EQ("3 entries found, 1.5 MB", search.back());
  ASSERT_GE(permilles.size(), 3u);  // the start and one step per entry
  EXPECT_EQ(0, permilles.front());
  EXPECT_TRUE(std::is_sorted(permilles.begin(), permilles.end()));
  // 666 is 2/3 of 1000 truncated, shown while the third of three entries is handled.
  EXPECT_EQ(666, permilles.back());  // handling the last of three
  EXPECT_EQ("", view_.progress.back().text);  // gone once the run has ended
  EXPECT_TRUE(view_.reported);
  EXPECT_TRUE(view_.idle_);
}

// A browser left alone because it runs is named when the run ends.
TEST_F(RunControllerTest, TheEndNamesARunningBrowser) {
  FixtureHome home;
  // The held child gives a live pid. The SingletonLock link, named host-pid, then makes Chromium
  // look as if it were running on this machine.
  const HoldingChild chromium([] { return true; });
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  WriteFile(home.Config() + "/chromium/Default/Cookies", "x");
  MakeSymlink(std::string(host) + "-" + std::to_string(chromium.Pid()),
              home.Config() + "/chromium/SingletonLock");
  config_.Settings.Browsers.Chrome = 1;
  config_.Settings.Browsers.Options.Cookies = 1;
  config_.InstalledBrowsers.Chrome = true;
  RunToTheEnd();
  EXPECT_EQ("Finished", view_.labels.back());
  EXPECT_EQ("Chromium is running: close it to clean its data", view_.statusValue);
}

// What the user does during an unattended run.
enum class Act {
  Nothing,
  CancelInSearch,
  CloseReview,
  RemoveOneInReview,  // it can't be deleted then
  CancelAfterOneDeleted,
};

struct UnattendedCase {
  const char* name;
  TQKDeleteMode mode;
  Act act;
  int status;
  const char* summary;
};

// This puts the case's name in gtest's messages instead of the struct's bytes.
void PrintTo(const UnattendedCase& c, std::ostream* out) { *out << c.name; }

class UnattendedRunTest : public RunControllerTest,
                          public testing::WithParamInterface<UnattendedCase> {
 protected:
  int Left() const {
    return Exists("a.tmp") + Exists("sub/b.tmp") + Exists("sub/deeper/c.tmp");
  }
};

TEST_P(UnattendedRunTest, ExitStatusAndSummary) {
  const UnattendedCase& c = GetParam();
  config_.Settings.DeleteFiles.Mode = c.mode;
  config_.Settings.DeleteFiles.ConformationDialog =
      c.act == Act::CloseReview || c.act == Act::RemoveOneInReview;
  // When the review is shown, it ticks every entry and then deletes a.tmp itself. That entry can
  // then no longer be cleaned, which gives "1 MB freed" and the note about the entries that were
  // left.
  view_.review = [&](TQKFileList& list) {
    if (c.act == Act::CloseReview) return false;
    for (int i = 0; i < list.Count(); ++i) list.Items(i).Ticked = true;
    unlink((drive_ + "/a.tmp").c_str());
    return true;
  };
  owner_.onMessage = [&](int message, const std::string& path) {
    // Cancel comes before HandleMessage on a non-empty current-path message. Left() == 2 means
    // exactly one file has been deleted, hence "0.5 MB freed" in that case.
    const bool cancel = message == WM_CURRENT_PATH && !path.empty() &&
                        ((c.act == Act::CancelInSearch) ||
                         (c.act == Act::CancelAfterOneDeleted && Left() == 2));
    if (cancel) controller_.Cancel();
    controller_.HandleMessage(message, path);
  };
  controller_.SetAutorun(true);
  RunToTheEnd();
  EXPECT_EQ(c.status, view_.exitStatus);
  EXPECT_EQ(c.status, controller_.ExitStatus());
  EXPECT_EQ(c.summary, view_.summary);
  EXPECT_FALSE(view_.reported);  // an unattended run has no report
}

// The generator names each instance after its case, so the names must stay valid gtest names made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnattendedRunTest,
    testing::Values(
        UnattendedCase{"removed", dmRemove, Act::Nothing, 0, "1.5 MB freed."},
        UnattendedCase{"trash", dmMoveToRecycleBin, Act::Nothing, 0,
                       "1.5 MB moved to the Trash."},
        UnattendedCase{"cancelled", dmRemove, Act::CancelInSearch, 1, "The run was cancelled."},
        UnattendedCase{"review_closed", dmMoveToRecycleBin, Act::CloseReview, 1,
                       "The run was cancelled."},
        UnattendedCase{"cancelled_in_deletion", dmRemove, Act::CancelAfterOneDeleted, 1,
                       "The run was cancelled. 0.5 MB freed."},
        UnattendedCase{"entry_left", dmRemove, Act::RemoveOneInReview, 1,
                       "1 MB freed. Some entries could not be cleaned."}),
    [](const testing::TestParamInfo<UnattendedCase>& info) { return info.param.name; });

TEST_F(RunControllerTest, MaskThatDoesNotCompileEndsAnUnattendedRunWithFailure) {
  // "[a-" does not compile, so Run stops at once: one message, exit status 1, and nothing deleted.
  config_.Settings.FileSearchMasks = {"[a-"};
  controller_.SetAutorun(true);
  controller_.Run();
  EXPECT_FALSE(controller_.Running());
  ASSERT_EQ(1u, view_.messages.size());
  EXPECT_NE(std::string::npos, view_.messages[0].find("'[a-' is an invalid mask"));
  EXPECT_EQ(1, view_.exitStatus);
  EXPECT_TRUE(view_.idle_);
  EXPECT_TRUE(Exists("a.tmp"));
}

// The end of an unattended run saves the settings once: when that fails, the text the desktop
// is told and the status name the failure after the summary, no message waits for an answer,
// the program exits with 1, and closing the window does not try again.
TEST_F(RunControllerTest, UnattendedRunThatCannotSaveTellsItOnce) {
  const std::string folder = MakeFixtureDir("read-only");
  ASSERT_EQ(0, mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr));
  // Bind-mounting the folder on itself and then remounting it read-only makes saving there fail
  // with "Read-only file system".
  ASSERT_EQ(0, mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr));
  config_.FileName = folder + "/system.dat";
  controller_.SetAutorun(true);
  RunToTheEnd();
  const std::string expected = "1.5 MB freed. The settings could not be saved: ";
  EXPECT_EQ(expected, view_.summary.substr(0, expected.size()));
  EXPECT_NE(std::string::npos, view_.summary.find("Read-only file system")) << view_.summary;
  EXPECT_EQ(view_.summary, view_.statusValue);
  EXPECT_EQ(std::vector<std::string>{}, view_.messages);
  EXPECT_EQ(1, view_.exitStatus);
  EXPECT_EQ(1, controller_.ExitStatus());

  // Making the folder writable again means that a second save at close would succeed. The missing
  // file therefore shows that no second save was tried.
  ASSERT_EQ(0, mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr));
  controller_.SaveSettingsAtClose();
  EXPECT_FALSE(sweepline::test::Exists(config_.FileName));
}

// A window closed after an attended run saves the settings.
TEST_F(RunControllerTest, ClosingAfterAnAttendedRunSaves) {
  // No SetAutorun here, so the run is attended, and the save happens only at close.
  RunToTheEnd();
  controller_.SaveSettingsAtClose();
  EXPECT_TRUE(sweepline::test::Exists(config_.FileName));
  EXPECT_EQ(0, controller_.ExitStatus());
}

}  // namespace
