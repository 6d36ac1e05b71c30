// Whole cleaning runs through the real windows over a fixture drive: search, review with
// ticks by clicks and Space, deletion, report, and the files on disk afterwards; cancelling
// at each stage; the run without review; a mask that does not compile; the unattended run.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// Reads the stage shown in the status line. The tests compare it with a leading space, as in "
// Finished", because the label's text carries that space before the stage.
QString StatusLabel(QWidget* main) {
  return Child<QLabel>(main, "pnlStatusLabel")->text();
}
// Reads the value beside the stage. After a finished, cancelled or failed run, the tests expect it
// to be a single space.
QString StatusValue(QWidget* main) {
  return Child<QLabel>(main, "pnlStatusValue")->text();
}

// A main window that clicks Cancel when the first path of `stage` arrives, so the cancel
// lands while that stage's worker waits for the window.
class CancellingWindow : public TFrmMain {
 public:
  // The stage is stored with the same leading space the status label shows. For example, "Find
  // Files:" becomes " Find Files:", so the comparison in HandleMessage is exact.
  CancellingWindow(TQKConfig& config, const char* stage)
      : TFrmMain(config), stage_(QLatin1Char(' ') + QString::fromLatin1(stage)) {}
  // The click happens before the base handler processes this path message, so Cancel is pressed
  // while the stage is still under way. clicked_ limits it to one click; every later path message
  // of the stage passes straight through.
  void HandleMessage(int message, const std::string& path) override {
    if (message == WM_CURRENT_PATH && !clicked_ && StatusLabel(this) == stage_) {
      clicked_ = true;
      QTest::mouseClick(Child<QPushButton>(this, "bbtnCancel"), Qt::LeftButton);
    }
    TFrmMain::HandleMessage(message, path);
  }
  // Left public so a test can check afterwards that Cancel was really clicked. It stays false if
  // no path ever arrived while the label showed the stage, for example when the run ended first.
  bool clicked_ = false;

 private:
  QString stage_;
};

// What the report showed.
struct Report {
  // Set only inside the handler, so it stays false when no report appeared. The cancel and
  // unattended tests rely on that.
  bool shown = false;
  // The texts of column 1 of the report's list, in list order. The tests compare them with full
  // paths made by QPath.
  QStringList names;
  QString heading;
  QString sizeCaption;
};

// Closes the report when it appears and keeps what it showed.
void ReadReport(Report& report) {
  // `report` is captured by reference, so the Report must outlive the run. Each test declares it
  // before calling Run. Clicking Close is what lets the run return to idle, so Run's wait can end.
  WhenShown(FrmDeleted, [&report] {
    auto* view = Child<TQKRowView>(FrmDeleted, "lvDeletedFiles");
    report.shown = true;
    report.names = ColumnTexts(view, 1);
    report.heading = Child<QLabel>(FrmDeleted, "lblDeletedFiles")->text();
    report.sizeCaption = Child<QLabel>(FrmDeleted, "lblDeletedFilesSize")->text();
    QTest::mouseClick(Child<QPushButton>(FrmDeleted, "bbtnClose"), Qt::LeftButton);
  });
}

// Closes the review if it appears, noting that it did.
void NoteReview(bool& reviewed) {
  // Captured by reference like ReadReport's report. The tests that use it expect the review never
  // to open, and closing it keeps the run from stalling if it does.
  WhenShown(FrmSelect, [&reviewed] {
    reviewed = true;
    FrmSelect->close();
  });
}

