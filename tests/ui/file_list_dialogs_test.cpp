// The found-files and deleted-files dialogs over a real found-file list: cell texts, ticks
// by clicks and Space, the ticked size, the sort rules, and how each dialog closes.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <thread>

#include "engine/qk_files.h"
#include "front/record_columns.h"
#include "i18n/gnugettext.h"
#include "support/sandbox.h"
#include "support/sort_latch.h"
#include "ui/qk_frm_deleted.h"
#include "ui/file_list_model.h"
#include "ui/qk_frm_select.h"
#include "ui/row_view.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

struct Entry {
  const char* path;
  int64_t size;
  uint8_t kind;
  uint8_t group;
};

class FileListDialogs : public testing::Test {
 protected:
  void SetUp() override {
    config_ = MakeUiConfig(MakeFixtureDir("drive"));
    config_->Settings.Exceptions.FileMasks.clear();
    config_->Settings.DeleteFiles.ConformationDialog = 1;  // records start unticked
    list_ = std::make_unique<TQKFileList>(*config_);
  }

  void Add(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) list_->Add(entry.path, entry.size, entry.kind, entry.group);
  }

  // Shows the found-files dialog, runs `review` in it, and returns ShowFoundFiles' result.
  bool Review(TFrmSelect& dialog, std::function<void(TQKRowView*)> review) {
    WhenShown(&dialog, [&dialog, review] {
      review(Child<TQKRowView>(&dialog, "lvSelectFiles"));
      if (dialog.isVisible()) dialog.close();
    });
    return dialog.ShowFoundFiles(*list_);
  }

  // The records' ticks, in list order.
  std::vector<bool> Ticks() const {
    std::vector<bool> ticks;
    for (int i = 0; i < list_->Count(); ++i) ticks.push_back(list_->Items(i).Ticked);
    return ticks;
  }

  std::unique_ptr<TQKConfig> config_;
  std::unique_ptr<TQKFileList> list_;
};

QString SizeLabel(QWidget* dialog) {
  return Child<QLabel>(dialog, "lblSize")->text();
}

// Ticking a directory (no bytes) ticks its group in the summary all the same.
TEST_F(FileListDialogs, TickingAnEntryOfNoBytesCountsInTheSummary) {
  Add({{"/t/dir", 0, kKindDirectory, grTemporaryDirectory}});
  TFrmSelect dialog(nullptr);
  Qt::CheckState groupTick = Qt::Unchecked;
  Review(dialog, [&](TQKRowView* view) {
    ClickCheckBox(view, 0);
    groupTick = Child<QTreeWidget>(&dialog, "lvGroups")->topLevelItem(0)->checkState(0);
  });
  EXPECT_TRUE(list_->Items(0).Ticked);
  EXPECT_EQ(Qt::Checked, groupTick);
}

TEST_F(FileListDialogs, OpensSortedByNameUntickedWithItsCellTexts) {
  Add({{"/d/b.tmp", 1536, kKindFile, grSearchMasks},
       {"/d/a", 0, kKindDirectory, grTemporaryDirectory},
       {"/d/c.tmp", 1048576, kKindFile, grChromeCache}});
  TFrmSelect dialog(nullptr);
  QStringList names, kinds, groups, sizes;
  Qt::CheckState firstTick = Qt::Checked;
  QString size;
  const bool next = Review(dialog, [&](TQKRowView* view) {
    names = ColumnTexts(view, 2);
    kinds = ColumnTexts(view, 1);
    groups = ColumnTexts(view, 3);
    sizes = ColumnTexts(view, 4);
    firstTick = view->model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    size = SizeLabel(&dialog);
  });
  EXPECT_FALSE(next);
  EXPECT_EQ(QStringList({"/d/a", "/d/b.tmp", "/d/c.tmp"}), names);
  EXPECT_EQ(QStringList({"Directory", "File", "File"}), kinds);
  EXPECT_EQ(QStringList({"Temporary directory", "Search masks", "Chrome/Cache"}), groups);
  EXPECT_EQ(QStringList({"0", "1.5", "1024"}), sizes);
  EXPECT_EQ(Qt::Unchecked, firstTick);
  EXPECT_EQ(QStringLiteral("0 MB"), size);
  EXPECT_TRUE(dialog.SortDescending());
  EXPECT_EQ(0, Child<TQKRowView>(&dialog, "lvSelectFiles")->model()->rowCount());
}

