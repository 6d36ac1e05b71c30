// The found-files dialog of the real program keeps the size (and the maximised state) the
// user gave it from one run of the program to the next, beside the configuration file, and a
// saved size too large for the screen comes back on the screen.
#include <windows.h>

#include <cstdlib>

#include "platform/path_text.h"
#include "platform/windows/win_text.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/resource_ids.h"
#include "window/window_fixture.h"

namespace {

class DialogSizes : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WriteFile(JoinPath(folder_, "junk.tmp"));  // something for the review to show
    TQKConfig config(JoinPath(folder_, "sizes.dat"));
    PrepareConfig(config, true);
    config.Save();
    config_file_ = config.FileName;
    state_file_ = JoinPath(folder_, "window-state.ini");
  }

  // Starts the program over the test's configuration, runs it and returns its found-files
  // dialog once it shows (null when it did not).
  HWND OpenReview() {
    process_ = StartProgram("sweepline.exe", L"/f \"" + Wide(config_file_) + L"\"");
    HWND main = nullptr;
    if (!PumpUntil([&] { return (main = ProgramWindow(process_)) != nullptr; })) return nullptr;
    main_window_ = main;
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(btnRun, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, btnRun)));
    HWND dialog = nullptr;
    PumpUntil([&] { return (dialog = ProgramWindowWith(process_, lvSelectFiles)) != nullptr; });
    return dialog;
  }

  // Closes the review with its close box and the program with its main window.
  void CloseProgram(HWND dialog) {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog); }, 10));
    PostMessageW(main_window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(FinishProgram(process_), 0);
  }

  static SIZE SizeOf(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return SIZE{box.right - box.left, box.bottom - box.top};
  }

  std::string config_file_, state_file_;
  HANDLE process_ = nullptr;
  HWND main_window_ = nullptr;
};

}  // namespace

TEST_F(DialogSizes, FoundFilesDialogKeepsItsSizeAndMaximisedStateAcrossRuns) {
  HWND dialog = OpenReview();
  ASSERT_NE(dialog, nullptr);
  SetWindowPos(dialog, nullptr, 0, 0, 910, 530, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CloseProgram(dialog);
  EXPECT_TRUE(Exists(state_file_));

  dialog = OpenReview();
  ASSERT_NE(dialog, nullptr);
  const SIZE reopened = SizeOf(dialog);
  EXPECT_EQ(reopened.cx, 910);
  EXPECT_EQ(reopened.cy, 530);
  EXPECT_FALSE(IsZoomed(dialog));
  ShowWindow(dialog, SW_MAXIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(dialog) != FALSE; }, 10));
  CloseProgram(dialog);

  dialog = OpenReview();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsZoomed(dialog));
  ShowWindow(dialog, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(dialog); }, 10));
  const SIZE restored = SizeOf(dialog);
  EXPECT_EQ(restored.cx, 910);  // the size under the maximised one was kept
  EXPECT_EQ(restored.cy, 530);
  CloseProgram(dialog);
}

TEST_F(DialogSizes, SizeLargerThanTheScreenOpensWithinTheWorkArea) {
  for (const auto& [key, value] : {std::pair{L"Width", L"9000"}, std::pair{L"Height", L"7000"}})
    WritePrivateProfileStringW(L"FrmSelect", key, value, Wide(state_file_).c_str());
  HWND dialog = OpenReview();
  ASSERT_NE(dialog, nullptr);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT box{};
  GetWindowRect(dialog, &box);
  EXPECT_GE(box.left, monitor.rcWork.left);
  EXPECT_GE(box.top, monitor.rcWork.top);
  EXPECT_LE(box.right, monitor.rcWork.right);
  EXPECT_LE(box.bottom, monitor.rcWork.bottom);
  EXPECT_GT(box.right - box.left, 600);  // as large as the screen allows, not reset
  CloseProgram(dialog);
}

// At twice the scale (192 dpi) the up-down arrows of the minimum age are twice as wide, and
// the input field they are attached to makes room for them.
TEST_F(DialogSizes, UpDownArrowsScaleWithTheScreen) {
  HKEY desktop = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_SET_VALUE, &desktop),
            ERROR_SUCCESS);
  const auto setDpi = [&](DWORD dpi) {
    RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
  };
  setDpi(192);
  process_ = StartProgram("sweepline.exe", L"/f \"" + Wide(config_file_) + L"\"");
  HWND main = nullptr, options = nullptr;
  EXPECT_TRUE(PumpUntil([&] { return (main = ProgramWindow(process_)) != nullptr; }));
  setDpi(96);
  RegCloseKey(desktop);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(miOptions, 0), 0);
  EXPECT_TRUE(
      PumpUntil([&] { return (options = ProgramWindowWith(process_, pgcOptions)) != nullptr; }));
  if (options != nullptr) {
    RECT arrows{}, field{};
    GetWindowRect(GetDlgItem(options, udTemporaryMinimumAge), &arrows);
    GetWindowRect(GetDlgItem(options, seTemporaryMinimumAge), &field);
    EXPECT_GE(arrows.right - arrows.left, 30);
    EXPECT_LE(std::abs(arrows.left - field.right), 2);
    PostMessageW(options, WM_COMMAND, MAKEWPARAM(bbtnCancel, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(options); }, 10));
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(FinishProgram(process_), 0);
}
