// The Win32 found-files, deleted-files and options dialogs, made from their templates and
// driven with messages while they are shown modally (under wine with a display): ticks by
// LVM_SETITEMSTATE, Space and the group summary, the ticked size, sorting, the filters, Next
// and the close box; the report; the options' round trip to the configuration file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_files.h"
#include "platform/windows/win_text.h"
#include "support/sort_latch.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/file_list_dialog.h"
#include "ui_win32/file_list_view.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_options.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/input_query.h"
#include "ui_win32/mask_list_box.h"
#include "ui_win32/modal.h"
#include "window/window_fixture.h"

namespace {

// The dialogs are made once, as the program makes them at start-up, and reused.
HWND Owner() {
  static HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                                      600, nullptr, nullptr, nullptr, nullptr);
  return owner;
}

std::string Text(HWND dialog, int id) { return ControlText(dialog, id); }

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SetTick(HWND list, int row, bool ticked) {
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::string CellText(HWND list, int row, int column) {
  wchar_t text[1024] = L"";
  ListView_GetItemText(list, row, column, text, 1024);
  return Utf8(text);
}

std::vector<std::string> ColumnTexts(HWND list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < ListView_GetItemCount(list); ++row)
    texts.push_back(CellText(list, row, column));
  return texts;
}

void ClickHeader(HWND dialog, int listId, int column) {
  NMLISTVIEW click{};
  click.hdr.hwndFrom = GetDlgItem(dialog, listId);
  click.hdr.idFrom = static_cast<UINT_PTR>(listId);
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&click));
}

const auto kNext = [](HWND dialog) { Click(dialog, btnNext); };
const auto kCloseBox = [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); };

struct Entry {
  const char* path;
  int64_t size;
  uint8_t kind;
  uint8_t group;
};

class FileListDialogs : public testing::Test {
 protected:
  FileListDialogs() {
    config_.Settings.Exceptions.FileMasks.clear();
    config_.Settings.DeleteFiles.ConformationDialog = 1;  // records start unticked
    if (FrmSelectHandle() == nullptr) CreateFrmSelect(Owner());
    if (FrmDeletedHandle() == nullptr) CreateFrmDeleted(Owner());
  }

  void Add(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) list_.Add(entry.path, entry.size, entry.kind, entry.group);
  }

  // Shows the found-files dialog, runs `review` in it, then ends it with `ending` (a button
  // or WM_CLOSE); ShowFoundFiles' result.
  bool Review(const std::function<void(HWND dialog, HWND list)>& review,
              const std::function<void(HWND dialog)>& ending) {
    bool reviewed = false;
    Script script({{FrmSelectHandle, [&] {
                      HWND dialog = FrmSelectHandle();
                      review(dialog, GetDlgItem(dialog, lvSelectFiles));
                      ending(dialog);
                      reviewed = true;
                    }}});
    // When the ending leaves the review open, the close box ends it after a while.
    leftOpen_ = false;
    const UINT_PTR fallback = SetTimer(nullptr, 0, 20000, [](HWND, UINT, UINT_PTR, DWORD) {
      if (!IsShownModally(FrmSelectHandle())) return;
      leftOpen_ = true;
      kCloseBox(FrmSelectHandle());
    });
    const bool next = ShowFoundFiles(list_, dmRemove);
    KillTimer(nullptr, fallback);
    EXPECT_TRUE(reviewed);
    EXPECT_FALSE(leftOpen_);
    return next;
  }

  std::vector<bool> Ticks() const {
    std::vector<bool> ticks;
    for (int i = 0; i < list_.Count(); ++i) ticks.push_back(list_.Items(i).Ticked);
    return ticks;
  }

  TQKConfig config_{""};
  TQKFileList list_{config_};
  static inline bool leftOpen_ = false;
};


TEST_F(FileListDialogs, OpensSortedByNameUntickedWithTheFirstRowCurrent) {
  Add({{"C:\\d\\b.tmp", 1536, kKindFile, grSearchMasks},
       {"C:\\d\\a", 0, kKindDirectory, grTemporaryDirectory},
       {"C:\\d\\Z.tmp", 1048576, kKindFile, grChromeCache}});
  std::vector<std::string> names, kinds, sizes;
  std::string size;
  int current = -1;
  const bool next = Review(
      [&](HWND dialog, HWND list) {
        names = ColumnTexts(list, 2);
        kinds = ColumnTexts(list, 1);
        sizes = ColumnTexts(list, 4);
        size = Text(dialog, lblSize);
        current = ListView_GetNextItem(list, -1, LVNI_FOCUSED | LVNI_SELECTED);
      },
      kNext);
  EXPECT_TRUE(next);
  // Byte order: upper case before lower case.
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\Z.tmp", "C:\\d\\a", "C:\\d\\b.tmp"}), names);
  EXPECT_EQ((std::vector<std::string>{"File", "Directory", "File"}), kinds);
  EXPECT_EQ((std::vector<std::string>{"1024", "0", "1.5"}), sizes);
  EXPECT_EQ("0 MB", size);
  EXPECT_EQ(0, current);
  EXPECT_EQ((std::vector<bool>{false, false, false}), Ticks());
}

