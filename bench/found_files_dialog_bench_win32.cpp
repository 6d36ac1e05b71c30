// The Windows program's found-files dialog with a very large run, the peer of
// found_files_dialog_bench (the Qt dialog) with the same records: the time from
// ShowFoundFiles to the painted dialog and to the rows sorted by name, the time of a header
// click's re-sort and of a filter by name, each up to the applied order painted, with
// 1,000,000 records (or the count given as the first argument). Prints each time and its
// ratio to the 2-second budget, and beside every step the longest pause of the window
// thread: a timer on it fires every 5 ms, and the longest gap between two of its firings is
// what a user would feel as a frozen window.
//   found_files_dialog_bench_win32.exe [COUNT]
#include "platform/windows/win_api.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>

#include "found_files_bench_common.h"
#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/file_list_dialog.h"
#include "ui_win32/file_list_view.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/language.h"
#include "ui_win32/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest gap between two firings of a 5 ms timer on the window thread since Restart.
class Heartbeat {
 public:
  Heartbeat() { SetTimer(nullptr, 0, 5, &Heartbeat::Fired); }
  static void Restart() {
    longest_ = 0;
    last_ = Clock::now();
  }
  // The longest gap, counting the one still open.
  static double LongestSeconds() { return std::max(longest_, SecondsSince(last_)); }

 private:
  static void CALLBACK Fired(HWND, UINT, UINT_PTR, DWORD) {
    longest_ = LongestSeconds();
    last_ = Clock::now();
  }

  static inline double longest_ = 0;
  static inline Clock::time_point last_ = Clock::now();
};

Clock::time_point started;

void PrintPause() {
  std::printf("%-34s %8.3f s\n", "  longest main-thread pause", Heartbeat::LongestSeconds());
}

// Handles the messages that wait, the heartbeat's among them.
void PumpWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Until the rows have the order of the last sort or filter, which may come from the worker
// thread.
void WaitForOrder(HWND list) {
  const TQKFileListView* view = TQKFileListView::Of(list);
  PumpWaiting();
  while (view->Sorting()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpWaiting();
  }
}

void Repaint(HWND dialog) {
  UpdateWindow(dialog);
  GdiFlush();
}

// A left click on the header of column `column` of `list`.
void ClickHeader(HWND list, int column) {
  HWND header = ListView_GetHeader(list);
  RECT box{};
  Header_GetItemRect(header, column, &box);
  const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
}

// Times `step` up to the order it gives, painted.
void TimeStep(HWND dialog, const char* what, const std::function<void()>& step) {
  Heartbeat::Restart();
  started = Clock::now();
  step();
  WaitForOrder(GetDlgItem(dialog, lvSelectFiles));
  Repaint(dialog);
  PrintStepTime(what, SecondsSince(started));
  PrintPause();
}

// Runs once the dialog shows: a timer's message comes only when no window of the thread has
// anything left to paint, so the first page is on the screen.
void CALLBACK WhileShown(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FrmSelectHandle();
  if (!IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  HWND list = GetDlgItem(dialog, lvSelectFiles);
  Repaint(dialog);
  PrintStepTime("open: first page painted", SecondsSince(started));
  WaitForOrder(list);
  Repaint(dialog);
  PrintStepTime("open: sorted by name", SecondsSince(started));
  PrintPause();
  const std::pair<int, const char*> clicks[] = {{2, "click Name (descending)"},
                                                {4, "click Size (KB)"},
                                                {3, "click Group"},
                                                {0, "click Delete (the ticks)"}};
  for (const auto& [column, name] : clicks)
    TimeStep(dialog, name, [list, column = column] { ClickHeader(list, column); });
  const std::pair<const char*, const char*> filters[] = {
      {"F12", "filter by name: type \"F12\""}, {"", "clear the filter"}};
  for (const auto& [text, name] : filters)
    TimeStep(dialog, name, [dialog, text = text] { SetControlText(dialog, edNameFilter, text); });
  std::fflush(stdout);
  SendMessageW(GetDlgItem(dialog, btnNext), BM_CLICK, 0, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DefaultInstance();
  const int count = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 1000000;
  PrepareWindowServices();
  SwitchLanguage("en");
  Helper = std::make_unique<TQKHelper>();
  TBenchFoundList records(count);

  CreateFrmSelect(nullptr);
  const Heartbeat heartbeat;
  SetTimer(nullptr, 0, 1, &WhileShown);
  Heartbeat::Restart();
  started = Clock::now();
  ShowFoundFiles(records.List(), dmRemove);
  DestroyWindow(FrmSelectHandle());
  Helper.reset();
  return 0;
}
