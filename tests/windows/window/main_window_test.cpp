// The main window driven with messages: the drive list, a run on the fixture drive, a
// cancelled run, the language switch, the about box, a second start and an unattended run of
// the real program.
#include <windows.h>
#include <commctrl.h>

#include "i18n/win32/gnugettext_win32.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/qk_frm_options.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/single_instance.h"
#include "ui_win32/startup.h"
#include "ui_win32/resource_ids.h"
#include "window/window_fixture.h"

namespace {

bool Visible(HWND main, int id) {
  return IsWindowVisible(GetDlgItem(main, id)) != FALSE;
}

bool Enabled(HWND main, int id) {
  return IsWindowEnabled(GetDlgItem(main, id)) != FALSE;
}

bool MenuEnabled(HWND main, int id) {
  return !(GetMenuState(GetMenu(main), static_cast<UINT>(id), MF_BYCOMMAND) &
           (MF_DISABLED | MF_GRAYED));
}

void Click(HWND main, int id) {
  SendMessageW(GetDlgItem(main, id), BM_CLICK, 0, 0);
}

void Command(HWND main, int id) {
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Ticks or unticks the drive list's row `row` as a click on its check box does.
void TickDrive(HWND main, int row, bool ticked) {
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
  SendMessageW(GetDlgItem(main, lvDrives), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
}

bool Idle(HWND main) {
  return Visible(main, btnRun) && !Visible(main, bbtnCancel);
}

}  // namespace

TEST_F(WindowTest, DriveTicksEnableRunAndReachTheConfiguration) {
  config_->Settings.Drives.Entries[0].Ticked = 0;
  HWND main = CreateProgramWindows();
  HWND list = GetDlgItem(main, lvDrives);
  ASSERT_EQ(ListView_GetItemCount(list), 2);
  EXPECT_FALSE(Enabled(main, btnRun));
  EXPECT_FALSE(MenuEnabled(main, miRun));

  TickDrive(main, 1, true);
  EXPECT_TRUE(Enabled(main, btnRun));
  EXPECT_TRUE(MenuEnabled(main, miRun));
  EXPECT_EQ(config_->Settings.Drives.Entries[1].Ticked, 1);

  TickDrive(main, 1, false);
  EXPECT_FALSE(Enabled(main, btnRun));
  EXPECT_EQ(config_->Settings.Drives.Entries[1].Ticked, 0);
}

TEST_F(WindowTest, RunCleansTheTickedDriveAndEndsIdle) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  WriteFile(JoinPath(folder_, "sub\\old.bak"));
  WriteFile(JoinPath(folder_, "keep.txt"));
  HWND main = CreateProgramWindows();
  std::vector<std::string> reported;
  Script closeReport({{FrmDeletedHandle, [&] {
                         HWND report = FrmDeletedHandle();
                         HWND list = GetDlgItem(report, lvDeletedFiles);
                         for (int row = 0; row < ListView_GetItemCount(list); ++row) {
                           wchar_t path[512] = L"";
                           ListView_GetItemText(list, row, 1, path, 512);
                           reported.push_back(Utf8(path));
                         }
                         SendMessageW(GetDlgItem(report, bbtnClose), BM_CLICK, 0, 0);
                       }}});

  Click(main, btnRun);
  EXPECT_FALSE(Visible(main, btnRun));
  EXPECT_TRUE(Visible(main, bbtnCancel));
  EXPECT_FALSE(Enabled(main, btnOptions));
  EXPECT_FALSE(Enabled(main, bbtnClose));
  EXPECT_FALSE(Enabled(main, lvDrives));
  EXPECT_FALSE(MenuEnabled(main, miLanguage));
  EXPECT_TRUE(MenuEnabled(main, miCancel));
  EXPECT_TRUE(GetMenuState(GetSystemMenu(main, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  // The window can't be closed while the run goes on.
  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(main));

  ASSERT_TRUE(PumpUntil([&] { return StatusText(main, pnlStatusLabel) == L" Finished"; }));
  EXPECT_TRUE(Idle(main));
  EXPECT_TRUE(Enabled(main, btnOptions));
  EXPECT_FALSE(MenuEnabled(main, miCancel));
  EXPECT_FALSE(Exists(JoinPath(folder_, "junk.tmp")));
  EXPECT_FALSE(Exists(JoinPath(folder_, "sub\\old.bak")));
  EXPECT_TRUE(Exists(JoinPath(folder_, "keep.txt")));
  EXPECT_EQ(reported, (std::vector<std::string>{JoinPath(folder_, "junk.tmp"),
                                                JoinPath(folder_, "sub\\old.bak")}));
}

TEST_F(WindowTest, CancelledSearchDeletesNothing) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  HWND main = CreateProgramWindows();

  // Cancel before the window hears of the search's end: the run must end without deleting.
  Click(main, btnRun);
  Click(main, bbtnCancel);
  EXPECT_EQ(StatusText(main, pnlStatusLabel), L" Canceled");
  ASSERT_TRUE(PumpUntil([&] { return Idle(main); }));
  Pump(200);
  EXPECT_EQ(StatusText(main, pnlStatusLabel), L" Canceled");
  EXPECT_TRUE(Exists(JoinPath(folder_, "junk.tmp")));
  EXPECT_TRUE(Enabled(main, bbtnClose));
}

// The taskbar tells the window that its button exists, at start-up and again when Explorer
// restarts (here in the middle of a run): where the taskbar shows progress the run's goes
// there, where it has none (wine) nothing complains; the run and a cancelled one end as usual.
TEST_F(WindowTest, TaskbarButtonMessagesLeaveRunsIntact) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  WriteFile(JoinPath(folder_, "keep.txt"));
  HWND main = CreateProgramWindows();
  const UINT buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
  SendMessageW(main, buttonCreated, 0, 0);
  Script closeReport({{FrmDeletedHandle, [] {
                         SendMessageW(GetDlgItem(FrmDeletedHandle(), bbtnClose), BM_CLICK, 0, 0);
                       }}});
  Click(main, btnRun);
  SendMessageW(main, buttonCreated, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return StatusText(main, pnlStatusLabel) == L" Finished"; }));
  EXPECT_TRUE(Idle(main));
  EXPECT_FALSE(Exists(JoinPath(folder_, "junk.tmp")));
  EXPECT_TRUE(Exists(JoinPath(folder_, "keep.txt")));

  WriteFile(JoinPath(folder_, "junk.tmp"));
  Click(main, btnRun);
  SendMessageW(main, buttonCreated, 0, 0);
  Click(main, bbtnCancel);
  ASSERT_TRUE(PumpUntil([&] { return Idle(main); }));
  EXPECT_TRUE(Exists(JoinPath(folder_, "junk.tmp")));
}

