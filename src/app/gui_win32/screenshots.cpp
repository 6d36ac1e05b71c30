// Renders the windows of the Windows program (the main window idle and during a deletion,
// the found-files and deleted-files dialogs, the options with both tabs, the about box with
// each of its tabs), in English and German, to PNG files for the
// documentation:
//   sweepline-screenshots.exe OUTPUT_FOLDER
// The files are named windows-<window>-<language>.png. Reads the branding and catalogs next
// to the executable and never saves a configuration.
#include "platform/windows/win_api.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "app/gui_win32/window_picture.h"
#include "engine/qk_files.h"
#include "front/deletion_picture.h"
#include "i18n/gnugettext.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "system/UtilFuncs.h"
#include "front/qk_helper.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/qk_frm_about.h"
#include "ui_win32/qk_frm_deleted.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/qk_frm_options.h"
#include "ui_win32/qk_frm_select.h"
#include "ui_win32/qk_frm_main.h"
#include "ui_win32/language.h"
#include "ui_win32/startup.h"
#include "ui_win32/resource_ids.h"

namespace {

struct Sample {
  const char* path;
  int64_t size;
  uint8_t group;
};

// What a run on an ordinary machine finds.
const Sample kSamples[] = {
    {"C:\\Users\\alex\\AppData\\Local\\Temp\\setup-4711.log", 182272, grTemporaryDirectory},
    {"C:\\Users\\alex\\AppData\\Local\\Temp\\~DF3A21.tmp", 65536, grTemporaryDirectory},
    {"C:\\Users\\alex\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cache\\data_1",
     1056768, grChromeCache},
    {"C:\\Users\\alex\\AppData\\Local\\Mozilla\\Firefox\\Profiles\\k2x9.default\\cache2\\"
     "entries\\0F3A9C",
     73728, grFirefoxCache},
    {"C:\\Users\\alex\\Documents\\report.bak", 24576, grSearchMasks},
    {"C:\\Windows\\Logs\\CBS\\CbsPersist_20260301.log", 2097152, grSystemLog},
};

// Lets the windows handle what is waiting (painting above all).
void Pump() {
  for (int round = 0; round < 20; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

void Save(HWND window, const std::string& folder, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const std::string path = JoinPath(folder, name + ".png");
  if (!SaveWindowPicture(window, path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The about box with each of its tabs.
void SaveAboutTabs(const std::string& folder, const std::string& suffix) {
  HWND about = FrmAboutHandle();
  HWND tabs = GetDlgItem(about, PageControlMain);
  ShowWindow(about, SW_SHOW);
  const char* names[] = {"windows-about", "windows-about-license", "windows-about-update"};
  for (int tab = 0; tab < 3; ++tab) {
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(PageControlMain), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(about, WM_NOTIFY, PageControlMain, reinterpret_cast<LPARAM>(&change));
    Save(about, folder, names[tab] + suffix);
  }
  ShowWindow(about, SW_HIDE);
}

// The dialogs are modal: `whileShown` runs from a timer once the dialog `handle` names is
// showing, and ends it.
std::function<HWND()> shownHandle;
std::function<void(HWND)> whileShown;

void CALLBACK RunWhileShown(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = shownHandle ? shownHandle() : nullptr;
  if (dialog == nullptr || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  shownHandle = nullptr;
  whileShown(dialog);
}

void WhenShown(std::function<HWND()> handle, std::function<void(HWND)> action) {
  shownHandle = std::move(handle);
  whileShown = std::move(action);
  SetTimer(nullptr, 0, 50, &RunWhileShown);
}

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The review with some entries ticked, the report of those, and the options with each tab.
void SaveDialogs(TQKFileList& list, const std::string& folder, const std::string& suffix) {
  for (int i = 0; i < list.Count(); ++i) list.Items(i).Ticked = i % 3 != 1;
  WhenShown(FrmSelectHandle, [&](HWND dialog) {
    Save(dialog, folder, "windows-found-files" + suffix);
    Click(dialog, btnNext);
  });
  ShowFoundFiles(list, dmRemove);
  for (int i = 0; i < list.Count(); ++i) list.Items(i).Deleted = list.Items(i).Ticked;
  WhenShown(FrmDeletedHandle, [&](HWND dialog) {
    Save(dialog, folder, "windows-deleted-files" + suffix);
    Click(dialog, bbtnClose);
  });
  ShowDeletedFiles(list, false, dmRemove);
  WhenShown(FrmOptionsHandle, [&](HWND dialog) {
    Save(dialog, folder, "windows-options-general" + suffix);
    HWND tabs = GetDlgItem(dialog, pgcOptions);
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(pgcOptions), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, pgcOptions, reinterpret_cast<LPARAM>(&change));
    Save(dialog, folder, "windows-options-advanced" + suffix);
    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    change.code = TCN_SELCHANGE;
    SendMessageW(dialog, WM_NOTIFY, pgcOptions, reinterpret_cast<LPARAM>(&change));
    Click(dialog, bbtnCancel);
  });
  ShowFrmOptions();
}

void RenderLanguage(const std::string& code, const std::string& folder, const std::string& title) {
  SwitchLanguage(code);
  Helper->BuildTexts();
  wchar_t temp[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, temp);
  TQKConfig config(JoinPath(Utf8(temp), "sweepline-screenshots.dat"));
  config.Settings.Language = code;
  TFrmMain* main = CreateWindows(config, false, title);
  auto* icon = static_cast<HICON>(LoadImageW(nullptr, Wide(ResourcePath("icon.ico")).c_str(),
                                             IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  ShowProgramIcon(icon);
  main->Show(SW_SHOWNORMAL);
  const std::string suffix = "-" + code;
  Save(main->Handle(), folder, "windows-main-window" + suffix);

  TQKFileList list(config);
  for (const Sample& sample : kSamples) {
    list.Add(sample.path, sample.size, kKindFile, sample.group);
    list.Items(list.Count() - 1).Ticked = true;
  }
  ShowDeletionHalfway(*main, list,
                      [&] { Save(main->Handle(), folder, "windows-main-window-progress" + suffix); });
  SaveDialogs(list, folder, suffix);
  SaveAboutTabs(folder, suffix);
  FreeWindows();
  DestroyIcon(icon);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  DefaultInstance();
  if (argc != 2) {
    std::fprintf(stderr, "usage: sweepline-screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = Utf8(argv[1]);
  CreateDirectoryW(argv[1], nullptr);
  PrepareWindowServices();
  const std::string title = ReadBranding("Name", "");
  Helper = std::make_unique<TQKHelper>();
  for (const char* code : {"en", "de"}) RenderLanguage(code, folder, title);
  Helper.reset();
  return 0;
}