TEST_F(FileListDialogs, TicksGoIntoTheRecordsAndTheSize) {
  Add({{"C:\\d\\a.tmp", 1048576, kKindFile, grSearchMasks},
       {"C:\\d\\b.tmp", 1536, kKindFile, grSearchMasks},
       {"C:\\d\\c.tmp", 2097152, kKindFile, grSearchMasks}});
  struct Seen {
    std::string size;
    std::vector<bool> ticks;
  };
  std::vector<Seen> seen;
  const bool next = Review(
      [&](HWND dialog, HWND list) {
        const auto look = [&] { seen.push_back({Text(dialog, lblSize), Ticks()}); };
        SetTick(list, 0, true);  // a.tmp
        look();
        SetTick(list, 1, true);  // b.tmp: 0.0015 MB more rounds away
        look();
        // Space inverts every selected row on its own.
        ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
        SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
        look();
        Click(dialog, btnEnableAll);
        look();
        Click(dialog, btnDisableAll);
        look();
        SetTick(list, 2, true);
      },
      kNext);
  EXPECT_TRUE(next);
  ASSERT_EQ(5u, seen.size());
  EXPECT_EQ("1 MB", seen[0].size);
  EXPECT_EQ((std::vector<bool>{true, false, false}), seen[0].ticks);
  EXPECT_EQ("1 MB", seen[1].size);
  EXPECT_EQ("2 MB", seen[2].size);
  EXPECT_EQ((std::vector<bool>{false, false, true}), seen[2].ticks);
  EXPECT_EQ("3 MB", seen[3].size);
  EXPECT_EQ((std::vector<bool>{true, true, true}), seen[3].ticks);
  EXPECT_EQ("0 MB", seen[4].size);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Ticks());
  EXPECT_EQ(2097152, FrmSelectTickedSize());
  EXPECT_EQ("C:\\d\\c.tmp", FrmSelectCurrentPath());
}

TEST_F(FileListDialogs, TheCloseBoxCancelsAndKeepsTheTicks) {
  Add({{"C:\\d\\a.tmp", 10, kKindFile, grSearchMasks}});
  const bool next = Review([](HWND, HWND list) { SetTick(list, 0, true); }, kCloseBox);
  EXPECT_FALSE(next);
  EXPECT_EQ((std::vector<bool>{true}), Ticks());
}

// A key as the dialog's message loop hands it on: to the dialog manager first.
void DialogKey(HWND dialog, HWND control, UINT message, WPARAM key, LPARAM flags = 0) {
  MSG press{control, message, key, flags, 0, {}};
  if (!IsDialogMessageW(dialog, &press)) {
    TranslateMessage(&press);
    DispatchMessageW(&press);
  }
}

// Alt and a letter, as the keyboard sends it.
void AccessKey(HWND dialog, wchar_t letter) {
  DialogKey(dialog, GetFocus(), WM_SYSCHAR, letter, LPARAM{1} << 29);
}

// Escape, Cancel and the close box end the review without going on; the ticks stay. (When
// one of them leaves the review open, Next ends it.)
TEST_F(FileListDialogs, EscapeCancelAndTheCloseBoxDoNotGoOn) {
  Add({{"C:\\d\\a.tmp", 10, kKindFile, grSearchMasks}});
  const std::pair<const char*, std::function<void(HWND)>> endings[] = {
      {"Escape", [](HWND dialog) {
         DialogKey(dialog, GetDlgItem(dialog, lvSelectFiles), WM_KEYDOWN, VK_ESCAPE);
       }},
      {"Cancel", [](HWND dialog) { Click(dialog, bbtnCancel); }},
      {"close box", kCloseBox}};
  for (const auto& [name, ending] : endings) {
    SCOPED_TRACE(name);
    list_.Items(0).Ticked = false;
    Script script({{FrmSelectHandle, [&, ending = ending] {
                      SetTick(GetDlgItem(FrmSelectHandle(), lvSelectFiles), 0, true);
                      ending(FrmSelectHandle());
                    }},
                   {FrmSelectHandle, [] { kNext(FrmSelectHandle()); }}});
    EXPECT_FALSE(ShowFoundFiles(list_, dmRemove));
    EXPECT_FALSE(script.Done());
    EXPECT_EQ((std::vector<bool>{true}), Ticks());
  }
}

