// The administrator's part in the main window, with a stand-in helper in place of pkexec and
// the installed helper: the button appears after an ordinary user's run that left something
// to the administrator; pressing it merges the helper's records into the review, marked and
// in groups of their own; Next deletes the user's part here and asks the helper for exactly
// its ticked records; a refused or dismissed authentication is said and the user's part goes on.
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

#include "front/admin_protocol.h"
#include "support/admin_stand_in.h"
#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// The whole process (all its threads) runs as the ordinary user while this lives; root is
// kept as the saved id to come back to.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    chmod(SandboxRoot().c_str(), 0755);  // the sandbox is private to root until now
    ok_ = setresgid(kOrdinaryUid, kOrdinaryUid, 0) == 0 &&
          setresuid(kOrdinaryUid, kOrdinaryUid, 0) == 0;
  }
  ~AsOrdinaryUser() {
    if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0) std::abort();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

QString StatusLabel(QWidget* main) {
  return Child<QLabel>(main, "pnlStatusLabel")->text();
}

// What the review showed: each path's group, and the groups of the summary.
struct Review {
  QMap<QString, QString> groups;
  QStringList summary;
};

// The group of each path of a list whose paths are in `pathColumn`.
QMap<QString, QString> GroupsByPath(QAbstractItemView* view, int pathColumn) {
  const QStringList paths = ColumnTexts(view, pathColumn);
  const QStringList groups = ColumnTexts(view, pathColumn + 1);
  QMap<QString, QString> byPath;
  for (int i = 0; i < paths.size(); ++i) byPath[paths[i]] = groups[i];
  return byPath;
}

class AdminWindow : public testing::Test {
 protected:
  // A drive whose "mine" folder the ordinary user may clean, and whose "locked" folder holds a
  // file of that user that only the administrator may delete (the folder is root's).
  void SetUp() override {
    drive_ = MakeFixtureDrive("drive");
    MakeDirs(drive_ + "/mine");
    MakeDirs(drive_ + "/locked");
    WriteUserFile(Path("mine/own.tmp"), 1024);
    WriteUserFile(Path("locked/a.tmp"), 1024);
    SetOwner(drive_ + "/mine", kOrdinaryUid);
    config_ = MakeUiConfig(drive_);
    SearchTmpFilesOnly(config_->Settings);
  }

  std::string Path(const char* name) const { return drive_ + "/" + name; }
  QString QPath(const char* name) const { return QString::fromStdString(Path(name)); }

  // Clicks `button` and waits until the run has ended with `finalLabel`.
  void RunWith(TFrmMain* main, const char* button, const char* finalLabel) {
    QTest::mouseClick(Child<QPushButton>(main, button), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
      return StatusLabel(main) == QLatin1Char(' ') + QLatin1String(finalLabel) &&
             Child<QPushButton>(main, "btnRun")->isVisible();
    }));
  }

  // A run without deleting anything: the review is closed.
  void ReviewAndClose(TFrmMain* main) {
    WhenShown(FrmSelect, [] { FrmSelect->close(); });
    RunWith(main, "btnRun", "Canceled");
  }

  // Reads the review, ticks every entry but those of the groups named in `untick`, and goes
  // on with Next.
  static void ReadReviewAndGoOn(Review& review, const QStringList& untick) {
    WhenShown(FrmSelect, [&review, untick] {
      auto* view = Child<TQKRowView>(FrmSelect, "lvSelectFiles");
      review.groups = GroupsByPath(view, 2);
      QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnEnableAll"), Qt::LeftButton);
      auto* groups = Child<QTreeWidget>(FrmSelect, "lvGroups");
      for (int i = 0; i < groups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = groups->topLevelItem(i);
        review.summary << item->text(0);
        if (untick.contains(item->text(0))) item->setCheckState(0, Qt::Unchecked);
      }
      QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnNext"), Qt::LeftButton);
    });
  }

  std::string drive_;
  std::unique_ptr<TQKConfig> config_;
};

bool ButtonShown(TFrmMain* main) {
  return Child<QPushButton>(main, "btnAdministrator")->isVisible() &&
         Child<QLabel>(main, "lblNeedsAdministrator")->isVisible();
}

