// The options dialog's three mask lists through their "Add" and "Remove" buttons: the input
// box, duplicates, no trimming, the selection after a removal, the scroll extent that only
// grows, and masks that don't compile.
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "support/sandbox.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_main.h"
#include "ui/qk_frm_options.h"
#include "ui/mask_list_box.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// One of the three lists: its controls, the input box it asks with, and its setting.
struct MaskList {
  // objectName of the list box.
  const char* list;
  const char* add;
  const char* remove;
  const char* title;
  const char* prompt;
  // Pointer to a list of the record config; null means the list is reached through `exceptions`
  // instead.
  TStringList TQKRecordConfig::*setting;  // null: the exception list named by `exceptions`
  TStringList TQKExceptions::*exceptions;
};

// The same three lists in the order of the Advanced tab; kLists[0] is the file search masks,
// kLists[1] the file exceptions.
const MaskList kLists[] = {
    {"lbFileSearchMasks", "btnAddFileSearchMask", "btnRemoveFileSearchMask", "File search mask",
     "Assign file search mask (e.g. *.tmp).", &TQKRecordConfig::FileSearchMasks, nullptr},
    {"lbFileExceptions", "btnAddFileExceptions", "btnRemoveFileExceptions", "File exception",
     "Assign a file exception (e.g. system.bak).", nullptr, &TQKExceptions::FileMasks},
    {"lbDirectoryExceptions", "btnAddDirectoryExceptions", "btnRemoveDirectoryExceptions",
     "Directory exception", "Assign a directory exception (e.g. My Documents).", nullptr,
     &TQKExceptions::DirectoryMasks},
};

TStringList& SettingOf(TQKRecordConfig& r, const MaskList& list) {
  // File search masks sit directly in the record config, the two exception lists in its Exceptions
  // member.
  return list.setting != nullptr ? r.*list.setting : r.Exceptions.*list.exceptions;
}

TQKMaskListBox* ListBox(const char* name) { return Child<TQKMaskListBox>(FrmOptions, name); }

QStringList Entries(const char* name) {
  QStringList entries;
  TQKMaskListBox* box = ListBox(name);
  for (int row = 0; row < box->count(); ++row) entries << box->item(row)->text();
  return entries;
}

// Rows currently selected in the named list box.
QList<int> Selected(const char* name) { return ListBox(name)->SelectedRows(); }

void Click(const char* name) {
  QTest::mouseClick(Child<QPushButton>(FrmOptions, name), Qt::LeftButton);
}

// Adds `text` through the list's "Add" button and the input box.
void Add(const MaskList& list, const QString& text, bool accept = true) {
  // The answer is armed before the click, because the click opens the modal box and blocks until
  // it is answered.
  AnswerInputBox(text, accept);
  Click(list.add);
}

class OptionsMasks : public testing::Test {
 protected:
  void SetUp() override {
    config_ = MakeUiConfig(MakeFixtureDir("drive"), false);
    // Each list starts empty so the program's defaults do not show up in the stored results.
    for (const MaskList& list : kLists) SettingOf(config_->Settings, list).clear();
    windows_ = std::make_unique<TestWindows>(*config_);
    windows_->main->show();
  }

  // Opens the dialog on its "Advanced" tab and runs `inside`; then "&OK" when `ok`.
  void Open(std::function<void()> inside, bool ok = true) {
    WhenShown(FrmOptions, [inside, ok] {
      // Index 1 is the "Advanced" tab, where the mask lists are.
      Child<QTabWidget>(FrmOptions, "pgcOptions")->setCurrentIndex(1);
      inside();
      // `inside` may have closed the dialog already; otherwise OK stores the lists into
      // config_->Settings, which the tests check afterwards.
      if (FrmOptions->isVisible()) Click(ok ? "bbtnOK" : "bbtnCancel");
    });
    FrmOptions->ShowModal();
  }

  std::unique_ptr<TQKConfig> config_;
  std::unique_ptr<TestWindows> windows_;
};

