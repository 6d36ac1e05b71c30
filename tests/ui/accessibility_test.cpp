// Every window read through Qt's accessibility interface, as a screen reader reads it: each
// control that takes the keyboard focus has a name, disabled items say so, and the review
// opens with its first row current.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QListWidget>
#include <QTabWidget>

#include "support/sandbox.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// The focusable, visible objects below `root` whose accessible name is empty or the same as
// another one's of the same role, as "<role> <object name>".
void CollectUnnamed(QAccessibleInterface* node, QStringList& unnamed, QStringList& seen,
                    int depth = 0) {
  if (node == nullptr || depth > 40) return;
  const QAccessible::State state = node->state();
  if (state.focusable && !state.invisible) {
    QObject* object = node->object();
    const QString what = QStringLiteral("%1 %2").arg(node->role()).arg(
        object != nullptr ? object->objectName() : QStringLiteral("(item)"));
    const QString name = node->text(QAccessible::Name).trimmed();
    const QString key = QStringLiteral("%1 %2").arg(node->role()).arg(name);
    if (name.isEmpty()) unnamed << what;
    if (!name.isEmpty() && seen.contains(key)) unnamed << what + QStringLiteral(" (same name)");
    seen << key;
  }
  // Rows of item views are read by the view; their cells are named by their texts.
  if (node->role() == QAccessible::Table || node->role() == QAccessible::Tree ||
      node->role() == QAccessible::List)
    return;
  for (int i = 0; i < node->childCount(); ++i)
    CollectUnnamed(node->child(i), unnamed, seen, depth + 1);
}

std::string Unnamed(QWidget* window) {
  QStringList unnamed, seen;
  CollectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed, seen);
  return unnamed.join(QStringLiteral(", ")).toStdString();
}

class Accessibility : public testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeFixtureDrive("drive");
    config_ = MakeUiConfig(drive_);
  }
  std::string drive_;
  std::unique_ptr<TQKConfig> config_;
};

TEST_F(Accessibility, EveryFocusableControlOfEveryWindowHasAName) {
  TestWindows windows(*config_);
  windows.main->show();
  EXPECT_EQ("", Unnamed(windows.main)) << "main window";

  auto* tabs = Child<QTabWidget>(FrmOptions, "pgcOptions");
  FrmOptions->show();
  for (int page = 0; tabs != nullptr && page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    EXPECT_EQ("", Unnamed(FrmOptions)) << "options page " << page;
  }
  FrmOptions->hide();

  FrmAbout->show();
  auto* aboutTabs = Child<QTabWidget>(FrmAbout, "PageControlMain");
  for (int page = 0; aboutTabs != nullptr && page < aboutTabs->count(); ++page) {
    aboutTabs->setCurrentIndex(page);
    EXPECT_EQ("", Unnamed(FrmAbout)) << "about page " << page;
  }
  FrmAbout->hide();

  TQKFileList list(*config_);
  list.Add(drive_ + "/a.tmp", 10, kKindFile, grSearchMasks);
  std::string review;
  WhenShown(FrmSelect, [&] {
    review = Unnamed(FrmSelect);
    FrmSelect->close();
  });
  FrmSelect->ShowFoundFiles(list);
  EXPECT_EQ("", review) << "review";
  list.Items(0).Ticked = true;
  list.Items(0).Deleted = true;
  std::string report;
  WhenShown(FrmDeleted, [&] {
    report = Unnamed(FrmDeleted);
    FrmDeleted->close();
  });
  FrmDeleted->ShowDeletedFiles(list, false);
  EXPECT_EQ("", report) << "report";
}