TEST_F(WindowTest, LanguageMenuSwitchesEveryWindowAndBack) {
  HWND main = CreateProgramWindows();
  HWND about = FrmAboutHandle();
  ASSERT_EQ(MenuText(main, miFiles), L"&File");

  Command(main, miGerman);
  EXPECT_EQ(config_->Settings.Language, "de");
  EXPECT_EQ(MenuText(main, miFiles), L"&Datei");
  EXPECT_EQ(TextOf(GetDlgItem(main, btnRun)), L"Aus&führen");
  EXPECT_EQ(TextOf(GetDlgItem(main, gbRunCleaner)), L"Sweepline ausführen");
  // Each language item names its language in that language, in every language.
  EXPECT_EQ(MenuText(main, miFrench), L"Fran\u00e7ais");
  EXPECT_EQ(MenuText(main, miGerman), L"Deutsch");
  EXPECT_TRUE(GetMenuState(GetMenu(main), miGerman, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(GetMenu(main), miEnglish, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(LastLanguageOf(about), "de");
  EXPECT_EQ(TextOf(GetDlgItem(about, LabelWebTitle)), L"Website:");
  EXPECT_EQ(TextOf(GetDlgItem(about, LabalTitle)), L"Sweepline 0.1.0");  // filled, kept

  Command(main, miEnglish);
  EXPECT_EQ(config_->Settings.Language, "en");
  EXPECT_EQ(MenuText(main, miFiles), L"&File");
  EXPECT_EQ(TextOf(GetDlgItem(main, btnRun)), L"&Run");
  EXPECT_EQ(TextOf(GetDlgItem(main, gbRunCleaner)), L"Run Sweepline");
  const std::pair<int, const wchar_t*> names[] = {
      {miDutch, L"Nederlands"}, {miEnglish, L"English"},          {miFrench, L"Fran\u00e7ais"},
      {miGerman, L"Deutsch"},   {miJapanese, L"\u65e5\u672c\u8a9e"}, {miTurkish, L"T\u00fcrk\u00e7e"}};
  for (const auto& [item, name] : names) EXPECT_EQ(MenuText(main, item), name);
  EXPECT_EQ(MenuText(main, miHomepage), L"Help Content\tF1");
  EXPECT_EQ(TextOf(GetDlgItem(about, LabelWebTitle)), L"Web site:");
}

// The message box that the main window `main` shows over itself: a visible dialog of this
// thread owned by it, other than the options dialog.
HWND MessageBoxOver(HWND main) {
  struct Search {
    HWND main;
    HWND found;
  } search{main, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM lParam) {
    auto* s = reinterpret_cast<Search*>(lParam);
    wchar_t kind[16] = L"";
    GetClassNameW(window, kind, 16);
    if (std::wstring(kind) == L"#32770" && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == s->main && window != FrmOptionsHandle())
      s->found = window;
    return s->found == nullptr ? TRUE : FALSE;
  }, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// OK in the options dialog writes the settings at once (Cancel does not); when they can't be
// written, a message box and the status bar say so, and the program's exit status is 1.
TEST_F(WindowTest, OptionsOKSavesAtOnceAndAFailedSaveIsTold) {
  HWND main = CreateProgramWindows();
  const auto leaveOptionsWith = [&](int button) {
    Script script({{FrmOptionsHandle, [button] {
                      Click(FrmOptionsHandle(), cbCookies);
                      Click(FrmOptionsHandle(), button);
                    }}});
    Command(main, miOptions);
    EXPECT_TRUE(script.Done());
  };
  leaveOptionsWith(bbtnCancel);
  EXPECT_FALSE(Exists(config_->FileName));
  leaveOptionsWith(bbtnOK);
  ASSERT_TRUE(Exists(config_->FileName));  // the window is still open
  TQKConfig saved(config_->FileName);
  saved.Load();
  EXPECT_EQ(1, saved.Settings.Browsers.Options.Cookies);
  EXPECT_EQ(0, main_->ExitStatus());

  config_->FileName = "Q:\\no-such-drive\\system.dat";
  std::wstring told;
  Script script({{FrmOptionsHandle, [] { Click(FrmOptionsHandle(), bbtnOK); }},
                 {[main] { return MessageBoxOver(main); }, [&] {
                    told = TextOf(GetDlgItem(MessageBoxOver(main), 0xFFFF));
                    Click(MessageBoxOver(main), IDOK);
                  }}});
  Command(main, miOptions);
  EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 10));
  EXPECT_EQ(0u, told.rfind(L"The settings could not be saved: ", 0)) << Utf8(told);
  HWND status = GetDlgItem(main, sbStatus);
  wchar_t shown[512] = L"";
  SendMessageW(status, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(shown));
  EXPECT_EQ(L" " + told, shown);  // the status parts keep a blank before their text
  EXPECT_EQ(1, main_->ExitStatus());
}

// An unattended run whose settings can't be written (another program holds the file and lets
// nobody replace it) tells it in its notice, without a box that waits for an answer, and
// exits with 1 although the cleaning went well.
TEST_F(WindowTest, UnattendedRunThatCannotSaveExitsWithOne) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  TQKConfig config(JoinPath(folder_, "autorun.dat"));
  PrepareConfig(config, false);
  config.Save();
  HANDLE held = CreateFileW(Wide(config.FileName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RunProgram("sweepline.exe", L"/f \"" + Wide(config.FileName) + L"\" /autorun"), 1);
  CloseHandle(held);
  EXPECT_FALSE(Exists(JoinPath(folder_, "junk.tmp")));
}

// "--help" shows the usage in a box of its own (a window program has no terminal) instead of
// an error, and the program ends with 0 once it is closed.
TEST_F(WindowTest, HelpShowsTheUsageAndEnds) {
  HANDLE process = StartProgram("sweepline.exe", L"--help");
  ASSERT_NE(process, nullptr);
  HWND box = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    box = FindWindowW(L"#32770", L"Sweepline");
    return box != nullptr && IsWindowVisible(box);
  }));
  const std::wstring usage = TextOf(GetDlgItem(box, 0xFFFF));
  EXPECT_EQ(0u, usage.rfind(L"Usage: sweepline [/f FILE] [/autorun]\n", 0)) << Utf8(usage);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(FinishProgram(process), 0);
}