TEST_F(OptionsMasks, AddAsksWithTheListsInputBoxAndStoresSorted) {
  for (const MaskList& list : kLists) {
    SCOPED_TRACE(list.list);
    QString title, prompt, initial = QStringLiteral("unset");
    Open([&] {
      // The first add ("b.tmp") also captures the box's texts; its initial text must be empty.
      AnswerInputBox(QStringLiteral("b.tmp"), true, [&](QInputDialog* box) {
        title = box->windowTitle();
        prompt = box->labelText();
        initial = box->textValue();
      });
      Click(list.add);
      Add(list, QStringLiteral("A.tmp"));
      // "A.tmp" is sorted ahead of "b.tmp", so the newly added mask is row 0, selected and
      // current.
      EXPECT_EQ(QList<int>({0}), Selected(list.list));
      EXPECT_EQ(0, ListBox(list.list)->currentRow());
    });
    EXPECT_EQ(list.title, title.toStdString());
    EXPECT_EQ(list.prompt, prompt.toStdString());
    EXPECT_EQ(QString(), initial);
    EXPECT_EQ(TStringList({"A.tmp", "b.tmp"}), SettingOf(config_->Settings, list));
  }
}

TEST_F(OptionsMasks, AddTakesTheTextAsTypedAndNeverTwice) {
  // Each row starts from {"*.tmp", "*.log"}, shown sorted as *.log, *.tmp.
  const struct {
    const char* name;
    QString typed;
    bool accept;
    TStringList stored;
    QList<int> selected;
  } rows[] = {
      {"same text in other case", QStringLiteral("*.TMP"), true, {"*.log", "*.tmp"}, {1}},
      {"blanks kept", QStringLiteral(" *.bak "), true, {" *.bak ", "*.log", "*.tmp"}, {0}},
      {"empty input", QString(), true, {"*.log", "*.tmp"}, {}},
      {"cancelled", QStringLiteral("*.old"), false, {"*.log", "*.tmp"}, {}},
      {"not a valid mask", QStringLiteral("[a"), true, {"*.log", "*.tmp", "[a"}, {2}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    config_->Settings.FileSearchMasks = {"*.tmp", "*.log"};
    QList<int> selected;
    Open([&] {
      Add(kLists[0], row.typed, row.accept);
      selected = Selected("lbFileSearchMasks");
    });
    EXPECT_EQ(row.stored, config_->Settings.FileSearchMasks);
    EXPECT_EQ(row.selected, selected);
  }
}

TEST_F(OptionsMasks, RemoveSelectsTheEntryThatTookThePlaceOfTheFirstRemoved) {
  const struct {
    QList<int> selected;
    TStringList left;
    QList<int> selectedAfter;
  } rows[] = {
      {{1, 2}, {"A", "D"}, {1}},      {{3}, {"A", "B", "C"}, {2}}, {{0}, {"B", "C", "D"}, {0}},
      {{0, 2}, {"B", "D"}, {0}},      {{2, 3}, {"A", "B"}, {1}},   {{0, 1, 2, 3}, {}, {}},
      {{}, {"A", "B", "C", "D"}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.left));
    config_->Settings.FileSearchMasks = {"D", "B", "C", "A"};
    QList<int> after;
    // -2 matches no expected value, so a callback that did not run fails the check.
    int current = -2;
    Open([&] {
      auto* box = ListBox("lbFileSearchMasks");
      box->selectionModel()->clear();
      for (int i = 0; i < row.selected.size(); ++i)
        ClickRow(box, row.selected[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
      ASSERT_EQ(row.selected, Selected("lbFileSearchMasks"));
      Click("btnRemoveFileSearchMask");
      after = Selected("lbFileSearchMasks");
      current = box->currentRow();
    });
    EXPECT_EQ(row.left, config_->Settings.FileSearchMasks);
    EXPECT_EQ(row.selectedAfter, after);
    EXPECT_EQ(row.selectedAfter.isEmpty() ? -1 : row.selectedAfter.front(), current);
  }
}

TEST_F(OptionsMasks, ScrollExtentOnlyGrows) {
  const QString longMask = QStringLiteral("a-rather-long-file-name-that-needs-scrolling-*.tmp");
  config_->Settings.FileSearchMasks = {"*.tmp"};
  Open([&] {
    auto* box = ListBox("lbFileSearchMasks");
    QScrollBar* bar = box->horizontalScrollBar();
    EXPECT_EQ(0, box->ScrollWidth());
    EXPECT_FALSE(bar->isVisible());
    Add(kLists[0], longMask);
    // The extent is the widest mask's advance plus 10 pixels.
    const int wide = box->fontMetrics().horizontalAdvance(longMask) + 10;
    EXPECT_EQ(wide, box->ScrollWidth());
    EXPECT_TRUE(bar->isVisible());
    // The scroll range is the extent less the viewport width.
    EXPECT_EQ(wide - box->viewport()->width(), bar->maximum());
    Click("btnRemoveFileSearchMask");  // the long one is selected
    EXPECT_EQ(QStringList({"*.tmp"}), Entries("lbFileSearchMasks"));
    // Removing the widest entry does not shrink the extent.
    EXPECT_EQ(wide, box->ScrollWidth());
    EXPECT_EQ(wide - box->viewport()->width(), bar->maximum());
    Add(kLists[0], QStringLiteral("x"));
    // A narrower mask leaves the extent unchanged as well.
    EXPECT_EQ(wide, box->ScrollWidth());
  });
  config_->Settings.FileSearchMasks = {longMask.toStdString() + "-even-longer-than-before"};
  Open([&] {  // loading never changes the extent
    auto* box = ListBox("lbFileSearchMasks");
    // Reopening with a still longer mask keeps the width from the first opening: loading the list
    // never changes the extent.
    EXPECT_EQ(box->fontMetrics().horizontalAdvance(longMask) + 10, box->ScrollWidth());
  });
}

TEST_F(OptionsMasks, MaskThatDoesNotCompileIsMarkedButStored) {
  // "x[" and "[!]" do not compile; together with the added "[a" three of the four entries are
  // invalid.
  config_->Settings.Exceptions.FileMasks = {"*.ok", "x[", "[!]"};
  QStringList tips, status;
  QList<bool> red;
  Open([&] {
    Add(kLists[1], QStringLiteral("[a"));
    auto* box = ListBox("lbFileExceptions");
    for (int row = 0; row < box->count(); ++row) {
      tips << box->item(row)->data(Qt::StatusTipRole).toString();
      // Invalid rows have red text and their error as status tip; the valid row has neither.
      red << (box->item(row)->foreground().color() == QColor(Qt::red));
    }
    MoveMouse(box->viewport(), box->visualItemRect(box->item(0)).center());
    // After moving over row 0, then row 1, the status line shows the second row's message, with
    // two leading blanks.
    MoveMouse(box->viewport(), box->visualItemRect(box->item(1)).center());
    status << FrmOptions->StatusText();
  });
  EXPECT_EQ(QStringList({"", "'[!]' is an invalid mask at (3)", "'[a' is an invalid mask at (3)",
                         "'x[' is an invalid mask at (3)"}),
            tips);
  EXPECT_EQ(QList<bool>({false, true, true, true}), red);
  EXPECT_EQ(QStringList({"  '[!]' is an invalid mask at (3)"}), status);
  // The invalid masks are stored all the same, in the list's sorted order.
  EXPECT_EQ(TStringList({"*.ok", "[!]", "[a", "x["}), config_->Settings.Exceptions.FileMasks);
}

TEST_F(OptionsMasks, MasksThatAreNotUtf8ComeBackUnchanged) {
  // A mask with a byte that is not valid UTF-8 must survive the round trip through the dialog.
  const std::string latin1 = "caf\xe9*.tmp";
  config_->Settings.FileSearchMasks = {latin1, "*.log"};
  Open([] {});
  // After OK the mask comes back byte for byte, sorted after "*.log".
  EXPECT_EQ(TStringList({"*.log", latin1}), config_->Settings.FileSearchMasks);
}

}  // namespace