// The access keys: Alt+G and Alt+F reach the filters, Alt+E ticks every row, Alt+D unticks
// them, Alt+N goes on.
TEST_F(FileListDialogs, AccessKeysReachTheFiltersAndTheButtons) {
  Add({{"C:\\d\\a.tmp", 10, kKindFile, grSearchMasks},
       {"C:\\d\\b.tmp", 10, kKindFile, grSearchMasks}});
  HWND groupFilter = nullptr, nameFilter = nullptr;
  std::vector<bool> afterEnable, afterDisable;
  const bool next = Review(
      [&](HWND dialog, HWND list) {
        SetFocus(list);
        AccessKey(dialog, L'g');
        groupFilter = GetFocus();
        AccessKey(dialog, L'f');
        nameFilter = GetFocus();
        AccessKey(dialog, L'e');
        Pump(50);
        afterEnable = Ticks();
        AccessKey(dialog, L'd');
        Pump(50);
        afterDisable = Ticks();
        SetTick(list, 1, true);
      },
      [](HWND dialog) { AccessKey(dialog, L'n'); });
  EXPECT_TRUE(next);
  EXPECT_EQ(groupFilter, GetDlgItem(FrmSelectHandle(), cbGroupFilter));
  EXPECT_EQ(nameFilter, GetDlgItem(FrmSelectHandle(), edNameFilter));
  EXPECT_EQ((std::vector<bool>{true, true}), afterEnable);
  EXPECT_EQ((std::vector<bool>{false, false}), afterDisable);
  EXPECT_EQ((std::vector<bool>{false, true}), Ticks());
}

// Space on a line of the group summary ticks its group and leaves that line current: Down
// moves on to the next group, and Space ticks that one.
TEST_F(FileListDialogs, SpaceInTheGroupSummaryKeepsTheCurrentLine) {
  Add({{"C:\\d\\a.tmp", 1, kKindFile, grSearchMasks},
       {"C:\\t\\b", 1, kKindFile, grTemporaryDirectory},
       {"C:\\l\\c.log", 1, kKindFile, grSystemLog}});
  int afterSpace = -1, afterDown = -1;
  Review(
      [&](HWND dialog, HWND) {
        HWND groups = GetDlgItem(dialog, lvGroups);
        SetFocus(groups);
        const UINT current = LVIS_FOCUSED | LVIS_SELECTED;
        ListView_SetItemState(groups, 0, current, current);
        DialogKey(dialog, groups, WM_KEYDOWN, VK_SPACE);
        DialogKey(dialog, groups, WM_KEYUP, VK_SPACE);
        Pump(50);
        afterSpace = ListView_GetNextItem(groups, -1, LVNI_FOCUSED);
        DialogKey(dialog, groups, WM_KEYDOWN, VK_DOWN);
        Pump(50);
        afterDown = ListView_GetNextItem(groups, -1, LVNI_FOCUSED);
        DialogKey(dialog, groups, WM_KEYDOWN, VK_SPACE);
        Pump(50);
      },
      kNext);
  EXPECT_EQ(0, afterSpace);
  EXPECT_EQ(1, afterDown);
  EXPECT_EQ((std::vector<bool>{true, true, false}), Ticks());
}

