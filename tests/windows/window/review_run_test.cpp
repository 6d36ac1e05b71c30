// A whole run with the review: the found entries are reviewed in the found-files dialog
// (ticked there with LVM_SETITEMSTATE), deleted, and reported; a review closed without Next
// deletes nothing.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/path_text.h"
#include "platform/windows/win_text.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/resource_ids.h"
#include "window/window_fixture.h"

namespace {

// The row of `list` that shows `path` in one of its first `columns` columns, or -1.
int RowOf(HWND list, const std::string& path, int columns = 4) {
  for (int row = 0; row < ListView_GetItemCount(list); ++row)
    for (int column = 0; column < columns; ++column) {
      wchar_t text[1024] = L"";
      ListView_GetItemText(list, row, column, text, 1024);
      if (Utf8(text) == path) return row;
    }
  return -1;
}

// Sets only the state-image bits, because the mask limits the change to them. In a check-box list
// view, state image 2 is the ticked box and 1 is the unticked one.
void Tick(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(2);
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// SendMessageW waits for the button's click handler to return, so whatever the click starts has
// begun before Click returns.
void Click(HWND window, int id) {
  SendMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

class ReviewedRun : public WindowTest {
 protected:
  // The base SetUp prepares a configuration without the review, so this fixture prepares it again
  // with the review on. It then writes three files into the test's folder.
  void SetUp() override {
    WindowTest::SetUp();
    PrepareConfig(*config_, true);
    ticked_ = JoinPath(folder_, "ticked.tmp");
    unticked_ = JoinPath(folder_, "unticked.bak");
    for (const std::string& path : {ticked_, unticked_, JoinPath(folder_, "keep.txt")})
      WriteFile(path);
  }

  // The two files the review is expected to list: only ticked_ gets ticked, so unticked_ must
  // survive the run.
  std::string ticked_, unticked_;
};

}  // namespace

// The script's steps run from a thread timer, so they also drive the review and report dialogs
// inside their own modal loops. They run in order: first the review, then the report.
TEST_F(ReviewedRun, DeletesWhatTheReviewTickedAndReportsIt) {
  HWND main = CreateProgramWindows();
  int found = 0;
  std::vector<std::string> reported;
  Script script({{FrmSelectHandle,
                  [&] {
                    HWND review = FrmSelectHandle();
                    HWND list = GetDlgItem(review, lvSelectFiles);
                    // Counted before ticking. It is checked later to be 2, so keep.txt must not be
                    // listed.
                    found = ListView_GetItemCount(list);
                    Tick(list, RowOf(list, ticked_));
                    Click(review, btnNext);
                  }},
                 {FrmDeletedHandle, [&] {
                    HWND report = FrmDeletedHandle();
                    HWND list = GetDlgItem(report, lvDeletedFiles);
                    // Only the paths the report lists are recorded; unticked_ must not show up
                    // there.
                    for (const std::string& path : {ticked_, unticked_})
                      if (RowOf(list, path) >= 0) reported.push_back(path);
                    Click(report, bbtnClose);
                  }}});

  SendMessageW(GetDlgItem(main, btnRun), BM_CLICK, 0, 0);
  // The label text starts with a space. PumpUntil gives up after its default 30 seconds and the
  // test stops there.
  ASSERT_TRUE(PumpUntil([&] { return StatusText(main, pnlStatusLabel) == L" Finished"; }));
  EXPECT_TRUE(script.Done());
  // The figures and the bar of the deletion are gone from the status line, on the screen too.
  Pump(100);
  HWND status = GetDlgItem(main, 1020);  // sbStatus
  HWND bar = GetDlgItem(status, pbDelete);
  EXPECT_EQ(StatusText(main, pnlStatusProgress), L"");
  EXPECT_FALSE(IsWindowVisible(bar));
  RECT figures{};
  SendMessageW(status, SB_GETRECT, pnlStatusProgress, reinterpret_cast<LPARAM>(&figures));
  // A width of at most 2 means the figures' part has collapsed rather than just being blanked.
  EXPECT_LE(figures.right - figures.left, 2);
  // No trace of the bar's fill is left on the screen.
  RECT line{};
  GetWindowRect(status, &line);
  HDC screen = GetDC(nullptr);
  int filled = 0;
  // Samples every 4th pixel along the middle row of the status line's right 400 pixels, 100
  // samples in all. It counts those in the highlight colour a progress fill would use; any hit
  // means a leftover fill.
  for (int x = line.right - 400; x < line.right; x += 4)
    filled += GetPixel(screen, x, (line.top + line.bottom) / 2) == GetSysColor(COLOR_HIGHLIGHT);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(reported, std::vector<std::string>{ticked_});
  EXPECT_FALSE(Exists(ticked_));
  EXPECT_TRUE(Exists(unticked_));
  EXPECT_TRUE(Exists(JoinPath(folder_, "keep.txt")));
}

// Ticks a row like the first test but closes the review with WM_CLOSE instead of Next. The tick
// must then have no effect.
TEST_F(ReviewedRun, ReviewClosedWithoutNextCancelsTheRun) {
  HWND main = CreateProgramWindows();
  Script script({{FrmSelectHandle, [&] {
                    HWND review = FrmSelectHandle();
                    HWND list = GetDlgItem(review, lvSelectFiles);
                    Tick(list, RowOf(list, ticked_));
                    SendMessageW(review, WM_CLOSE, 0, 0);
                  }}});

  SendMessageW(GetDlgItem(main, btnRun), BM_CLICK, 0, 0);
  // The Run button being visible again marks the end of the run. Done() also makes sure the review
  // step really ran.
  ASSERT_TRUE(PumpUntil([&] {
    return IsWindowVisible(GetDlgItem(main, btnRun)) && script.Done();
  }));
  EXPECT_EQ(StatusText(main, pnlStatusLabel), L" Canceled");
  EXPECT_TRUE(Exists(ticked_));
  EXPECT_TRUE(Exists(unticked_));
}