TEST_F(WindowTest, AboutBoxShowsTheBrandingValues) {
  CreateProgramWindows();
  HWND about = FrmAboutHandle();
  EXPECT_EQ(TextOf(GetDlgItem(about, LabalTitle)), L"Sweepline 0.1.0");
  EXPECT_EQ(TextOf(GetDlgItem(about, LabelVersion)), L"0.1.0");
  const std::wstring notice = TextOf(GetDlgItem(about, LabelCopyright));
  EXPECT_NE(notice.find(std::to_wstring(CurrentYear()) + L" The Sweepline authors"),
            std::wstring::npos)
      << Utf8(notice);
  const std::wstring license = TextOf(GetDlgItem(about, reComment));
  EXPECT_EQ(license.rfind(L"License Agreement\r\n", 0), 0u);
}

// The windows with captions of their own show the program's icon: the main window, the review
// and the report.
TEST_F(WindowTest, TheReviewAndTheReportShowTheProgramsIcon) {
  CreateProgramWindows();
  auto* icon = static_cast<HICON>(LoadImageW(nullptr, Wide(ResourcePath("icon.ico")).c_str(),
                                             IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  ShowProgramIcon(icon);
  for (HWND window : {main_->Handle(), FrmSelectHandle(), FrmDeletedHandle()}) {
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  }
  FreeWindows();
  main_ = nullptr;
  DestroyIcon(icon);
}

TEST_F(WindowTest, SecondStartRaisesTheFirstAndLeavesTheConfigurationAlone) {
  TQKSingleInstance instance;
  ASSERT_TRUE(instance.IsFirst());
  HWND main = CreateProgramWindows();
  ShowWindow(main, SW_MINIMIZE);
  Pump(50);
  ASSERT_TRUE(IsIconic(main));

  const std::string secondConfig = JoinPath(folder_, "second.dat");
  EXPECT_EQ(RunProgram("sweepline.exe", L"/f \"" + Wide(secondConfig) + L"\""), 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(main); }, 10));
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_FALSE(Exists(secondConfig));
}