// The review by keyboard alone: it opens with the focus in the list and the first row
// current, Space ticks it, Enter in the list does not go on, Enter on Next does.
TEST_F(Accessibility, ReviewByKeyboardAlone) {
  TestWindows windows(*config_);
  TQKFileList list(*config_);
  list.Add(drive_ + "/a.tmp", 10, kKindFile, grSearchMasks);
  list.Add(drive_ + "/b.tmp", 10, kKindFile, grSearchMasks);
  bool stillOpenAfterEnterInList = false;
  WhenShown(FrmSelect, [&] {
    [&] {
      ASSERT_TRUE(WaitActive(FrmSelect)) << "focus: " << FocusName();
      ASSERT_EQ(Child<TQKRowView>(FrmSelect, "lvSelectFiles"), QApplication::focusWidget());
      Press(Qt::Key_Space);
      Press(Qt::Key_Return);
      stillOpenAfterEnterInList = FrmSelect->isVisible();
      ASSERT_TRUE(TabTo(Child<QPushButton>(FrmSelect, "btnNext"))) << "focus: " << FocusName();
      Press(Qt::Key_Return);
    }();
    FrmSelect->close();  // when a key did not do its work, so that the test goes on
  });
  EXPECT_TRUE(FrmSelect->ShowFoundFiles(list));
  EXPECT_TRUE(stillOpenAfterEnterInList);
  EXPECT_TRUE(list.Items(0).Ticked);
  EXPECT_FALSE(list.Items(1).Ticked);
}

// The review's access keys, pressed where the keyboard sends them: Alt+G and Alt+F reach the
// filters, Alt+E ticks every row, Alt+D unticks them, Alt+C cancels; Escape cancels as well.
TEST_F(Accessibility, ReviewAccessKeysAndEscape) {
  TestWindows windows(*config_);
  TQKFileList list(*config_);
  list.Add(drive_ + "/a.tmp", 10, kKindFile, grSearchMasks);
  list.Add(drive_ + "/b.tmp", 10, kKindFile, grSearchMasks);
  QWidget *groupFilter = nullptr, *nameFilter = nullptr;
  std::vector<bool> afterEnable, afterDisable;
  const auto ticks = [&] {
    return std::vector<bool>{list.Items(0).Ticked, list.Items(1).Ticked};
  };
  const auto press = [](const char* name) {
    PressAccessKey(Child<QAbstractButton>(FrmSelect, name)->text());
  };
  WhenShown(FrmSelect, [&] {
    [&] {
      ASSERT_TRUE(WaitActive(FrmSelect)) << "focus: " << FocusName();
      PressAccessKey(Child<QLabel>(FrmSelect, "lblGroupFilter")->text());
      groupFilter = QApplication::focusWidget();
      PressAccessKey(Child<QLabel>(FrmSelect, "lblNameFilter")->text());
      nameFilter = QApplication::focusWidget();
      // A button presses itself a moment after its access key, as on the screen.
      press("btnEnableAll");
      WaitUntil([&] { return list.Items(0).Ticked; });
      afterEnable = ticks();
      press("btnDisableAll");
      WaitUntil([&] { return !list.Items(0).Ticked; });
      afterDisable = ticks();
      press("btnCancel");
      WaitUntil([] { return !FrmSelect->isVisible(); });
    }();
    FrmSelect->close();
  });
  EXPECT_FALSE(FrmSelect->ShowFoundFiles(list));
  EXPECT_EQ(Child<QWidget>(FrmSelect, "cbGroupFilter"), groupFilter);
  EXPECT_EQ(Child<QWidget>(FrmSelect, "edNameFilter"), nameFilter);
  EXPECT_EQ(std::vector<bool>({true, true}), afterEnable);
  EXPECT_EQ(std::vector<bool>({false, false}), afterDisable);

  bool closedByEscape = false;
  WhenShown(FrmSelect, [&] {
    [&] {
      ASSERT_TRUE(WaitActive(FrmSelect)) << "focus: " << FocusName();
      Press(Qt::Key_Escape);
      closedByEscape = !FrmSelect->isVisible();
    }();
    FrmSelect->close();
  });
  EXPECT_FALSE(FrmSelect->ShowFoundFiles(list));
  EXPECT_TRUE(closedByEscape);
}

