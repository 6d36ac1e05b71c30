/*
 * Starts the window program. RunSweepline shows the usage or hands over to a running instance,
 * then reads the title and icon and prepares the window services. It parses the command line,
 * loads the configuration and language, makes the windows and runs the message loop until the main
 * window closes. The global FrmMain, set by CreateWindows and cleared by FreeWindows, is what
 * ShowProgramIcon and the loop read. Each start-up failure shows a box and returns a nonzero code.
 */
#include "ui_win32/qk_startup.h"

#include "platform/windows/win_api.h"

#include <memory>

#include "front/qk_helper.h"
#include "front/usage_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "system/UtilFuncs.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/qk_frm_dialogs.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/qk_language.h"
#include "ui_win32/qk_single_instance.h"
#include "ui_win32/qk_window_state.h"

namespace {

// Start-up can't go on: tells the user in a box.
void ReportStartupError(const std::string& text) {
  // No owner window, since start-up errors come before any window exists.
  MessageBoxW(nullptr, Wide(text).c_str(), L"Sweepline", MB_OK | MB_ICONERROR);
}

}  // namespace

void PrepareWindowServices() {
  // Registers the common control classes, such as list views, status bars, tabs and links, which
  // the dialog templates name.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_LINK_CLASS |
                                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // Loading Msftedit.dll registers its rich-edit window class.
  LoadLibraryW(L"Msftedit.dll");
  // COM in a single-threaded apartment on the window thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

TFrmMain* CreateWindows(TQKConfig& config, bool autorun, const std::string& title) {
  // Comes first, because the dialogs keep their sizes beside this configuration file.
  UseWindowStateOf(config.FileName);
  FrmMain = new TFrmMain(config, title);
  FrmMain->SetAutorun(autorun);
  HWND main = FrmMain->Handle();
  // The dialogs are owned by the main window, so its handle must exist before they are made.
  CreateFrmOptions(main, config);
  CreateFrmAbout(main, title, CurrentYear());
  CreateFrmSelect(main);
  CreateFrmDeleted(main);
  return FrmMain;
}

void ShowProgramIcon(HICON icon) {
  // One icon handle goes to all three windows, so it must outlive them; RunSweepline destroys it
  // only after FreeWindows.
  for (HWND window : {FrmMain->Handle(), FrmSelectHandle(), FrmDeletedHandle()}) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void FreeWindows() {
  // Deleting the main window also destroys the dialogs it owns.
  delete FrmMain;
  FrmMain = nullptr;
}

void RunMessageLoop() {
  HACCEL keys = LoadAcceleratorsW(GetModuleHandleW(nullptr), L"acMain");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Read for each message; with a null FrmMain the key handling is skipped.
    HWND main = FrmMain != nullptr ? FrmMain->Handle() : nullptr;
    // Accelerators are tried first, so menu shortcuts win over the dialog keyboard navigation.
    if (main != nullptr && TranslateAcceleratorW(main, keys, &message)) continue;
    if (main != nullptr && IsDialogMessageW(main, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int RunSweepline(const std::vector<std::string>& arguments, int showCommand) {
  // Comes before the single-instance check, so the usage shows even while another instance runs.
  if (AsksForUsage(arguments)) {  // a window program has no terminal: a box shows the usage
    MessageBoxW(nullptr, Wide(UsageText()).c_str(), L"Sweepline", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // The instance object lives until RunSweepline returns, holding the semaphore for the whole run.
  TQKSingleInstance instance;
  if (!instance.IsFirst()) {
    instance.ActivateRunning();
    return 0;
  }

  ShowTranslationProblemsInMessageBoxes();
  std::string title;
  try {
    title = ReadBranding("Name", "");
  } catch (const EBrandingFileError& error) {
    // A branding file that can't be read ends start-up with code 1.
    ReportStartupError(error.what());
    return 1;
  }
  const std::string iconPath = ResourcePath("icon.ico");
  // LR_DEFAULTSIZE loads the icon at the system's icon size.
  auto* icon = static_cast<HICON>(LoadImageW(nullptr, Wide(iconPath).c_str(), IMAGE_ICON, 0, 0,
                                             LR_LOADFROMFILE | LR_DEFAULTSIZE));
  if (icon == nullptr) {
    ReportStartupError("Cannot read the program's icon \"" + iconPath + "\".");
    return 1;
  }
  // Runs only after the checks that can end start-up early.
  PrepareWindowServices();

  Helper = std::make_unique<TQKHelper>();
  TQKCommandLine commandLine;
  try {
    commandLine = Helper->ParseCommandLine(arguments);
  } catch (const ECommandLineError& error) {
    ReportStartupError(error.what());
    return ECommandLineError::kExitCode;
  }
  auto config = std::make_unique<TQKConfig>(commandLine.ConfigPath);
  config->Load();
  // The language is switched before Helper builds its texts.
  SwitchLanguage(config->Settings.Language);
  Helper->BuildTexts();

  TFrmMain* main = CreateWindows(*config, commandLine.Autorun, title);
  ShowProgramIcon(icon);
  main->Show(showCommand);
  RunMessageLoop();
  // Read before FreeWindows deletes the main window.
  const int result = main->ExitStatus();
  FreeWindows();
  // The icon is destroyed only after the windows that show it are gone, and the configuration is
  // released after the windows made over it.
  DestroyIcon(icon);
  config.reset();
  Helper.reset();
  return result;
}