// The idle state of the controls, or the running one.
void ExpectControls(QWidget* main, bool idle) {
  // Each control is checked in both directions. With idle true, Run and its menu item are usable
  // and Cancel is hidden. With idle false it is the reverse, and options, close, the drive list,
  // exit and the language menu are all disabled.
  EXPECT_EQ(idle, Child<QPushButton>(main, "btnRun")->isVisible());
  EXPECT_EQ(idle, Child<QPushButton>(main, "btnRun")->isEnabled());
  EXPECT_EQ(idle, Child<QAction>(main, "miRun")->isEnabled());
  EXPECT_EQ(!idle, Child<QPushButton>(main, "bbtnCancel")->isVisible());
  EXPECT_EQ(!idle, Child<QAction>(main, "miCancel")->isEnabled());
  for (const char* name : {"btnOptions", "bbtnClose", "lvDrives"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(idle, Child<QWidget>(main, name)->isEnabled());
  }
  for (const char* name : {"miOptions", "miExit"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(idle, Child<QAction>(main, name)->isEnabled());
  }
  // The language menu is checked through its menu action, the entry the menu bar shows.
  EXPECT_EQ(idle, Child<QMenu>(main, "miLanguage")->menuAction()->isEnabled());
}

class MainWindowRun : public testing::Test {
 protected:
  // Three .tmp files are placed at depths zero, one and two, plus keep.txt, which every test
  // expects to survive. The additional targets are switched off, so each run finds exactly the
  // three files the tests count.
  void SetUp() override {
    drive_ = MakeFixtureDrive("drive");
    for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp", "keep.txt"})
      WriteUserFile(drive_ + "/" + name, 1024);
    config_ = MakeUiConfig(drive_);
    TQKRecordConfig& settings = config_->Settings;
    SearchTmpFilesOnly(settings);
    settings.AdditionalOptions.TemporaryDirectory = 0;
    settings.AdditionalOptions.RecentDocuments = 0;
    settings.AdditionalOptions.RecycleBin = 0;
    settings.AdditionalOptions.OldUpdateFiles = 0;
    settings.AdditionalOptions.SystemLog = 0;
  }

  std::string Path(const char* name) const { return drive_ + "/" + name; }
  QString QPath(const char* name) const { return QString::fromStdString(Path(name)); }

  // The click starts the run at once, so any review or report handlers must be registered before
  // calling this. The wait needs both the final stage in the label and Run visible again, meaning
  // the controls are back to idle.
  void Run(TFrmMain* main, const char* finalLabel) {
    main->show();
    QTest::mouseClick(Child<QPushButton>(main, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
      return StatusLabel(main) == QLatin1Char(' ') + QLatin1String(finalLabel) &&
             Child<QPushButton>(main, "btnRun")->isVisible();
    }));
  }

  std::string drive_;
  std::unique_ptr<TQKConfig> config_;
};

TEST_F(MainWindowRun, ReviewTickDeleteAndReport) {
  TestWindows windows(*config_);
  QStringList found;
  bool runningDuringReview = false;
  WhenShown(FrmSelect, [&] {
    auto* view = Child<TQKRowView>(FrmSelect, "lvSelectFiles");
    // Column 2 holds the paths. Their order gives the row indexes the clicks below use, and it is
    // compared with the expected order afterwards.
    found = ColumnTexts(view, 2);
    ExpectControls(windows.main, false);
    // During the review the main window must refuse to close: close() returns false and the window
    // stays visible.
    runningDuringReview = !windows.main->close() && windows.main->isVisible();
    // Traced through: a is ticked by its box. Rows b and c are selected, with Ctrl adding c, and
    // Space ticks both. Then c is selected alone and Space unticks it. So a and b are ticked and c
    // is not, matching the report and the files left on disk.
    ClickCheckBox(view, found.indexOf(QPath("a.tmp")));  // a by a click
    ClickRow(view, found.indexOf(QPath("sub/b.tmp")));
    ClickRow(view, found.indexOf(QPath("sub/deeper/c.tmp")), Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Space);  // b and c by Space ...
    ClickRow(view, found.indexOf(QPath("sub/deeper/c.tmp")));
    QTest::keyClick(view, Qt::Key_Space);  // ... and c back
    QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnNext"), Qt::LeftButton);
  });
  Report report;
  ReadReport(report);
  Run(windows.main, "Finished");

  EXPECT_EQ(QStringList({QPath("a.tmp"), QPath("sub/b.tmp"), QPath("sub/deeper/c.tmp")}), found);
  EXPECT_TRUE(runningDuringReview);
  EXPECT_EQ(QStringList({QPath("a.tmp"), QPath("sub/b.tmp")}), report.names);
  EXPECT_EQ(QStringLiteral("Following files have been successfully deleted."), report.heading);
  EXPECT_FALSE(Exists(Path("a.tmp")));
  EXPECT_FALSE(Exists(Path("sub/b.tmp")));
  EXPECT_TRUE(Exists(Path("sub/deeper/c.tmp")));
  EXPECT_TRUE(Exists(Path("keep.txt")));
  // A single space means the status value was cleared at the end of the run.
  EXPECT_EQ(QStringLiteral(" "), StatusValue(windows.main));
  ExpectControls(windows.main, true);
}

// The review, Next's tooltip and the report say what the method does with the entries:
// moving to the Trash frees nothing until the Trash is emptied, shredding overwrites them;
// neither is called a deletion.
struct MethodWords {
  const char* name;
  TQKDeleteMode mode;
  const char* consequence;
  const char* heading;
  const char* sizeCaption;
};

void PrintTo(const MethodWords& words, std::ostream* out) { *out << words.name; }

class MainWindowMethodRun : public MainWindowRun,
                            public testing::WithParamInterface<MethodWords> {};

TEST_P(MainWindowMethodRun, ReviewAndReportSayWhatTheMethodDoes) {
  const MethodWords& words = GetParam();
  // Set before TestWindows is built, so the windows start with this method.
  config_->Settings.DeleteFiles.Mode = words.mode;
  TestWindows windows(*config_);
  QString reviewHeading, nextTip;
  WhenShown(FrmSelect, [&] {
    reviewHeading = Child<QLabel>(FrmSelect, "lblTickedFiles")->text();
    nextTip = Child<QPushButton>(FrmSelect, "btnNext")->toolTip();
    // Enable All ticks every found entry, so the report must list all three.
    QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnEnableAll"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnNext"), Qt::LeftButton);
  });
  Report report;
  ReadReport(report);
  Run(windows.main, "Finished");

  const QString consequence = QString::fromUtf8(words.consequence);
  EXPECT_TRUE(reviewHeading.startsWith(consequence)) << reviewHeading.toStdString();
  EXPECT_EQ(consequence, nextTip);
  EXPECT_EQ(QString::fromUtf8(words.heading), report.heading);
  EXPECT_EQ(QString::fromUtf8(words.sizeCaption), report.sizeCaption);
  EXPECT_EQ(3, report.names.size());
  // Neither method's report uses the word "deleted".
  EXPECT_FALSE(report.heading.contains(QStringLiteral("deleted")));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, MainWindowMethodRun,
    testing::Values(
        MethodWords{"trash", dmMoveToRecycleBin,
                    "Ticked files will be moved to the Trash (can be restored).",
                    "Following files have been moved to the Trash. No space is freed until the "
                    "Trash is emptied.",
                    "Size of files moved to the Trash:"},
        MethodWords{"shred", dmShred, "Ticked files will be overwritten five times and removed.",
                    "Following files have been overwritten five times and removed.",
                    "Size of files overwritten and removed:"}),
    [](const testing::TestParamInfo<MethodWords>& info) { return info.param.name; });