// Ticks set before the review (in every group or in some) count from the start.
TEST_F(FileListDialogs, OpensWithTheSizeOfTheRecordsTickedBefore) {
  Add({{"/d/a.tmp", 1048576, kKindFile, grSearchMasks},
       {"/d/b.tmp", 3145728, kKindFile, grSearchMasks},
       {"/t/cache-1", 2097152, kKindFile, grTemporaryDirectory}});
  list_->Items(1).Ticked = true;
  list_->Items(2).Ticked = true;
  TFrmSelect dialog(nullptr);
  QString size;
  std::vector<Qt::CheckState> groupTicks;
  Review(dialog, [&](TQKRowView*) {
    size = SizeLabel(&dialog);
    auto* groups = Child<QTreeWidget>(&dialog, "lvGroups");
    for (int i = 0; i < groups->topLevelItemCount(); ++i)
      groupTicks.push_back(groups->topLevelItem(i)->checkState(0));
  });
  EXPECT_EQ(QStringLiteral("5 MB"), size);
  EXPECT_EQ(std::vector<Qt::CheckState>({Qt::PartiallyChecked, Qt::Checked}), groupTicks);
  EXPECT_EQ(5242880, dialog.TickedSize());
}

// A long list's summary is counted on a thread of its own while the dialog opens, here held
// after counting for a moment: a tick made before it comes counts once, and closing at once
// still gives the ticked size.
TEST_F(FileListDialogs, ALongListsSummaryComesFromItsThreadAndCountsEveryTickOnce) {
  Add({{"/d/a.tmp", 1048576, kKindFile, grSearchMasks},
       {"/d/b.tmp", 3145728, kKindFile, grSearchMasks},
       {"/t/cache-1", 2097152, kKindFile, grTemporaryDirectory}});
  list_->Items(2).Ticked = true;
  for (const bool tickAtOnce : {true, false}) {
    SCOPED_TRACE(tickAtOnce ? "ticked at once" : "closed at once");
    TFrmSelect dialog(nullptr);
    dialog.SetBackgroundSummaryRows(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    dialog.SetSummaryGate([released] { released.wait(); });
    std::thread releaser([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      release.set_value();
    });
    QString size;
    std::vector<Qt::CheckState> groupTicks;
    Review(dialog, [&](TQKRowView* view) {
      if (!tickAtOnce) return;
      ClickCheckBox(view, 0);  // /d/a.tmp
      auto* groups = Child<QTreeWidget>(&dialog, "lvGroups");
      ASSERT_TRUE(WaitUntil([&] { return groups->topLevelItemCount() == 2; }));
      size = SizeLabel(&dialog);
      for (int i = 0; i < groups->topLevelItemCount(); ++i)
        groupTicks.push_back(groups->topLevelItem(i)->checkState(0));
    });
    releaser.join();
    if (tickAtOnce) {
      EXPECT_EQ(QStringLiteral("3 MB"), size);
      EXPECT_EQ(std::vector<Qt::CheckState>({Qt::PartiallyChecked, Qt::Checked}), groupTicks);
      EXPECT_EQ(3145728, dialog.TickedSize());
      list_->Items(0).Ticked = false;
    } else {
      EXPECT_EQ(2097152, dialog.TickedSize());
    }
  }
}

TEST_F(FileListDialogs, TickingByClickFollowsIntoRecordAndSize) {
  Add({{"/d/a.tmp", 1048576, kKindFile, 0}, {"/d/b.tmp", 1536, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  QStringList labels;
  Review(dialog, [&](TQKRowView* view) {
    ClickCheckBox(view, 1);  // 1536 bytes: 0.0015 MB rounds to 0
    labels << SizeLabel(&dialog);
    ClickCheckBox(view, 0);
    labels << SizeLabel(&dialog);
    ClickCheckBox(view, 1);
    labels << SizeLabel(&dialog);
  });
  EXPECT_EQ(QStringList({"0 MB", "1 MB", "1 MB"}), labels);
  EXPECT_TRUE(list_->Items(0).Ticked);  // the close box keeps the ticks in the records
  EXPECT_FALSE(list_->Items(1).Ticked);
  EXPECT_EQ(1048576, dialog.TickedSize());
}

TEST_F(FileListDialogs, SpaceInvertsEverySelectedRow) {
  Add({{"/d/a", 100, kKindFile, 0},
       {"/d/b", 20, kKindFile, 0},
       {"/d/c", 3, kKindFile, 0},
       {"/d/d", 4000, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  int64_t before = 0;
  Review(dialog, [&](TQKRowView* view) {
    ClickCheckBox(view, 0);
    ClickCheckBox(view, 1);
    before = dialog.TickedSize();
    ClickRow(view, 0);
    ClickRow(view, 1, Qt::ControlModifier);
    ClickRow(view, 2, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Space);
  });
  EXPECT_EQ(120, before);
  EXPECT_FALSE(list_->Items(0).Ticked);
  EXPECT_FALSE(list_->Items(1).Ticked);
  EXPECT_TRUE(list_->Items(2).Ticked);
  EXPECT_FALSE(list_->Items(3).Ticked);
  EXPECT_EQ(3, dialog.TickedSize());
  EXPECT_EQ("/d/c", dialog.CurrentPath());
}

TEST_F(FileListDialogs, EnableAllDisableAllAndNext) {
  Add({{"/d/a", 1048576, kKindFile, 0}, {"/d/b", 1048576, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  QStringList labels;
  const bool next = Review(dialog, [&](TQKRowView*) {
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnEnableAll"), Qt::LeftButton);
    labels << SizeLabel(&dialog);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnDisableAll"), Qt::LeftButton);
    labels << SizeLabel(&dialog);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnEnableAll"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnNext"), Qt::LeftButton);
  });
  EXPECT_TRUE(next);
  EXPECT_EQ(QStringList({"2 MB", "0 MB"}), labels);
  EXPECT_TRUE(list_->Items(0).Ticked && list_->Items(1).Ticked);
}

// Escape, Cancel and the close box end the review without going on; the ticks stay in the
// records.
TEST_F(FileListDialogs, EscapeCancelAndTheCloseBoxDoNotGoOn) {
  Add({{"/d/a", 1, kKindFile, 0}});
  const std::pair<const char*, std::function<void(TFrmSelect&, TQKRowView*)>> endings[] = {
      {"Escape in the list",
       [](TFrmSelect&, TQKRowView* view) { QTest::keyClick(view, Qt::Key_Escape); }},
      {"Cancel", [](TFrmSelect& dialog, TQKRowView*) {
         QTest::mouseClick(Child<QPushButton>(&dialog, "btnCancel"), Qt::LeftButton);
       }},
      {"close box", [](TFrmSelect& dialog, TQKRowView*) { dialog.close(); }}};
  for (const auto& [name, ending] : endings) {
    SCOPED_TRACE(name);
    list_->Items(0).Ticked = false;
    TFrmSelect dialog(nullptr);
    bool closed = false;
    const bool next = Review(dialog, [&, ending = ending](TQKRowView* view) {
      ClickCheckBox(view, 0);
      ending(dialog, view);
      closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(next);
    EXPECT_TRUE(list_->Items(0).Ticked);
  }
}

TEST_F(FileListDialogs, AnEmptyReviewCanBeConfirmed) {
  TFrmSelect dialog(nullptr);
  EXPECT_TRUE(Review(dialog, [&](TQKRowView*) {
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnNext"), Qt::LeftButton);
  }));
}

// Space on a line of the summary ticks its group and leaves that line current: Down moves on
// to the next group, and Space ticks that one.
TEST_F(FileListDialogs, SpaceInTheGroupSummaryKeepsTheCurrentLine) {
  Add({{"/d/a.tmp", 1, kKindFile, grSearchMasks},
       {"/t/b", 1, kKindFile, grTemporaryDirectory},
       {"/l/c.log", 1, kKindFile, grSystemLog}});
  TFrmSelect dialog(nullptr);
  int afterSpace = -1, afterDown = -1;
  Review(dialog, [&](TQKRowView*) {
    auto* groups = Child<QTreeWidget>(&dialog, "lvGroups");
    groups->setFocus();
    groups->setCurrentItem(groups->topLevelItem(0));
    QTest::keyClick(groups, Qt::Key_Space);
    QApplication::processEvents();  // the summary shows the new ticks
    afterSpace = groups->indexOfTopLevelItem(groups->currentItem());
    QTest::keyClick(groups, Qt::Key_Down);
    afterDown = groups->indexOfTopLevelItem(groups->currentItem());
    QTest::keyClick(groups, Qt::Key_Space);
    QApplication::processEvents();
  });
  EXPECT_EQ(0, afterSpace);
  EXPECT_EQ(1, afterDown);
  EXPECT_EQ(std::vector<bool>({true, true, false}), Ticks());
}

TEST_F(FileListDialogs, PropertiesActOnTheRowLastChanged) {
  Add({{"/d/a", 1, kKindFile, 0}, {"/d/b", 1, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  std::string before, after;
  Review(dialog, [&](TQKRowView* view) {
    before = dialog.CurrentPath();
    ClickRow(view, 1);
    after = dialog.CurrentPath();
  });
  EXPECT_EQ("", before);
  EXPECT_EQ("/d/b", after);
}

// The summary above the list: a line per group with its count and size and a tick for the
// whole group, partly ticked while some of its entries are; the list filtered to one group
// and by a text.
TEST_F(FileListDialogs, ReviewByGroup) {
  Add({{"/d/a.tmp", 1048576, kKindFile, grSearchMasks},
       {"/d/b.tmp", 1048576, kKindFile, grSearchMasks},
       {"/t/cache-1", 2097152, kKindFile, grTemporaryDirectory},
       {"/t/other", 0, kKindDirectory, grTemporaryDirectory}});
  TFrmSelect dialog(nullptr);
  QStringList summary, afterGroupTick, ofOneGroup, byText;
  Qt::CheckState partly = Qt::Unchecked;
  QString size;
  Review(dialog, [&](TQKRowView* view) {
    auto* groups = Child<QTreeWidget>(&dialog, "lvGroups");
    for (int i = 0; i < groups->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = groups->topLevelItem(i);
      summary << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') +
                     item->text(2);
    }
    ClickCheckBox(view, 0);  // /d/a.tmp
    ASSERT_TRUE(WaitUntil([&] { return groups->topLevelItemCount() == 2; }));
    partly = groups->topLevelItem(0)->checkState(0);
    groups->topLevelItem(1)->setCheckState(0, Qt::Checked);  // Temporary directory, whole
    size = SizeLabel(&dialog);
    afterGroupTick = ColumnTexts(view, 2);
    auto* groupFilter = Child<QComboBox>(&dialog, "cbGroupFilter");
    groupFilter->setCurrentIndex(2);
    emit groupFilter->activated(2);
    ofOneGroup = ColumnTexts(view, 2);
    groupFilter->setCurrentIndex(0);
    emit groupFilter->activated(0);
    Child<QLineEdit>(&dialog, "edNameFilter")->setText(QStringLiteral("CACHE"));
    byText = ColumnTexts(view, 2);
  });
  EXPECT_EQ(QStringList({QStringLiteral("Search masks|2|2"),
                         QStringLiteral("Temporary directory|2|2")}),
            summary);
  EXPECT_EQ(Qt::PartiallyChecked, partly);
  EXPECT_EQ(QStringLiteral("3 MB"), size);  // a.tmp and the whole temporary directory
  EXPECT_EQ(std::vector<bool>({true, false, true, true}), Ticks());
  EXPECT_EQ(QStringList({QStringLiteral("/t/cache-1"), QStringLiteral("/t/other")}), ofOneGroup);
  EXPECT_EQ(QStringList({QStringLiteral("/t/cache-1")}), byText);
}

// After opening (sorted by name, ascending) every header click flips the direction,
// whichever column it is.
TEST_F(FileListDialogs, SortRules) {
  Add({{"/d/a.tmp", 1048576, kKindFile, grRecycleBin},
       {"/d/Z.tmp", 1023488, kKindFile, grSearchMasks},
       {"/d/m", 0, kKindDirectory, grChromeCache}});
  struct Step {
    int column;
    QStringList names;  // expected order after the click
  };
  const std::vector<Step> steps = {
      {1, {"/d/Z.tmp", "/d/a.tmp", "/d/m"}},  // Type descending: File, File, Directory
      {1, {"/d/m", "/d/Z.tmp", "/d/a.tmp"}},  // Type ascending
      {3, {"/d/a.tmp", "/d/Z.tmp", "/d/m"}},  // Group descending: Trash, Search masks, Chrome/..
      {4, {"/d/m", "/d/Z.tmp", "/d/a.tmp"}},  // Size ascending: 0, 999.5, 1024 by value
      {2, {"/d/m", "/d/a.tmp", "/d/Z.tmp"}},  // Name descending: bytes, so Z before a
  };
  TFrmSelect dialog(nullptr);
  QStringList opened;
  std::vector<QStringList> seen;
  Review(dialog, [&](TQKRowView* view) {
    opened = ColumnTexts(view, 2);
    ClickCheckBox(view, 1);  // ticks /d/a.tmp
    for (const Step& step : steps) {
      ClickHeader(view->header(), step.column);
      seen.push_back(ColumnTexts(view, 2));
    }
    ClickHeader(view->header(), 0);  // Delete ascending: ticked first
    seen.push_back(ColumnTexts(view, 2));
    ClickHeader(view->header(), 0);  // Delete descending: ticked last
    seen.push_back(ColumnTexts(view, 2));
  });
  EXPECT_EQ(QStringList({"/d/Z.tmp", "/d/a.tmp", "/d/m"}), opened);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("click " + std::to_string(i + 1) + " on column " +
                 std::to_string(steps[i].column));
    if (steps[i].column == 1) {
      // rows of one type are equal: only the type order is fixed
      EXPECT_EQ(steps[i].names.indexOf("/d/m"), seen[i].indexOf("/d/m"));
    } else {
      EXPECT_EQ(steps[i].names, seen[i]);
    }
  }
  EXPECT_EQ("/d/a.tmp", seen[steps.size()].first().toStdString());
  EXPECT_EQ("/d/a.tmp", seen[steps.size() + 1].last().toStdString());
}

// Every list, however short, sorted on the worker thread, each sort held by `latch` when
// given.
TQKFileListModel* SortInTheBackground(TFrmSelect& dialog, SortLatch* latch) {
  auto* rows = static_cast<TQKFileListModel*>(
      Child<TQKRowView>(&dialog, "lvSelectFiles")->model());
  rows->SetBackgroundSortRows(0);
  if (latch != nullptr) rows->SetSortGate(latch->Gate());
  return rows;
}

// While the sort by name runs, the dialog shows the rows in the search's order and takes
// ticks and a selection; once the order comes, the rows are sorted, the ticks are where they
// were set, and the selected row is the same record.
TEST_F(FileListDialogs, ShowsTheRowsBeforeTheSortAndKeepsWhatTheUserDidMeanwhile) {
  Add({{"/d/c", 1048576, kKindFile, 0}, {"/d/a", 2097152, kKindFile, 0},
       {"/d/b", 1, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  SortLatch latch;
  TQKFileListModel* rows = SortInTheBackground(dialog, &latch);
  QStringList before, after, selected;
  bool sortingBefore = false;
  QString size;
  Review(dialog, [&](TQKRowView* view) {
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 1; }));
    before = ColumnTexts(view, 2);
    sortingBefore = rows->Sorting();
    ClickCheckBox(view, 0);  // /d/c
    ClickRow(view, 1);       // /d/a
    latch.Release();
    ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
    after = ColumnTexts(view, 2);
    for (const QModelIndex& index : view->selectionModel()->selectedRows(2))
      selected << index.data().toString();
    size = SizeLabel(&dialog);
  });
  EXPECT_EQ(QStringList({"/d/c", "/d/a", "/d/b"}), before);
  EXPECT_TRUE(sortingBefore);
  EXPECT_EQ(QStringList({"/d/a", "/d/b", "/d/c"}), after);
  EXPECT_EQ(QStringList({"/d/a"}), selected);
  EXPECT_EQ(std::vector<bool>({true, false, false}), Ticks());
  EXPECT_EQ(QStringLiteral("1 MB"), size);
}

// The order a header click gives on the worker thread is the one the lists' sort gives at
// once (SortRecords), for every column and both directions.
TEST_F(FileListDialogs, TheSortOnTheWorkerThreadOrdersAsTheSortAtOnce) {
  const struct {
    const char* name;
    std::vector<Entry> entries;
  } cases[] = {
      {"names in both cases",
       {{"/d/b", 5, kKindFile, grSearchMasks}, {"/d/B", 7, kKindFile, grRecycleBin},
        {"/d/a", 5, kKindDirectory, grChromeCache}, {"/d/A", 0, kKindFile, grSearchMasks}}},
      {"numbers in names, by their bytes",
       {{"/d/file10", 10, kKindFile, grSearchMasks}, {"/d/file9", 9, kKindFile, grSystemLog},
        {"/d/file100", 100, kKindFile, grSearchMasks}, {"/d/file1", 1, kKindFile, grSystemLog}}},
      {"a folder beside its contents and names that extend it",
       {{"/d/sub/x", 3, kKindFile, grTemporaryDirectory},
        {"/d/sub", 0, kKindDirectory, grTemporaryDirectory},
        {"/d/sub-x", 2, kKindFile, grSearchMasks}, {"/d/sub.x", 2, kKindFile, grSearchMasks},
        {"/d/sua/z", 1, kKindFile, grRecycleBin}, {"/d/sub/a/b", 4, kKindFile, grRecycleBin}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list_ = std::make_unique<TQKFileList>(*config_);
    Add(c.entries);
    std::map<QString, int> indexOf;
    for (int i = 0; i < list_->Count(); ++i)
      indexOf[QString::fromStdString(list_->Items(i).Path())] = i;
    TFrmSelect dialog(nullptr);
    TQKFileListModel* rows = SortInTheBackground(dialog, nullptr);
    std::vector<QStringList> expected, seen;
    Review(dialog, [&](TQKRowView* view) {
      for (int click = 0; click < 12; ++click) {
        ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
        std::vector<int> order;
        for (const QString& path : ColumnTexts(view, 2)) order.push_back(indexOf[path]);
        const int column = 1 + click % 4;
        SortRecords(order, *list_, rows->Column(column), dialog.SortDescending());
        QStringList paths;
        for (int index : order) paths << QString::fromStdString(list_->Items(index).Path());
        expected.push_back(paths);
        ClickHeader(view->header(), column);
        ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
        seen.push_back(ColumnTexts(view, 2));
      }
    });
    EXPECT_EQ(expected, seen);
  }
}

// A click while a sort runs stops that sort: only the newest order is ever applied.
TEST_F(FileListDialogs, ANewerSortSupersedesAnOlderOne) {
  Add({{"/d/a", 3, kKindFile, 0}, {"/d/b", 1, kKindFile, 0}, {"/d/c", 2, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  SortLatch latch;
  TQKFileListModel* rows = SortInTheBackground(dialog, &latch);
  int applied = 0;
  QObject::connect(rows, &TQKFileListModel::Sorted, [&] { ++applied; });
  QStringList names;
  Review(dialog, [&](TQKRowView* view) {
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 1; }));  // by name, at the opening
    ClickHeader(view->header(), 2);                              // by name, descending
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 2; }));
    ClickHeader(view->header(), 4);  // by size
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 3; }));
    latch.Release();
    ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
    QApplication::processEvents();  // nothing else is on its way
    names = ColumnTexts(view, 2);
  });
  EXPECT_EQ(1, applied);
  EXPECT_EQ(QStringList({"/d/b", "/d/c", "/d/a"}), names);
}

// With many records the name filter runs on the worker thread too: the rows shown stay until
// the filtered ones come, and a header click meanwhile sorts those, not the old rows.
TEST_F(FileListDialogs, TheFilterRunsOnTheWorkerThreadAndAClickMeanwhileSortsItsRows) {
  Add({{"/d/c", 1, kKindFile, 0}, {"/d/a", 1, kKindFile, 0}, {"/d/b", 1, kKindFile, 0},
       {"/e/bb", 1, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  SortLatch latch;
  TQKFileListModel* rows = SortInTheBackground(dialog, &latch);
  QStringList meanwhile, filtered;
  Review(dialog, [&](TQKRowView* view) {
    latch.Release();  // the opening's sort by name
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 1 && !rows->Sorting(); }));
    Child<QLineEdit>(&dialog, "edNameFilter")->setText(QStringLiteral("B"));
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 2; }));
    meanwhile = ColumnTexts(view, 2);
    ClickHeader(view->header(), 2);  // by name, descending
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 3; }));
    latch.Release();
    ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
    filtered = ColumnTexts(view, 2);
  });
  EXPECT_EQ(QStringList({"/d/a", "/d/b", "/d/c", "/e/bb"}), meanwhile);
  EXPECT_EQ(QStringList({"/e/bb", "/d/b"}), filtered);
}

// After a sort on the worker thread the selected current row, which moved with its record, is
// shown as far below the top of the view as before.
TEST_F(FileListDialogs, TheCurrentRowKeepsItsPlaceInTheViewAfterASort) {
  for (int i = 0; i < 300; ++i) {
    char path[16];
    std::snprintf(path, sizeof path, "/d/f%03d", i);
    list_->Add(path, 1, kKindFile, 0);
  }
  TFrmSelect dialog(nullptr);
  TQKFileListModel* rows = SortInTheBackground(dialog, nullptr);
  int placeBefore = -1, placeAfter = -1, currentAfter = -1;
  QStringList selected;
  Review(dialog, [&](TQKRowView* view) {
    ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
    view->scrollTo(rows->index(100, 0), QAbstractItemView::PositionAtTop);
    ClickRow(view, 103);
    placeBefore = view->currentIndex().row() - view->indexAt(QPoint(0, 0)).row();
    ClickHeader(view->header(), 2);  // by name, descending
    ASSERT_TRUE(WaitUntil([&] { return !rows->Sorting(); }));
    currentAfter = view->currentIndex().row();
    placeAfter = currentAfter - view->indexAt(QPoint(0, 0)).row();
    for (const QModelIndex& index : view->selectionModel()->selectedRows(2))
      selected << index.data().toString();
  });
  EXPECT_EQ(3, placeBefore);
  EXPECT_EQ(196, currentAfter);  // /d/f103 from the end
  EXPECT_EQ(placeBefore, placeAfter);
  EXPECT_EQ(QStringList({"/d/f103"}), selected);
}

// Closing the dialog while a sort runs stops the sort before the list can go, and so does
// the end of the rows; the ticks set meanwhile stay in the records.
TEST_F(FileListDialogs, ClosingWhileASortRunsIsSafe) {
  Add({{"/d/b", 1, kKindFile, 0}, {"/d/a", 1, kKindFile, 0}});
  TFrmSelect dialog(nullptr);
  SortLatch latch;
  TQKFileListModel* rows = SortInTheBackground(dialog, &latch);
  bool sorting = false;
  Review(dialog, [&](TQKRowView* view) {
    ASSERT_TRUE(WaitUntil([&] { return latch.Held() == 1; }));
    ClickCheckBox(view, 0);
    sorting = rows->Sorting();
  });
  EXPECT_TRUE(sorting);
  EXPECT_FALSE(rows->Sorting());
  EXPECT_EQ(0, rows->rowCount());
  list_.reset();  // what the sort read is gone
  EXPECT_EQ(1, latch.Held());

  list_ = std::make_unique<TQKFileList>(*config_);
  Add({{"/d/b", 1, kKindFile, 0}, {"/d/a", 1, kKindFile, 0}});
  SortLatch ownLatch;
  auto ownRows = std::make_unique<TQKFileListModel>(
      std::vector<TQKColumn>{TQKColumn::Tick, TQKColumn::Path}, QStringList({"", "Name"}));
  ownRows->SetBackgroundSortRows(0);
  ownRows->SetSortGate(ownLatch.Gate());
  ownRows->Fill(*list_);
  ownRows->Sort(1, false);
  ASSERT_TRUE(WaitUntil([&] { return ownLatch.Held() == 1; }));
  ownRows.reset();
  list_.reset();
}

class DeletedFilesDialog : public FileListDialogs {
 protected:
  // Shows the report and returns its rows' names, heading and size label.
  void Report(TFrmDeleted& dialog, bool cancelled) {
    WhenShown(&dialog, [&] {
      auto* view = Child<TQKRowView>(&dialog, "lvDeletedFiles");
      names = ColumnTexts(view, 1);
      kinds = ColumnTexts(view, 0);
      ClickHeader(view->header(), 0);
      afterFirstClick = ColumnTexts(view, 0);
      auto* heading = Child<QLabel>(&dialog, "lblDeletedFiles");
      headingText = heading->text();
      headingColour = heading->palette().color(QPalette::Window);
      size = SizeLabel(&dialog);
      QTest::mouseClick(Child<QPushButton>(&dialog, "bbtnClose"), Qt::LeftButton);
    });
    dialog.ShowDeletedFiles(*list_, cancelled);
  }

  QStringList names, kinds, afterFirstClick;
  QString headingText, size;
  QColor headingColour;
};

TEST_F(DeletedFilesDialog, ListsOnlyTickedAndDeletedRecords) {
  Add({{"/d/gone.tmp", 1048576, kKindFile, 0},
       {"/d/kept.tmp", 5, kKindFile, 0},
       {"/d/failed.tmp", 7, kKindFile, 0},
       {"/d/dir", 0, kKindDirectory, 0}});
  for (int i : {0, 2, 3}) list_->Items(i).Ticked = true;
  for (int i : {0, 3}) list_->Items(i).Deleted = true;
  list_->Items(1).Deleted = true;  // not ticked: never listed
  TFrmDeleted dialog(nullptr);
  Report(dialog, false);
  EXPECT_EQ(QStringList({"/d/dir", "/d/gone.tmp"}), names);
  EXPECT_EQ(QStringList({"Directory", "File"}), kinds);            // ascending by type
  EXPECT_EQ(QStringList({"File", "Directory"}), afterFirstClick);  // first click: descending
  EXPECT_EQ(QStringLiteral("Following files have been successfully deleted."), headingText);
  EXPECT_NE(QColor(255, 0, 0), headingColour);
  EXPECT_EQ(QStringLiteral("1 MB"), size);
  EXPECT_EQ(1048576, dialog.DeletedSize());
  // An entry that stayed for a reason is named below the heading.
  list_->Items(2).NotDeleted = ndPermissionDenied;
  Report(dialog, false);
  EXPECT_EQ(QStringLiteral("Following files have been successfully deleted.\nNot deleted:\n"
                           "/d/failed.tmp: permission denied"),
            headingText);
}

// The report names what stayed and why, in the window's language: the first few entries,
// then how many more.
TEST_F(DeletedFilesDialog, NamesWhatStayedAndWhyInTheWindowsLanguage) {
  Add({{"/d/dir", 0, kKindDirectory, 0},
       {"/d/<b>x</b>", 1, kKindFile, 0},
       {"/d/a", 1, kKindFile, 0},
       {"/d/b", 1, kKindFile, 0},
       {"/d/c", 1, kKindFile, 0}});
  for (int i = 0; i < list_->Count(); ++i) list_->Items(i).Ticked = true;
  list_->Items(0).NotDeleted = ndNotEmpty;
  list_->Items(1).NotDeleted = ndNoSafeTrash;
  for (int i : {2, 3, 4}) list_->Items(i).NotDeleted = ndInUse;
  list_->NoteNotDeletedDetail(1, {"/d/.Trash-0", UnsafeTrash::IsLink});
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    DefaultInstance().SetLanguage(language);
    const auto t = [&](const std::string& english, const std::string& value = "") {
      std::string text = std::string(language) == "de" ? PseudoGerman(english) : english;
      const size_t at = text.find("%s");
      return at == std::string::npos ? text : text.replace(at, 2, value);
    };
    TFrmDeleted dialog(nullptr);
    Report(dialog, false);
    EXPECT_EQ(QString::fromStdString(
                  t("Following files have been successfully deleted.") + "\n" +
                  t("Not deleted:") + "\n/d/dir: " +
                  t("not empty: holds entries that were not taken") + "\n/d/<b>x</b>: " +
                  t("no safe trash on this drive") + ": " + t("%s is a link", "/d/.Trash-0") +
                  "\n/d/a: " + t("in use") + "\n" + t("… and %s more", "2")),
              headingText);
  }
  DefaultInstance().SetLanguage("en");
}

TEST_F(DeletedFilesDialog, CancelledRunHasTheRedHeading) {
  TFrmDeleted dialog(nullptr);
  Report(dialog, true);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(QStringLiteral("Following files have been already deleted."), headingText);
  EXPECT_EQ(QColor(255, 0, 0), headingColour);
  EXPECT_EQ(QStringLiteral("0 MB"), size);
}

}  // namespace