// The kinds and groups of the rows shown fit their columns at every showing; enlarged, the
// paths and the group names take the width the window gains and the summary a part of the
// height.
TEST_F(FileListDialogs, ColumnsAndSummaryGrowWithTheWindow) {
  Add({{"C:\\p\\places.sqlite", 5000000, kKindFile, grFirefoxHistory},
       {"C:\\t\\x", 1, kKindFile, grTemporaryDirectory}});
  list_.Items(0).Action = acCleanInPlace;  // "history entries removed"
  int kindWidth = 0, kindText = 0, groupText = 0, groupWidth = 0;
  SIZE paths{}, summary{}, groupNames{};
  Review(
      [&](HWND dialog, HWND list) {
        HWND groups = GetDlgItem(dialog, lvGroups);
        kindWidth = ListView_GetColumnWidth(list, 1);
        kindText = ListView_GetStringWidth(list, L"history entries removed");
        groupWidth = ListView_GetColumnWidth(list, 3);
        groupText = ListView_GetStringWidth(list, L"Temporary directory");
        const auto measure = [&] {
          RECT box{};
          GetWindowRect(groups, &box);
          return std::tuple<int, int, int>(ListView_GetColumnWidth(list, 2), box.bottom - box.top,
                                           ListView_GetColumnWidth(groups, 0));
        };
        const auto [pathsBefore, summaryBefore, namesBefore] = measure();
        RECT place{};
        GetWindowRect(dialog, &place);
        SetWindowPos(dialog, nullptr, 0, 0, place.right - place.left + 300,
                     place.bottom - place.top + 300, SWP_NOMOVE | SWP_NOZORDER);
        const auto [pathsAfter, summaryAfter, namesAfter] = measure();
        SetWindowPos(dialog, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        paths = {pathsBefore, pathsAfter};
        summary = {summaryBefore, summaryAfter};
        groupNames = {namesBefore, namesAfter};
      },
      kNext);
  EXPECT_GE(kindWidth, kindText + 12);
  EXPECT_GE(groupWidth, groupText + 12);
  EXPECT_GE(paths.cy, paths.cx + 250);
  EXPECT_GE(summary.cy, summary.cx + 50);
  EXPECT_GE(groupNames.cy, groupNames.cx + 250);
}

TEST_F(FileListDialogs, HeaderClicksAlternateTheDirection) {
  Add({{"C:\\d\\b", 2048, kKindFile, grSearchMasks},
       {"C:\\d\\a", 999, kKindDirectory, grTemporaryDirectory},
       {"C:\\d\\c", 1023488, kKindFile, grSearchMasks}});  // 999.5 KB
  std::vector<std::vector<std::string>> orders;
  Review(
      [&](HWND dialog, HWND list) {
        ClickHeader(dialog, lvSelectFiles, 4);  // size, descending
        orders.push_back(ColumnTexts(list, 2));
        ClickHeader(dialog, lvSelectFiles, 4);  // ascending, by value
        orders.push_back(ColumnTexts(list, 2));
        SetTick(list, 2, true);                 // the last row: C:\d\c
        ClickHeader(dialog, lvSelectFiles, 0);  // ticks, descending: unticked first
        orders.push_back(ColumnTexts(list, 2));
        ClickHeader(dialog, lvSelectFiles, 0);  // ascending: ticked first
        orders.push_back(ColumnTexts(list, 2));
      },
      kNext);
  ASSERT_EQ(4u, orders.size());
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\c", "C:\\d\\b", "C:\\d\\a"}), orders[0]);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a", "C:\\d\\b", "C:\\d\\c"}), orders[1]);
  EXPECT_EQ("C:\\d\\c", orders[2].back());
  EXPECT_EQ("C:\\d\\c", orders[3].front());
}

// Every list of the found-files dialog, however short, sorted on the worker thread, each sort
// held by `latch`; as before once the test ends.
class BackgroundSorts {
 public:
  BackgroundSorts() : view_(TQKFileListView::Of(GetDlgItem(FrmSelectHandle(), lvSelectFiles))) {
    view_->SetBackgroundSortRows(0);
    view_->SetSortGate(latch.Gate());
  }
  ~BackgroundSorts() {
    view_->SetBackgroundSortRows(kBackgroundSortRows);
    view_->SetSortGate(nullptr);
  }
  TQKFileListView& View() { return *view_; }

  SortLatch latch;

 private:
  TQKFileListView* view_;
};

std::vector<std::string> SelectedNames(HWND list) {
  std::vector<std::string> names;
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list, row, LVNI_SELECTED))
    names.push_back(CellText(list, row, 2));
  return names;
}

// The header item that shows a sort mark, and whether it points down; -1 when none does.
std::pair<int, bool> SortMark(HWND list) {
  HWND header = ListView_GetHeader(list);
  for (int i = 0; i < Header_GetItemCount(header); ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, i, &item);
    if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) return {i, (item.fmt & HDF_SORTDOWN) != 0};
  }
  return {-1, false};
}

// The opening's sort by name runs on another thread: meanwhile the dialog shows the rows in
// the search's order, none selected, and takes ticks and a selection; once the order comes,
// the rows are sorted, the ticks are where they were set, and the selected row is the same
// record (not the first row, which the opening makes current when nobody chose one).
TEST_F(FileListDialogs, ShowsTheSearchsOrderUntilTheSortOnTheWorkerThreadIsDone) {
  Add({{"C:\\d\\c", 1048576, kKindFile, grSearchMasks},
       {"C:\\d\\a", 2097152, kKindFile, grSearchMasks},
       {"C:\\d\\b", 1, kKindFile, grSearchMasks}});
  BackgroundSorts sorts;
  std::vector<std::string> before, after, selectedBefore, selected;
  bool sortingBefore = false;
  std::string size;
  Review(
      [&](HWND dialog, HWND list) {
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 1; }));
        before = ColumnTexts(list, 2);
        selectedBefore = SelectedNames(list);
        sortingBefore = sorts.View().Sorting();
        SetTick(list, 0, true);  // C:\d\c
        ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);  // C:\d\b
        sorts.latch.Release();
        ASSERT_TRUE(PumpUntil([&] { return !sorts.View().Sorting(); }));
        after = ColumnTexts(list, 2);
        selected = SelectedNames(list);
        size = Text(dialog, lblSize);
      },
      kNext);
  EXPECT_NE(std::this_thread::get_id(), sorts.latch.Thread());
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\c", "C:\\d\\a", "C:\\d\\b"}), before);
  EXPECT_TRUE(selectedBefore.empty());
  EXPECT_TRUE(sortingBefore);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a", "C:\\d\\b", "C:\\d\\c"}), after);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\b"}), selected);
  EXPECT_EQ((std::vector<bool>{true, false, false}), Ticks());
  EXPECT_EQ("1 MB", size);
}

