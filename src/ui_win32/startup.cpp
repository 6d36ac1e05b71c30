/*
 * Runs the window program: StartProgram drives the shared start-up steps and calls back into
 * TWin32StartupHost for the Win32 part of each. The host shows the usage and errors in boxes,
 * guards the single instance, prepares the window services and switches the language. It keeps the
 * title and icon it is given and owns the icon. RunSweepline then makes the windows from the
 * started configuration, runs the message loop, and frees the windows before the host destroys the
 * icon.
 */
#include "ui_win32/startup.h"

#include "platform/windows/win_api.h"

#include "front/startup_sequence.h"
#include "platform/windows/win_text.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/language.h"
#include "ui_win32/single_instance.h"
#include "ui_win32/window_state.h"

namespace {

// Start-up with Win32: a window program has no terminal, so the usage and the errors show in
// boxes.
class TWin32StartupHost : public TQKStartupHost {
 public:
  ~TWin32StartupHost() override {
    if (icon_ != nullptr) DestroyIcon(icon_);
  }
  HICON Icon() const { return icon_; }
  const std::string& Title() const { return title_; }

  void ShowUsage(const std::string& text) override {
    MessageBoxW(nullptr, Wide(text).c_str(), L"Sweepline", MB_OK | MB_ICONINFORMATION);
  }
  // instance_ is built with the host, so the semaphore is held from the start of RunSweepline to
  // its end.
  bool BecomeFirstInstance() override {
    if (instance_.IsFirst()) return true;
    instance_.ActivateRunning();
    return false;
  }
  void Prepare() override {
    ShowTranslationProblemsInMessageBoxes();
    PrepareWindowServices();
  }
  void UseTitle(const std::string& title) override { title_ = title; }
  // False when the file can't be read as an icon.
  bool UseIcon(const std::string& path) override {
    icon_ = static_cast<HICON>(LoadImageW(nullptr, Wide(path).c_str(), IMAGE_ICON, 0, 0,
                                          LR_LOADFROMFILE | LR_DEFAULTSIZE));
    return icon_ != nullptr;
  }
  void UseLanguage(const std::string& code) override { SwitchLanguage(code); }
  void ReportStartupError(const std::string& text) override {
    MessageBoxW(nullptr, Wide(text).c_str(), L"Sweepline", MB_OK | MB_ICONERROR);
  }

 private:
  TQKSingleInstance instance_;
  std::string title_;
  HICON icon_ = nullptr;
};

}  // namespace

void PrepareWindowServices() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_LINK_CLASS |
                                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // Registers the rich-edit window class that the windows use.
  LoadLibraryW(L"Msftedit.dll");
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

TFrmMain* CreateWindows(TQKConfig& config, bool autorun, const std::string& title) {
  // Must precede the windows, since the dialogs keep their sizes beside this configuration file.
  UseWindowStateOf(config.FileName);
  FrmMain = new TFrmMain(config, title);
  FrmMain->SetAutorun(autorun);
  HWND main = FrmMain->Handle();
  CreateFrmOptions(main, config);
  CreateFrmAbout(main, title, CurrentYear());
  CreateFrmSelect(main);
  CreateFrmDeleted(main);
  return FrmMain;
}

void ShowProgramIcon(HICON icon) {
  // All three windows share one icon handle; the host destroys it only after FreeWindows.
  for (HWND window : {FrmMain->Handle(), FrmSelectHandle(), FrmDeletedHandle()}) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void FreeWindows() {
  delete FrmMain;
  FrmMain = nullptr;
}

void RunMessageLoop() {
  HACCEL keys = LoadAcceleratorsW(GetModuleHandleW(nullptr), L"acMain");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // With no main window, accelerators and dialog navigation are skipped.
    HWND main = FrmMain != nullptr ? FrmMain->Handle() : nullptr;
    // Menu shortcuts are tried before the controls' keyboard navigation.
    if (main != nullptr && TranslateAcceleratorW(main, keys, &message)) continue;
    if (main != nullptr && IsDialogMessageW(main, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int RunSweepline(const std::vector<std::string>& arguments, int showCommand) {
  TWin32StartupHost host;
  TQKStartedProgram started;
  // StartProgram returns an exit code when start-up ends early, and nothing when the windows
  // should be made.
  if (const std::optional<int> ended = StartProgram(arguments, host, started)) return *ended;
  TFrmMain* main = CreateWindows(*started.Config, started.Autorun, host.Title());
  ShowProgramIcon(host.Icon());
  main->Show(showCommand);
  RunMessageLoop();
  // Read before FreeWindows deletes the main window.
  const int result = main->ExitStatus();
  FreeWindows();
  return result;
}