// Each cell of the Delete column is read as a check box named by its column, ticked or not;
// an unticked row is not read as blank.
TEST_F(Accessibility, TheDeleteColumnReadsAsNamedTicks) {
  TestWindows windows(*config_);
  TQKFileList list(*config_);
  list.Add(drive_ + "/a.tmp", 10, kKindFile, grSearchMasks);
  list.Add(drive_ + "/b.tmp", 10, kKindFile, grSearchMasks);
  list.Items(1).Ticked = true;
  struct Cell {
    QString name;
    bool checkable = false, checked = false;
  };
  std::vector<Cell> cells;
  WhenShown(FrmSelect, [&] {
    [&] {
      auto* view = Child<TQKRowView>(FrmSelect, "lvSelectFiles");
      QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
      ASSERT_NE(nullptr, table);
      ASSERT_NE(nullptr, table->tableInterface());
      for (int row = 0; row < 2; ++row) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 0);
        ASSERT_NE(nullptr, cell);
        cells.push_back({cell->text(QAccessible::Name), bool(cell->state().checkable),
                         bool(cell->state().checked)});
      }
    }();
    FrmSelect->close();
  });
  FrmSelect->ShowFoundFiles(list);
  ASSERT_EQ(2u, cells.size());
  for (const Cell& cell : cells) {
    EXPECT_EQ(QStringLiteral("Delete"), cell.name);
    EXPECT_TRUE(cell.checkable);
  }
  EXPECT_FALSE(cells[0].checked);
  EXPECT_TRUE(cells[1].checked);
}

TEST_F(Accessibility, MainWindowTabOrderFollowsTheWork) {
  TestWindows windows(*config_);
  windows.main->show();
  QStringList order;
  QWidget* at = Child<QWidget>(windows.main, "lvDrives");
  for (int i = 0; i < 4; ++i) {
    order << at->objectName();
    at = at->nextInFocusChain();
    while (at->focusPolicy() == Qt::NoFocus || !at->isVisible()) at = at->nextInFocusChain();
  }
  EXPECT_EQ(QStringList({QStringLiteral("lvDrives"), QStringLiteral("btnRun"),
                         QStringLiteral("btnOptions"), QStringLiteral("bbtnClose")}),
            order);
  EXPECT_EQ(QStringLiteral("&File"), Child<QMenu>(windows.main, "miFiles")->title());
}

// A browser that is not installed is greyed in the options; a screen reader hears each item
// with its tick, hears the greyed ones disabled (with the reason as their description), and
// may toggle only the others.
TEST_F(Accessibility, GreyedBrowsersReportThemselvesDisabled) {
  TestWindows windows(*config_);
  FrmOptions->show();
  auto* browsers = Child<QListWidget>(FrmOptions, "clbBrowsers");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(browsers);
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(browsers->count(), list->childCount());
  int greyed = 0;
  for (int row = 0; row < browsers->count(); ++row) {
    QListWidgetItem* browser = browsers->item(row);
    const bool enabled = browser->flags() & Qt::ItemIsEnabled;
    greyed += enabled ? 0 : 1;
    QAccessibleInterface* item = list->child(row);
    ASSERT_NE(nullptr, item);
    SCOPED_TRACE(item->text(QAccessible::Name).toStdString());
    EXPECT_EQ(browser->text(), item->text(QAccessible::Name));
    EXPECT_EQ(row, list->indexOfChild(item));
    EXPECT_EQ(!enabled, bool(item->state().disabled));
    EXPECT_TRUE(item->state().checkable);
    EXPECT_EQ(browser->checkState() == Qt::Checked, bool(item->state().checked));
    EXPECT_EQ(enabled ? QString() : QStringLiteral("Not installed: cannot be ticked"),
              item->text(QAccessible::Description));
    QAccessibleActionInterface* actions = item->actionInterface();
    ASSERT_NE(nullptr, actions);
    const Qt::CheckState before = browser->checkState();
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(enabled, browser->checkState() != before);
    browser->setCheckState(before);
  }
  EXPECT_GT(greyed, 0) << "the sandbox has browsers that are not installed";
  FrmOptions->hide();
}

}  // namespace