// With nobody choosing a row meanwhile, the first row of the sorted order becomes current.
TEST_F(FileListDialogs, TheFirstSortedRowIsCurrentOnceTheOrderComes) {
  Add({{"C:\\d\\b", 1, kKindFile, grSearchMasks}, {"C:\\d\\a", 1, kKindFile, grSearchMasks}});
  BackgroundSorts sorts;
  std::vector<std::string> selected;
  int current = -1;
  Review(
      [&](HWND, HWND list) {
        sorts.latch.Release();
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 1 && !sorts.View().Sorting(); }));
        selected = SelectedNames(list);
        current = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
      },
      kNext);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a"}), selected);
  EXPECT_EQ(0, current);
}

// A click while a sort runs stops that sort: only the newest order is ever applied, and the
// header shows the newest sort from the click on.
TEST_F(FileListDialogs, ANewerSortSupersedesAnOlderOne) {
  Add({{"C:\\d\\a", 3, kKindFile, grSearchMasks}, {"C:\\d\\b", 1, kKindFile, grSearchMasks},
       {"C:\\d\\c", 2, kKindFile, grSearchMasks}});
  BackgroundSorts sorts;
  int applied = 0;
  const std::function<void()> dialogsOwn = sorts.View().onSorted;
  sorts.View().onSorted = [&] {
    ++applied;
    dialogsOwn();
  };
  std::vector<std::string> names;
  std::pair<int, bool> markMeanwhile, mark;
  Review(
      [&](HWND dialog, HWND list) {
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 1; }));  // by name, opening
        ClickHeader(dialog, lvSelectFiles, 2);                              // name, descending
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 2; }));
        ClickHeader(dialog, lvSelectFiles, 4);  // size, ascending
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 3; }));
        markMeanwhile = SortMark(list);
        sorts.latch.Release();
        ASSERT_TRUE(PumpUntil([&] { return !sorts.View().Sorting(); }));
        Pump(200);  // nothing else is on its way
        names = ColumnTexts(list, 2);
        mark = SortMark(list);
      },
      kNext);
  sorts.View().onSorted = dialogsOwn;
  EXPECT_EQ(1, applied);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\b", "C:\\d\\c", "C:\\d\\a"}), names);
  EXPECT_EQ(std::make_pair(4, false), markMeanwhile);
  EXPECT_EQ(std::make_pair(4, false), mark);
}

// The name filter runs on the worker thread too: the rows shown stay until the filtered ones
// come, and a header click meanwhile sorts those, not the old rows.
TEST_F(FileListDialogs, TheFilterRunsOnTheWorkerThreadAndAClickMeanwhileSortsItsRows) {
  Add({{"C:\\d\\c", 1, kKindFile, grSearchMasks}, {"C:\\d\\a", 1, kKindFile, grSearchMasks},
       {"C:\\d\\b", 1, kKindFile, grSearchMasks}, {"C:\\e\\bb", 1, kKindFile, grSearchMasks}});
  BackgroundSorts sorts;
  std::vector<std::string> meanwhile, filtered;
  Review(
      [&](HWND dialog, HWND list) {
        sorts.latch.Release();  // the opening's sort by name
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 1 && !sorts.View().Sorting(); }));
        SetControlText(dialog, edNameFilter, "B");
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 2; }));
        meanwhile = ColumnTexts(list, 2);
        ClickHeader(dialog, lvSelectFiles, 2);  // by name, descending
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 3; }));
        sorts.latch.Release();
        ASSERT_TRUE(PumpUntil([&] { return !sorts.View().Sorting(); }));
        filtered = ColumnTexts(list, 2);
      },
      kNext);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a", "C:\\d\\b", "C:\\d\\c", "C:\\e\\bb"}),
            meanwhile);
  EXPECT_EQ((std::vector<std::string>{"C:\\e\\bb", "C:\\d\\b"}), filtered);
}