TEST_F(WindowTest, UnattendedRunCleansSavesAndEnds) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  WriteFile(JoinPath(folder_, "keep.txt"));
  TQKConfig config(JoinPath(folder_, "autorun.dat"));
  PrepareConfig(config, false);
  config.Save();
  const FILETIME before = [&] {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(Wide(config.FileName).c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
  }();
  Sleep(20);

  EXPECT_EQ(RunProgram("sweepline.exe", L"/f \"" + Wide(config.FileName) + L"\" /autorun"), 0);
  EXPECT_FALSE(Exists(JoinPath(folder_, "junk.tmp")));
  EXPECT_TRUE(Exists(JoinPath(folder_, "keep.txt")));
  WIN32_FILE_ATTRIBUTE_DATA after{};
  GetFileAttributesExW(Wide(config.FileName).c_str(), GetFileExInfoStandard, &after);
  EXPECT_NE(CompareFileTime(&before, &after.ftLastWriteTime), 0);  // saved at the end
}

// The end of an unattended run is told from the notification area: the program's icon with a
// balloon, gone again before the program ends. Wine shows the icons of a display without a
// tray of its own in its "Wine System Tray" window and the balloon as a tooltip of that window's
// process; the balloon's texts can't be read from another process.
TEST_F(WindowTest, UnattendedRunEndsWithANoticeFromTheNotificationArea) {
  WriteFile(JoinPath(folder_, "junk.tmp"));
  TQKConfig config(JoinPath(folder_, "autorun.dat"));
  PrepareConfig(config, false);
  config.Save();
  const auto trayShown = [] {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray != nullptr && IsWindowVisible(tray);
  };
  ASSERT_FALSE(trayShown());  // no icon in the notification area yet

  HANDLE process =
      StartProgram("sweepline.exe", L"/f \"" + Wide(config.FileName) + L"\" /autorun");
  ASSERT_NE(process, nullptr);
  const DWORD trayProcess = [] {
    DWORD id = 0;
    GetWindowThreadProcessId(FindWindowW(L"Shell_TrayWnd", nullptr), &id);
    return id;
  }();
  EXPECT_TRUE(PumpUntil(trayShown, 30));
  bool balloon = false;
  EXPECT_TRUE(PumpUntil([&] {
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(tip, &owner);
      if (owner == trayProcess && IsWindowVisible(tip)) balloon = true;
    }
    return balloon;
  }, 10));
  EXPECT_TRUE(PumpUntil([&] { return !trayShown(); }, 30));  // the icon went
  EXPECT_EQ(FinishProgram(process), 0);
  EXPECT_FALSE(Exists(JoinPath(folder_, "junk.tmp")));
}

