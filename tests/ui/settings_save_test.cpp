// When the window program writes its settings: at once when the options dialog is left with
// OK (a session killed afterwards keeps them), and when it ends. A configuration file that
// can't be written (a full or read-only drive) is told to the user: in the status bar, in a
// message box while someone watches, in the notification of an unattended run, which then
// exits with status 1.
#include <sys/mount.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/sandbox.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// Opens the options dialog with the main window's button, ticks "Cookies" and leaves the
// dialog with `button`.
void TickCookiesAndLeaveWith(const char* button) {
  WhenShown(FrmOptions, [button] {
    ClickButton(Child<QCheckBox>(FrmOptions, "cbCookies"));
    ClickButton(Child<QPushButton>(FrmOptions, button));
  });
  QTest::mouseClick(Child<QPushButton>(FrmMain, "btnOptions"), Qt::LeftButton);
}

// The Cookies setting in the configuration file; -1 when there is no file.
int SavedCookies(const std::string& fileName) {
  if (!Exists(fileName)) return -1;
  TQKConfig saved(fileName);
  saved.Settings.Browsers.Options.Cookies = 7;
  saved.Load();
  return saved.Settings.Browsers.Options.Cookies;
}

QString StatusValue() { return Child<QLabel>(FrmMain, "pnlStatusValue")->text(); }

TEST(SettingsSave, OKWritesTheSettingsAtOnceCancelDoesNot) {
  auto config = MakeUiConfig(MakeFixtureDir("drive"), false);
  config->Settings.Browsers.Options.Cookies = 0;
  TestWindows windows(*config);
  windows.main->show();
  TickCookiesAndLeaveWith("bbtnCancel");
  EXPECT_EQ(-1, SavedCookies(config->FileName));
  TickCookiesAndLeaveWith("bbtnOK");
  EXPECT_EQ(1, SavedCookies(config->FileName));  // the window is still open
  EXPECT_EQ(0, windows.main->ExitStatus());
}

// A folder for the configuration file that can't take it: mounted read-only, or a tiny
// file system that is full.
std::string UnwritableFolder(bool full) {
  const std::string folder = MakeFixtureDir(full ? "full" : "read-only");
  if (full) {
    EXPECT_EQ(0, mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k"));
    WriteFile(folder + "/filler", std::string(256 * 1024, 'x'));  // stops where the space ends
  } else {
    EXPECT_EQ(0, mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr));
    EXPECT_EQ(0, mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr));
  }
  return folder;
}

class UnwritableSettings : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    config_ = MakeUiConfig(MakeFixtureDrive("drive"), true);
    config_->FileName = UnwritableFolder(GetParam()) + "/system.dat";
    reason_ = QString::fromLatin1(GetParam() ? "No space left on device" : "Read-only file system");
  }
  std::unique_ptr<TQKConfig> config_;
  QString reason_;
};

TEST_P(UnwritableSettings, OKAndClosingTellTheUser) {
  TestWindows windows(*config_);
  windows.main->show();
  MessageBoxAnswerer boxes;
  TickCookiesAndLeaveWith("bbtnOK");
  ASSERT_TRUE(WaitUntil([&] { return !boxes.text.isEmpty(); }));
  EXPECT_TRUE(boxes.text.startsWith(QStringLiteral("The settings could not be saved: ")))
      << boxes.text.toStdString();
  EXPECT_TRUE(boxes.text.contains(reason_)) << boxes.text.toStdString();
  EXPECT_EQ(QLatin1Char(' ') + boxes.text, StatusValue());
  EXPECT_EQ(1, windows.main->ExitStatus());

  boxes.text.clear();
  ASSERT_TRUE(windows.main->close());
  EXPECT_TRUE(boxes.text.contains(reason_)) << boxes.text.toStdString();
  EXPECT_EQ(1, windows.main->ExitStatus());
  EXPECT_FALSE(Exists(config_->FileName));
}

// Nobody watches an unattended run: no message box waits for an answer; the notification
// (the status shows the same text) says what went wrong, and the program exits with 1 although
// the cleaning itself went well.
TEST_P(UnwritableSettings, UnattendedRunExitsWithOne) {
  config_->Settings.DeleteFiles.ConformationDialog = 0;
  TestWindows windows(*config_);
  windows.main->SetAutorun(true);
  MessageBoxAnswerer boxes;
  windows.main->show();
  ASSERT_TRUE(WaitUntil([&] { return !windows.main->isVisible(); }));
  EXPECT_EQ(QString(), boxes.text);
  EXPECT_TRUE(StatusValue().contains(QStringLiteral(" The settings could not be saved: ")))
      << StatusValue().toStdString();
  EXPECT_TRUE(StatusValue().contains(reason_)) << StatusValue().toStdString();
  EXPECT_EQ(1, windows.main->ExitStatus());
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableSettings, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Full" : "ReadOnly");
                         });

}  // namespace