TEST_F(AdminWindow, TheButtonAppearsOnlyWhenAnOrdinaryUsersRunLeftSomethingToTheAdministrator) {
  const struct {
    const char* what;
    bool ordinaryUser;
    bool locked;  // the user's file in root's folder stays
    bool shown;
  } cases[] = {
      {"an ordinary user, a file only root may delete", true, true, true},
      {"an ordinary user, nothing beyond the user's rights", true, false, false},
      {"root", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (!c.locked) unlink(Path("locked/a.tmp").c_str());
    TestWindows windows(*config_);
    windows.main->show();
    EXPECT_FALSE(ButtonShown(windows.main));  // nothing is known before a run
    {
      std::unique_ptr<AsOrdinaryUser> user;
      if (c.ordinaryUser) user = std::make_unique<AsOrdinaryUser>();
      ASSERT_TRUE(!user || user->ok());
      ReviewAndClose(windows.main);
    }
    EXPECT_EQ(c.shown, ButtonShown(windows.main));
    if (c.shown)
      EXPECT_TRUE(Child<QLabel>(windows.main, "lblNeedsAdministrator")
                      ->text()
                      .startsWith(QStringLiteral("Needs administrator: 1 entry, ")));
  }
}

TEST_F(AdminWindow, TheReviewMergesBothPartsAndNextDeletesEachInItsOwnProcess) {
  // The helper finds the locked file, the user's own file again (which stays the user's), and
  // a temporary file; it reports as deleted what it is asked for.
  StandIn helper(SearchAnswersInGroups({{Path("locked/a.tmp")},
                                {Path("mine/own.tmp")},
                                {"/tmp/old-report.txt", grTemporaryDirectory}}) +
                 "read command\necho \"$command\" > $FOLDER/received\n" +
                 EchoLine(AdminResultLine(0, true, ndNone)) + EchoLine(AdminDeletedLine(false)));
  SetOwner(helper.Folder(), kOrdinaryUid);
  TestWindows windows(*config_);
  windows.main->SetAdminCommand(helper.Command());
  windows.main->show();
  Review review;
  QMap<QString, QString> report;
  {
    AsOrdinaryUser user;
    ASSERT_TRUE(user.ok());
    ReviewAndClose(windows.main);
    ASSERT_TRUE(ButtonShown(windows.main));
    ReadReviewAndGoOn(review, {QStringLiteral("Temporary directory (administrator)")});
    WhenShown(FrmDeleted, [&] {
      auto* view = Child<TQKRowView>(FrmDeleted, "lvDeletedFiles");
      report = GroupsByPath(view, 1);
      QTest::mouseClick(Child<QPushButton>(FrmDeleted, "bbtnClose"), Qt::LeftButton);
    });
    RunWith(windows.main, "btnAdministrator", "Finished");
  }

  const QMap<QString, QString> reviewed = {
      {QStringLiteral("/tmp/old-report.txt"), QStringLiteral("Temporary directory (administrator)")},
      {QPath("locked/a.tmp"), QStringLiteral("Search masks (administrator)")},
      {QPath("mine/own.tmp"), QStringLiteral("Search masks")}};
  EXPECT_EQ(reviewed, review.groups);
  EXPECT_EQ(QStringList({QStringLiteral("Search masks"),
                         QStringLiteral("Search masks (administrator)"),
                         QStringLiteral("Temporary directory (administrator)")}),
            review.summary);
  EXPECT_EQ(AdminDeleteLine({0}), helper.Received());  // the unticked group was not asked for
  EXPECT_FALSE(Exists(Path("mine/own.tmp")));           // the user's part, deleted here
  EXPECT_TRUE(Exists(Path("locked/a.tmp")));            // the stand-in deletes nothing itself
  const QMap<QString, QString> deleted = {
      {QPath("locked/a.tmp"), QStringLiteral("Search masks (administrator)")},
      {QPath("mine/own.tmp"), QStringLiteral("Search masks")}};
  EXPECT_EQ(deleted, report);
  EXPECT_FALSE(ButtonShown(windows.main));  // the administrator's part was cleaned
}

// pkexec's statuses when polkit asked and the user dismissed it, or when polkit refused.
TEST_F(AdminWindow, ARefusedAuthenticationIsSaidAndTheUsersPartGoesOn) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"exit 126\n", "Administrator's part: the authentication was dismissed"},
      {"exit 127\n", "Administrator's part: not authorized"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    StandIn helper(c.script);
    TestWindows windows(*config_);
    windows.main->SetAdminCommand(helper.Command());
    windows.main->show();
    Review review;
    MessageBoxAnswerer answerer;
    {
      AsOrdinaryUser user;
      ASSERT_TRUE(user.ok());
      ReviewAndClose(windows.main);
      ReadReviewAndGoOn(review, {});
      WhenShown(FrmDeleted, [] {
        QTest::mouseClick(Child<QPushButton>(FrmDeleted, "bbtnClose"), Qt::LeftButton);
      });
      RunWith(windows.main, "btnAdministrator", "Finished");
    }
    EXPECT_EQ(QString::fromUtf8(c.message), answerer.text);
    EXPECT_EQ(QStringList({QPath("mine/own.tmp")}), review.groups.keys());
    EXPECT_FALSE(Exists(Path("mine/own.tmp")));
    EXPECT_TRUE(Exists(Path("locked/a.tmp")));
    EXPECT_TRUE(ButtonShown(windows.main));  // the user may try again
  }
}

// Cancel while the window waits for the helper's search reaches the helper, which stops; the
// run ends without a review and deletes nothing.
TEST_F(AdminWindow, CancelWhileTheHelperSearchesStopsItAndEndsTheRun) {
  StandIn helper("read search\n" + EchoLine(AdminReadyLine()) +
                 "read command\n[ \"$command\" = '" +
                 AdminCancelLine().substr(0, AdminCancelLine().size() - 1) + "' ] && " +
                 EchoLine(AdminSearchedLine(true, {})));
  TestWindows windows(*config_);
  windows.main->SetAdminCommand(helper.Command());
  windows.main->show();
  bool reviewed = false;
  {
    AsOrdinaryUser user;
    ASSERT_TRUE(user.ok());
    ReviewAndClose(windows.main);
    WhenShown(FrmSelect, [&reviewed] {
      reviewed = true;
      FrmSelect->close();
    });
    QTest::mouseClick(Child<QPushButton>(windows.main, "btnAdministrator"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
      return Child<QLabel>(windows.main, "pnlStatusValue")
          ->text()
          .contains(QStringLiteral("Waiting for the administrator's part"));
    }));
    QTest::mouseClick(Child<QPushButton>(windows.main, "bbtnCancel"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Child<QPushButton>(windows.main, "btnRun")->isVisible(); }));
  }
  EXPECT_EQ(QStringLiteral(" Canceled"), StatusLabel(windows.main));
  EXPECT_FALSE(reviewed);
  EXPECT_TRUE(Exists(Path("mine/own.tmp")));
  EXPECT_TRUE(ButtonShown(windows.main));  // nothing was cleaned: the user may try again
}

}  // namespace
