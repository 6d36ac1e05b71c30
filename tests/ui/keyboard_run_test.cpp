// The program by keyboard alone, in each of its six languages with the real catalogs: a whole
// cleaning run driven by key presses sent where the keyboard sends them (the focused control
// of the active window): Tab to move, Alt and a letter for access keys, Space to tick, Enter
// for the button in charge. And no two access keys of a window clash, in any language.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <map>

#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// The access keys that more than one thing of `window` answers at the same time, as
// "<key>: <text>, <text>". The menu bar's titles and the window's visible, enabled controls
// share one set of keys (a key that two of them have only moves the focus); the items of
// each menu have a set of their own.
QStringList AccessKeyClashes(QWidget* window) {
  using Keys = std::map<QString, QStringList>;
  const auto note = [](Keys& keys, const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty()) keys[key.toString()] << text;
  };
  QStringList clashes;
  const auto report = [&clashes](const Keys& keys) {
    for (const auto& [key, texts] : keys)
      if (texts.size() > 1) clashes << key + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
  };
  Keys windowKeys;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisible() || !control->isEnabled()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) note(windowKeys, button->text());
    if (auto* group = qobject_cast<QGroupBox*>(control)) note(windowKeys, group->title());
    if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && label->buddy())
      note(windowKeys, label->text());
    if (auto* tabs = qobject_cast<QTabBar*>(control))
      for (int tab = 0; tab < tabs->count(); ++tab) note(windowKeys, tabs->tabText(tab));
  }
  if (auto* main = qobject_cast<QMainWindow*>(window))
    for (QAction* title : main->menuBar()->actions())
      if (title->isVisible() && title->isEnabled()) note(windowKeys, title->text());
  report(windowKeys);
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    Keys menuKeys;
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && item->isVisible()) note(menuKeys, item->text());
    report(menuKeys);
  }
  return clashes;
}

std::string Lines(const QStringList& lines) {
  return lines.join(QLatin1Char('\n')).toStdString();
}

class KeyboardAlone : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    code_ = InstallRealCatalog(GetParam());
    drive_ = MakeFixtureDrive("drive");
    for (const char* name : {"a.tmp", "b.tmp"}) WriteUserFile(drive_ + "/" + name, 1024);
    config_ = MakeUiConfig(drive_, false);
    TQKRecordConfig& settings = config_->Settings;
    settings.FileSearchMasks = {"*.tmp"};
    settings.Exceptions = {};
    settings.DeleteFiles.Mode = dmRemove;
    settings.Browsers = {};
    settings.AdditionalOptions = {};
    settings.AdditionalOptions.FileSearchMasks = 1;
  }
  std::string code_;
  std::string drive_;
  std::unique_ptr<TQKConfig> config_;
};

// Tab to the drives and Space ticks the fixture drive; Run's access key starts the run (the
// focus goes to Cancel); the review opens with the focus on its first row, Space ticks it,
// Tab reaches Next and Enter goes on; Enter closes the report; Run has the focus again.
TEST_P(KeyboardAlone, WholeRun) {
  TestWindows windows(*config_);
  TFrmMain* main = windows.main;
  main->ApplyLanguage(code_, true);
  main->show();
  ASSERT_TRUE(WaitActive(main)) << "focus: " << FocusName();

  auto* drives = Child<QListWidget>(main, "lvDrives");
  ASSERT_TRUE(TabTo(drives)) << "focus: " << FocusName();
  Press(Qt::Key_Space);
  ASSERT_EQ(Qt::Checked, drives->item(0)->checkState());

  bool reviewed = false;
  WhenShown(FrmSelect, [&] {
    [&] {
      ASSERT_TRUE(WaitActive(FrmSelect)) << "focus: " << FocusName();
      auto* view = Child<TQKRowView>(FrmSelect, "lvSelectFiles");
      EXPECT_EQ(view, QApplication::focusWidget());
      EXPECT_EQ(0, view->currentIndex().row());
      EXPECT_EQ(Child<QPushButton>(main, "bbtnCancel"), main->focusWidget());
      Press(Qt::Key_Space);  // ticks the first row, a.tmp
      ASSERT_TRUE(TabTo(Child<QPushButton>(FrmSelect, "btnNext"))) << "focus: " << FocusName();
      reviewed = true;
      Press(Qt::Key_Return);
    }();
    FrmSelect->close();  // when a key did not do its work, so that the test goes on
  });
  QStringList reported;
  bool reportDone = false;
  WhenShown(FrmDeleted, [&] {
    [&] {
      ASSERT_TRUE(WaitActive(FrmDeleted)) << "focus: " << FocusName();
      reported = ColumnTexts(Child<TQKRowView>(FrmDeleted, "lvDeletedFiles"), 1);
      Press(Qt::Key_Return);
      EXPECT_FALSE(FrmDeleted->isVisible()) << "Enter left the report open";
    }();
    FrmDeleted->close();
    reportDone = true;
  });
  PressAccessKey(Child<QPushButton>(main, "btnRun")->text());
  // The button presses itself a moment later, as on the screen.
  ASSERT_TRUE(WaitUntil([&] {
    return reportDone && Child<QPushButton>(main, "btnRun")->isVisible();
  })) << "focus: " << FocusName();

  EXPECT_TRUE(reviewed);
  EXPECT_EQ(drive_ + "/a.tmp", reported.join(QLatin1Char('|')).toStdString());
  EXPECT_FALSE(Exists(drive_ + "/a.tmp"));
  EXPECT_TRUE(Exists(drive_ + "/b.tmp"));
  // Without a window manager nothing activates the window again when the report closes.
  main->activateWindow();
  ASSERT_TRUE(WaitActive(main)) << "focus: " << FocusName();
  EXPECT_EQ(Child<QPushButton>(main, "btnRun"), QApplication::focusWidget()) << FocusName();
}

TEST_P(KeyboardAlone, NoAccessKeysClash) {
  TestWindows windows(*config_);
  TFrmMain* main = windows.main;
  main->ApplyLanguage(code_, true);
  main->show();
  EXPECT_EQ("", Lines(AccessKeyClashes(main))) << "main window";
  TQKRunView& running = *main;
  running.SetIdleControls(false);
  EXPECT_EQ("", Lines(AccessKeyClashes(main))) << "main window during a run";
  running.SetIdleControls(true);
  ForEachTabbedDialogPage([](QDialog* dialog, int page) {
    EXPECT_EQ("", Lines(AccessKeyClashes(dialog)))
        << dialog->objectName().toStdString() << " page " << page;
  });
  for (QDialog* dialog : {static_cast<QDialog*>(FrmSelect), static_cast<QDialog*>(FrmDeleted)}) {
    dialog->show();
    EXPECT_EQ("", Lines(AccessKeyClashes(dialog))) << dialog->objectName().toStdString();
    dialog->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, KeyboardAlone, testing::ValuesIn(kProgramLanguages),
                         LanguageParamName);

}  // namespace