// Closing the review instead of pressing Next ends the run as Canceled, even with every entry
// ticked. Nothing is removed and no report opens.
TEST_F(MainWindowRun, ClosingTheReviewWithoutNextCancels) {
  TestWindows windows(*config_);
  WhenShown(FrmSelect, [&] {
    QTest::mouseClick(Child<QPushButton>(FrmSelect, "btnEnableAll"), Qt::LeftButton);
    FrmSelect->close();
  });
  Report report;
  ReadReport(report);
  Run(windows.main, "Canceled");
  EXPECT_FALSE(report.shown);
  for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp", "keep.txt"})
    EXPECT_TRUE(Exists(Path(name))) << name;
  ExpectControls(windows.main, true);
}

TEST_F(MainWindowRun, WithoutReviewEverythingFoundIsDeleted) {
  // With the confirmation off, the run goes from search straight to deletion. NoteReview records
  // it if the review opens anyway.
  config_->Settings.DeleteFiles.ConformationDialog = 0;
  TestWindows windows(*config_);
  bool reviewed = false;
  NoteReview(reviewed);
  Report report;
  ReadReport(report);
  Run(windows.main, "Finished");
  EXPECT_FALSE(reviewed);
  EXPECT_EQ(3, report.names.size());
  for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"})
    EXPECT_FALSE(Exists(Path(name))) << name;
  EXPECT_TRUE(Exists(Path("keep.txt")));
  // The stage shown is translated again by a language switch.
  Child<QAction>(windows.main, "miGerman")->trigger();
  EXPECT_EQ(QString::fromStdString(" " + PseudoGerman("Finished")), StatusLabel(windows.main));
  Child<QAction>(windows.main, "miEnglish")->trigger();
  EXPECT_EQ(QStringLiteral(" Finished"), StatusLabel(windows.main));
}