// Closing the dialog while a sort runs stops the sort before the rows go; the ticks set
// meanwhile stay in the records, and the next showing sorts afresh.
TEST_F(FileListDialogs, ClosingWhileASortRunsIsSafe) {
  Add({{"C:\\d\\b", 1, kKindFile, grSearchMasks}, {"C:\\d\\a", 1, kKindFile, grSearchMasks}});
  BackgroundSorts sorts;
  bool sorting = false;
  const bool next = Review(
      [&](HWND, HWND list) {
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 1; }));
        SetTick(list, 0, true);
        sorting = sorts.View().Sorting();
      },
      kCloseBox);
  EXPECT_FALSE(next);
  EXPECT_TRUE(sorting);
  EXPECT_FALSE(sorts.View().Sorting());
  EXPECT_EQ(0, sorts.View().RowCount());
  EXPECT_EQ((std::vector<bool>{true, false}), Ticks());
  EXPECT_EQ(1, sorts.latch.Held());

  std::vector<std::string> names;
  Review(
      [&](HWND, HWND list) {
        sorts.latch.Release();
        ASSERT_TRUE(PumpUntil([&] { return sorts.latch.Held() == 2 && !sorts.View().Sorting(); }));
        names = ColumnTexts(list, 2);
      },
      kNext);
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a", "C:\\d\\b"}), names);
}

TEST_F(FileListDialogs, TheGroupSummaryTicksWholeGroupsAndTheFiltersNarrowTheList) {
  Add({{"C:\\d\\a.tmp", 1048576, kKindFile, grSearchMasks},
       {"C:\\t\\x", 1048576, kKindFile, grTemporaryDirectory},
       {"C:\\t\\Report.log", 1048576, kKindFile, grTemporaryDirectory}});
  std::vector<std::string> groupTexts, sizes;
  int filtered = -1, narrowed = -1, groupState = -1;
  Review(
      [&](HWND dialog, HWND list) {
        HWND groups = GetDlgItem(dialog, lvGroups);
        groupTexts = ColumnTexts(groups, 1);
        SetTick(groups, 1, true);  // every entry of the temporary directory
        sizes.push_back(Text(dialog, lblSize));
        SetTick(list, 1, false);   // one of them again: the group is partly ticked
        groupState = static_cast<int>(ListView_GetItemState(groups, 1, LVIS_STATEIMAGEMASK) >> 12);
        sizes.push_back(Text(dialog, lblSize));
        HWND choice = GetDlgItem(dialog, cbGroupFilter);
        SendMessageW(choice, CB_SETCURSEL, 2, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cbGroupFilter, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(choice));
        filtered = ListView_GetItemCount(list);
        SetControlText(dialog, edNameFilter, "REPORT");
        narrowed = ListView_GetItemCount(list);
      },
      kNext);
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), groupTexts);
  EXPECT_EQ((std::vector<std::string>{"2 MB", "1 MB"}), sizes);
  EXPECT_EQ(3, groupState);  // partly ticked
  EXPECT_EQ(2, filtered);
  EXPECT_EQ(1, narrowed);
  EXPECT_EQ((std::vector<bool>{false, true, false}), Ticks());
}

// Ticking an entry of no bytes (a folder) ticks its group in the summary all the same.
TEST_F(FileListDialogs, TickingAnEntryOfNoBytesCountsInTheSummary) {
  Add({{"C:\\t\\dir", 0, kKindDirectory, grTemporaryDirectory}});
  int groupState = -1;
  Review(
      [&](HWND dialog, HWND list) {
        SetTick(list, 0, true);
        groupState = static_cast<int>(
            ListView_GetItemState(GetDlgItem(dialog, lvGroups), 0, LVIS_STATEIMAGEMASK) >> 12);
      },
      kNext);
  EXPECT_EQ(2, groupState);  // all ticked
  EXPECT_EQ((std::vector<bool>{true}), Ticks());
}

TEST_F(FileListDialogs, TheReportListsWhatWasTickedAndDeleted) {
  Add({{"C:\\d\\a", 1048576, kKindFile, grSearchMasks},
       {"C:\\d\\b", 1048576, kKindFile, grSearchMasks},
       {"C:\\d\\c", 2097152, kKindFile, grSearchMasks}});
  list_.Items(0).Ticked = list_.Items(0).Deleted = true;
  list_.Items(1).Ticked = true;  // its removal failed
  list_.Items(1).NotDeleted = ndPermissionDenied;
  list_.Items(2).Ticked = list_.Items(2).Deleted = true;
  std::vector<std::string> names;
  std::string size, heading;
  Script script({{FrmDeletedHandle, [&] {
                    HWND dialog = FrmDeletedHandle();
                    names = ColumnTexts(GetDlgItem(dialog, lvDeletedFiles), 1);
                    size = Text(dialog, lblSize);
                    heading = Text(dialog, lblDeletedFiles);
                    Click(dialog, bbtnClose);
                  }}});
  ShowDeletedFiles(list_, true, dmRemove);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ((std::vector<std::string>{"C:\\d\\a", "C:\\d\\c"}), names);
  EXPECT_EQ("3 MB", size);
  // What stayed is named with its reason below the heading.
  EXPECT_EQ("Following files have been already deleted.\nNot deleted:\nC:\\d\\b: permission denied",
            heading);
}

