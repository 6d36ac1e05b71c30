// The Windows program's found-files dialog with a very large run, the peer of
// found_files_dialog_bench (the Qt dialog) with the same records: the time from
// ShowFoundFiles to the painted dialog (filled and sorted by name) and the time of a header
// click's re-sort and repaint, with 1,000,000 records (or the count given as the first
// argument). Prints each time and its ratio to the 2-second budget.
//   found_files_dialog_bench_win32.exe [COUNT]
#include "platform/windows/win_api.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <memory>

#include "found_files_bench_common.h"
#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/language.h"
#include "ui_win32/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point started;

double SecondsSinceStart() {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// A left click on the header of column `column` of `list`, painted before it returns.
void ClickHeader(HWND list, int column) {
  HWND header = ListView_GetHeader(list);
  RECT box{};
  Header_GetItemRect(header, column, &box);
  const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
  UpdateWindow(list);
  GdiFlush();
}

// Runs once the dialog shows: a timer's message comes only when no window of the thread has
// anything left to paint, so the first page is on the screen.
void CALLBACK WhileShown(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FrmSelectHandle();
  if (!IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  HWND list = GetDlgItem(dialog, lvSelectFiles);
  UpdateWindow(dialog);
  GdiFlush();
  PrintStepTime("open (fill, sort by name, show)", SecondsSinceStart());
  const std::pair<int, const char*> clicks[] = {
      {2, "click Name (descending)"}, {4, "click Size (KB)"}, {3, "click Group"}};
  for (const auto& [column, name] : clicks) {
    started = Clock::now();
    ClickHeader(list, column);
    PrintStepTime(name, SecondsSinceStart());
  }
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
  SetTimer(nullptr, 0, 1, &WhileShown);
  started = Clock::now();
  ShowFoundFiles(records.List(), dmRemove);
  DestroyWindow(FrmSelectHandle());
  Helper.reset();
  return 0;
}