TEST_F(MainWindowRun, CancelDuringTheSearch) {
  // The cancelling window is handed to TestWindows in place of a plain main window, so the fixture
  // drives this subclass.
  auto* main = new CancellingWindow(*config_, "Find Files:");
  TestWindows windows(*config_, main);
  bool reviewed = false;
  NoteReview(reviewed);
  Report report;
  ReadReport(report);
  Run(main, "Canceled");
  // Proves the cancel was really clicked during the search, rather than the run merely ending as
  // Canceled.
  EXPECT_TRUE(main->clicked_);
  EXPECT_FALSE(reviewed);
  EXPECT_FALSE(report.shown);
  EXPECT_EQ(QStringLiteral(" "), StatusValue(main));
  for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"})
    EXPECT_TRUE(Exists(Path(name))) << name;
  ExpectControls(main, true);
}

// The review is off so the run reaches the deletion stage, where the cancel lands. The run still
// ends as Finished and reports what was removed before the cancel.
TEST_F(MainWindowRun, CancelDuringTheDeletion) {
  config_->Settings.DeleteFiles.ConformationDialog = 0;
  auto* main = new CancellingWindow(*config_, "Delete Files:");
  TestWindows windows(*config_, main);
  Report report;
  ReadReport(report);
  Run(main, "Finished");
  EXPECT_TRUE(main->clicked_);
  ASSERT_TRUE(report.shown);
  // The heading differs from a full run's "successfully deleted".
  EXPECT_EQ(QStringLiteral("Following files have been already deleted."), report.heading);
  int left = 0;
  for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"}) {
    SCOPED_TRACE(name);
    // A file appears in the report exactly when it is gone from disk.
    EXPECT_EQ(report.names.contains(QPath(name)), !Exists(Path(name)));
    left += Exists(Path(name)) ? 1 : 0;
  }
  EXPECT_GE(left, 2);  // the cancel came before the second entry
}

TEST_F(MainWindowRun, MaskThatDoesNotCompileIsShownAndTheWindowStaysIdle) {
  // A mask that does not compile. The run must stop at validation and show the mask in a message
  // box.
  config_->Settings.FileSearchMasks = {"[a-"};
  TestWindows windows(*config_);
  MessageBoxAnswerer boxes;
  windows.main->show();
  QTest::mouseClick(Child<QPushButton>(windows.main, "btnRun"), Qt::LeftButton);
  EXPECT_TRUE(boxes.text.contains(QStringLiteral("'[a-' is an invalid mask")));
  // The stage stays blank and the controls stay idle, so no run started.
  EXPECT_EQ(QStringLiteral(" "), StatusLabel(windows.main));
  ExpectControls(windows.main, true);
}

TEST_F(MainWindowRun, UnattendedRunCleansAndCloses) {
  config_->Settings.DeleteFiles.ConformationDialog = 0;
  TestWindows windows(*config_);
  // With autorun and no review, showing the window starts the run. The run deletes the files and
  // closes the window without opening the report.
  windows.main->SetAutorun(true);
  Report report;
  ReadReport(report);
  windows.main->show();
  // The window hiding is the only sign that the unattended run has ended.
  ASSERT_TRUE(WaitUntil([&] { return !windows.main->isVisible(); }));
  EXPECT_FALSE(report.shown);
  for (const char* name : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"})
    EXPECT_FALSE(Exists(Path(name))) << name;
  EXPECT_TRUE(Exists(config_->FileName));  // closing saved the configuration
}

}  // namespace