// The options dialog over a configuration whose file lies in the test's own folder.
class OptionsDialog : public testing::Test {
 protected:
  OptionsDialog() {
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    file_ = Utf8(temp) + "sweepline-options-test-" + std::to_string(GetCurrentProcessId()) + ".dat";
    config_ = std::make_unique<TQKConfig>(file_);
    config_->InstalledBrowsers.Opera = false;
    config_->Settings.Browsers.Opera = 1;
    CreateFrmOptions(Owner(), *config_);
  }
  ~OptionsDialog() override {
    DestroyWindow(FrmOptionsHandle());
    DeleteFileW(Wide(file_).c_str());
  }

  std::string file_;
  std::unique_ptr<TQKConfig> config_;
};

TEST_F(OptionsDialog, OkStoresTheControlsAndTheFileHoldsThem) {
  const std::vector<std::string> before = config_->Settings.FileSearchMasks;
  std::vector<std::string> shown;
  bool recycleBinEnabled = true;
  Script script({
      {FrmOptionsHandle, [&] {
         HWND dialog = FrmOptionsHandle();
         Click(dialog, rbtnMoveToRecycleBin);
         recycleBinEnabled = IsWindowEnabled(GetDlgItem(dialog, cbRecycleBin));
         Click(dialog, rbtnShred);
         Click(dialog, cbConformationDialog);
         SetTick(GetDlgItem(dialog, clbBrowsers), 3, false);  // Opera: greyed, stays ticked
         Click(dialog, btnAddFileSearchMask);                 // the input box opens
       }},
      {InputQueryHandle, [] {
         SetDlgItemTextW(InputQueryHandle(), edValue, L"b.zz");
         Click(InputQueryHandle(), IDOK);
       }},
      {FrmOptionsHandle, [&] {
         HWND dialog = FrmOptionsHandle();
         AddMask("A.zz", lbFileSearchMasks);
         AddMask("*.TMP", lbFileSearchMasks);  // *.tmp is there: selected, not added
         shown = FrmOptionsMaskList(lbFileSearchMasks).Masks();
         Click(dialog, bbtnOK);
       }},
  });
  ShowFrmOptions();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(recycleBinEnabled);
  EXPECT_EQ(before.size() + 2, shown.size());
  const TQKRecordConfig& settings = config_->Settings;
  EXPECT_EQ(dmShred, settings.DeleteFiles.Mode);
  EXPECT_EQ(0, settings.DeleteFiles.ConformationDialog);
  EXPECT_EQ(1, settings.Browsers.Opera);
  const auto& masks = settings.FileSearchMasks;
  const auto a = std::find(masks.begin(), masks.end(), "A.zz");
  const auto b = std::find(masks.begin(), masks.end(), "b.zz");
  ASSERT_NE(masks.end(), a);
  ASSERT_NE(masks.end(), b);
  EXPECT_EQ(1, b - a);  // sorted without regard to case

  config_->Save();
  TQKConfig reread(file_);
  reread.Load();
  EXPECT_EQ(settings.FileSearchMasks, reread.Settings.FileSearchMasks);
  EXPECT_EQ(dmShred, reread.Settings.DeleteFiles.Mode);
  EXPECT_EQ(0, reread.Settings.DeleteFiles.ConformationDialog);
}

// Windows has thumbnails and crash reports but no journal and no cache folder of the XDG
// kind: only the first two show, and each stores its tick; the hidden ones keep theirs.
TEST_F(OptionsDialog, TheDesktopJunkOptionsThatApplyShowAndStoreTheirTicks) {
  TQKAdditionalOptions& options = config_->Settings.AdditionalOptions;
  options.JournalArchives = 1;
  options.Thumbnails = 1;
  options.CrashReports = 0;
  options.ApplicationCaches = 0;
  struct Shown {
    bool visible;
    bool checked;
  };
  std::map<int, Shown> shown;
  Script script({{FrmOptionsHandle, [&] {
                    HWND dialog = FrmOptionsHandle();
                    for (int id : {cbThumbnails, cbCrashReports, cbJournalArchives,
                                   cbApplicationCaches})
                      shown[id] = {IsWindowVisible(GetDlgItem(dialog, id)) != FALSE,
                                   IsDlgButtonChecked(dialog, id) == BST_CHECKED};
                    Click(dialog, cbThumbnails);
                    Click(dialog, cbCrashReports);
                    Click(dialog, bbtnOK);
                  }}});
  ShowFrmOptions();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(shown[cbThumbnails].visible);
  EXPECT_TRUE(shown[cbThumbnails].checked);
  EXPECT_TRUE(shown[cbCrashReports].visible);
  EXPECT_FALSE(shown[cbCrashReports].checked);
  EXPECT_FALSE(shown[cbJournalArchives].visible);
  EXPECT_FALSE(shown[cbApplicationCaches].visible);
  EXPECT_EQ(0, options.Thumbnails);
  EXPECT_EQ(1, options.CrashReports);
  EXPECT_EQ(1, options.JournalArchives);
  EXPECT_EQ(0, options.ApplicationCaches);
}