TEST_F(WindowTest, ClosingTheProgramWritesANewConfigurationFile) {
  const std::string fresh = JoinPath(folder_, "fresh.dat");
  HANDLE process = StartProgram("sweepline.exe", L"/f \"" + Wide(fresh) + L"\"");
  HWND window = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (window = ProgramWindow(process)) != nullptr; }));
  EXPECT_EQ(TextOf(window), L"Sweepline");
  EXPECT_FALSE(Exists(fresh));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(FinishProgram(process), 0);
  EXPECT_TRUE(Exists(fresh));
}

// The program file without its icon or its branding file beside it: it says which file it
// misses and ends.
TEST_F(WindowTest, StartWithoutARequiredFileNamesTheFile) {
  const std::string bare = JoinPath(folder_, "bare");
  CopyFileTo(ResourcePath("sweepline.exe"), JoinPath(bare, "sweepline.exe"));
  for (const char* missing : {"vovorovo.dll", "icon.ico"}) {
    if (std::string(missing) == "icon.ico")
      CopyFileTo(ResourcePath("vovorovo.dll"), JoinPath(bare, "vovorovo.dll"));
    HANDLE process = StartProgramFile(JoinPath(bare, "sweepline.exe"), L"");
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = ProgramMessageBox(process)) != nullptr; }))
        << missing;
    const std::wstring message = MessageText(box);
    EXPECT_NE(message.find(Wide(JoinPath(bare, missing))), std::wstring::npos) << Utf8(message);
    EXPECT_EQ(ProgramWindow(process), nullptr);
    PostMessageW(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(FinishProgram(process, 10), 1) << missing;
  }
}