TEST_F(OptionsDialog, DefaultThenCancelLeavesTheSettings) {
  config_->Settings.FileSearchMasks = {"only.this"};
  config_->Settings.DeleteFiles.Mode = dmMoveToRecycleBin;
  std::vector<std::string> afterDefault;
  bool recycleBinEnabled = true;
  Script script({{FrmOptionsHandle, [&] {
                    HWND dialog = FrmOptionsHandle();
                    recycleBinEnabled = IsWindowEnabled(GetDlgItem(dialog, cbRecycleBin));
                    Click(dialog, btnDefault);
                    afterDefault = FrmOptionsMaskList(lbFileSearchMasks).Masks();
                    Click(dialog, bbtnCancel);
                  }}});
  ShowFrmOptions();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(recycleBinEnabled);  // loaded with "move to the recycle bin"
  EXPECT_EQ(config_->Defaults.FileSearchMasks.size(), afterDefault.size());
  EXPECT_EQ((std::vector<std::string>{"only.this"}), config_->Settings.FileSearchMasks);
  EXPECT_EQ(dmMoveToRecycleBin, config_->Settings.DeleteFiles.Mode);
}

// The colour on the screen at a point of a window's frame.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// The tab control opens with the focus, Tab goes on to the page's first control, and it lies
// below its pages: when it paints itself again, after a switch of pages, the borders of the
// mask lists, the input field and the group boxes stay on the screen.
TEST_F(OptionsDialog, TheTabControlIsFirstInTheTabOrderAndBelowItsPages) {
  HWND opened = nullptr, afterTab = nullptr;
  std::vector<std::pair<int, COLORREF>> borders;
  Script script({{FrmOptionsHandle, [&] {
                    HWND dialog = FrmOptionsHandle();
                    HWND tabs = GetDlgItem(dialog, pgcOptions);
                    opened = GetFocus();
                    DialogKey(dialog, GetFocus(), WM_KEYDOWN, VK_TAB);
                    afterTab = GetFocus();
                    SetFocus(tabs);
                    TabCtrl_SetCurSel(tabs, 1);
                    NMHDR change{tabs, static_cast<UINT_PTR>(pgcOptions),
                                 static_cast<UINT>(TCN_SELCHANGE)};
                    SendMessageW(dialog, WM_NOTIFY, pgcOptions, reinterpret_cast<LPARAM>(&change));
                    UpdateWindow(dialog);
                    RedrawWindow(tabs, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                    Pump(100);
                    for (int id : {lbFileSearchMasks, lbDirectoryExceptions, seTemporaryMinimumAge,
                                   gbFileSearchMasks}) {
                      RECT place{};
                      GetWindowRect(GetDlgItem(dialog, id), &place);
                      const int middle = (place.top + place.bottom) / 2;
                      borders.emplace_back(id, ScreenPixel(place.left, middle));
                    }
                    TabCtrl_SetCurSel(tabs, 0);
                    SendMessageW(dialog, WM_NOTIFY, pgcOptions, reinterpret_cast<LPARAM>(&change));
                    Click(dialog, bbtnCancel);
                  }}});
  ShowFrmOptions();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(opened, GetDlgItem(FrmOptionsHandle(), pgcOptions));
  EXPECT_EQ(afterTab, GetDlgItem(FrmOptionsHandle(), rbtnRemove));
  for (const auto& [id, colour] : borders)
    EXPECT_NE(colour, GetSysColor(COLOR_WINDOW)) << "control " << id << " lost its frame";
}

TEST_F(OptionsDialog, RemoveSelectsTheEntryThatTookThePlaceOfTheFirstRemoved) {
  config_->Settings.FileSearchMasks = {"A", "B", "C", "D"};
  std::vector<std::string> left;
  std::vector<int> selected;
  Script script({{FrmOptionsHandle, [&] {
                    HWND dialog = FrmOptionsHandle();
                    HWND box = GetDlgItem(dialog, lbFileSearchMasks);
                    SendMessageW(box, LB_SETSEL, TRUE, 1);
                    SendMessageW(box, LB_SETSEL, TRUE, 2);
                    Click(dialog, btnRemoveFileSearchMask);
                    left = FrmOptionsMaskList(lbFileSearchMasks).Masks();
                    selected = FrmOptionsMaskList(lbFileSearchMasks).SelectedRows();
                    Click(dialog, bbtnCancel);
                  }}});
  ShowFrmOptions();
  EXPECT_EQ((std::vector<std::string>{"A", "D"}), left);
  EXPECT_EQ((std::vector<int>{1}), selected);
}

}  // namespace
