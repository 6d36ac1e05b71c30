// The options dialog: every setting but the drives and the language, on two pages of a tab
// control. The controls are the working copy: each showing loads them from the settings,
// "&Default" loads them from the factory defaults, and only "&OK" writes them back into the
// settings (the configuration file is written when the program ends). Hints show in the
// dialog's status bar only. One window made at start-up, reused.
#include "ui_win32/qk_frm_options.h"

#include "platform/windows/win_api.h"

#include <algorithm>
#include <map>
#include <vector>

#include "config/flag_settings.h"
#include "front/desktop_junk_options.h"
#include "front/option_browsers.h"
#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/place_names.h"
#include "platform/windows/win_text.h"
#include "ui_win32/accessible.h"
#include "ui_win32/accessible_names.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/input_query.h"
#include "ui_win32/mask_list_box.h"
#include "ui_win32/modal.h"
#include "ui_win32/screen.h"

namespace {

constexpr int kMaxMinimumAgeHours = 24 * 365;

// The check box of each of kDesktopJunkOptions.
constexpr int kDesktopJunkBoxes[] = {cbJournalArchives, cbThumbnails, cbCrashReports,
                                     cbApplicationCaches};

// The general page's controls: the desktop-junk options only where they apply.
std::vector<int> GeneralPage() {
  std::vector<int> page = {
      gbDeleteFiles, rbtnRemove, rbtnMoveToRecycleBin, rbtnShred, cbConformationDialog,
      gbBrowsers, clbBrowsers, cbCookies, cbCache, cbHistory, gbAdditionalOptions,
      cbFileSearchMasks, cbTemporaryDirectory, cbRecentDocuments, cbRecycleBin, cbOldUpdates,
      cbSystemLog};
  for (size_t i = 0; i < std::size(kDesktopJunkBoxes); ++i)
    if (Applies(kDesktopJunkOptions[i])) page.push_back(kDesktopJunkBoxes[i]);
  return page;
}

// The controls of each page, in the order of the tabs.
const std::vector<int> kPages[] = {
    GeneralPage(),
    {gbAdvancedUsers, lblAdvancedUsers1, lbAdvancedUsers2, gbFileSearchMasks,
     lbFileSearchMasks, btnAddFileSearchMask, btnRemoveFileSearchMask, gbFileExceptions,
     lbFileExceptions, btnAddFileExceptions, btnRemoveFileExceptions, gbDirectoryExceptions,
     lbDirectoryExceptions, btnAddDirectoryExceptions, btnRemoveDirectoryExceptions,
     lblTemporaryMinimumAge, seTemporaryMinimumAge, udTemporaryMinimumAge}};

// The hint of each control that has one (English catalog keys).
const std::map<int, const char*> kHints = {
    {rbtnRemove, GG_TEXT_NOOP("Removes files (recovery tool might be able to recover deleted files).")},
    {rbtnMoveToRecycleBin, PlaceTextsOfOptions().moveToTrashHint},
    {rbtnShred, GG_TEXT_NOOP("Overwrites files with random data and erases them to make sure "
                             "that the files are permanently gone.")},
    {cbConformationDialog, GG_TEXT_NOOP("Displays a delete conformation dialog.")},
    {clbBrowsers,
     GG_TEXT_NOOP("Choose browser which you would like to inlcude into the cleaning process.")},
    {cbCookies, GG_TEXT_NOOP("Removes the browser cookies.")},
    {cbCache, GG_TEXT_NOOP("Removes the browser cache.")},
    {cbHistory, GG_TEXT_NOOP("Removes the browser history.")},
    {cbFileSearchMasks, GG_TEXT_NOOP("Deletes all files which fit to one of the file search masks.")},
    {cbTemporaryDirectory, GG_TEXT_NOOP("Empties the temporary directory.")},
    {cbRecentDocuments, GG_TEXT_NOOP("Removes the list from recently used documents.")},
    {cbRecycleBin, PlaceTextsOfOptions().emptyTrashHint},
    {cbOldUpdates, GG_TEXT_NOOP("Removes unused old system update files.")},
    {cbSystemLog, PlaceTextsOfOptions().systemLogHint},
    {cbJournalArchives, kDesktopJunkOptions[0].hint},
    {cbThumbnails, kDesktopJunkOptions[1].hint},
    {cbCrashReports, kDesktopJunkOptions[2].hint},
    {cbApplicationCaches, kDesktopJunkOptions[3].hint},
    {lbFileSearchMasks, GG_TEXT_NOOP("Every file which fits one off this mask will be deleted.")},
    {lbFileExceptions,
     GG_TEXT_NOOP("Every file which fits one off this exception masks won't be deleted.")},
    {lbDirectoryExceptions, GG_TEXT_NOOP("Every directory with its content which fits one off "
                                         "this exception masks won't be deleted.")},
    {lblTemporaryMinimumAge, GG_TEXT_NOOP("Entries of the temporary folders that changed more "
                                          "recently are kept; 0 takes them all.")},
    {seTemporaryMinimumAge, GG_TEXT_NOOP("Entries of the temporary folders that changed more "
                                         "recently are kept; 0 takes them all.")},
    {btnDefault, GG_TEXT_NOOP("Resets settings to default values.")}};

// Each "Add" button: its list, and the title and prompt of its input box.
struct TMaskAdder {
  int button;
  int list;
  const char* title;
  const char* prompt;
};
// TRANSLATORS: titles and prompts of the boxes that ask for a mask
const TMaskAdder kAdders[] = {
    {btnAddFileSearchMask, lbFileSearchMasks, GG_TEXT_NOOP("File search mask"),
     GG_TEXT_NOOP("Assign file search mask (e.g. *.tmp).")},
    {btnAddFileExceptions, lbFileExceptions, GG_TEXT_NOOP("File exception"),
     GG_TEXT_NOOP("Assign a file exception (e.g. system.bak).")},
    {btnAddDirectoryExceptions, lbDirectoryExceptions, GG_TEXT_NOOP("Directory exception"),
     GG_TEXT_NOOP("Assign a directory exception (e.g. My Documents).")}};
// Each "Remove" button and its list.
const std::pair<int, int> kRemovers[] = {{btnRemoveFileSearchMask, lbFileSearchMasks},
                                         {btnRemoveFileExceptions, lbFileExceptions},
                                         {btnRemoveDirectoryExceptions, lbDirectoryExceptions}};

struct TFrmOptionsState {
  HWND handle = nullptr;
  TQKConfig* config = nullptr;
  int page = 0;
  bool loading = false;  // ticks of greyed browsers change only while loading
  std::map<int, TQKMaskListBox> masks;
  // The caches' keep-list of the record loaded last: not shown, stored back by OK.
  TStringList cacheKeepList;
};

TFrmOptionsState& Options() {
  static TFrmOptionsState options;
  return options;
}

HWND Item(int id) { return GetDlgItem(Options().handle, id); }

bool Checked(int id) { return IsDlgButtonChecked(Options().handle, id) == BST_CHECKED; }

void SetChecked(int id, bool checked) {
  CheckDlgButton(Options().handle, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

TQKMaskListBox& MaskList(int id) { return Options().masks[id]; }

bool OnPage(int id) {
  for (const std::vector<int>& page : kPages)
    if (std::find(page.begin(), page.end(), id) != page.end()) return true;
  return false;
}

void ShowPage(int page) {
  Options().page = page;
  for (int other = 0; other < 2; ++other)
    for (int id : kPages[other]) ShowWindow(Item(id), other == page ? SW_SHOW : SW_HIDE);
}

void ShowHintInStatusBar(const std::string& hint) {
  const std::wstring text = L"  " + Wide(hint);
  SendMessageW(Item(sbOptions), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The hint of the control under the mouse: for a mask list, the error of an invalid mask
// under it, else the list's hint.
void HintFor(HWND control) {
  const int id = GetDlgCtrlID(control);
  const auto found = Options().masks.find(id);
  if (found != Options().masks.end() && found->second.Handle() == control) {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(control, &point);
    const std::string error = found->second.ErrorAt(point);
    if (!error.empty()) {
      ShowHintInStatusBar(error);
      return;
    }
  }
  const auto hint = kHints.find(id);
  ShowHintInStatusBar(hint != kHints.end() ? TranslateText(hint->second) : std::string());
}

bool BrowserTicked(int row) {
  return ListView_GetCheckState(Item(clbBrowsers), row) != 0;
}

void SetUpBrowsers() {
  HWND list = Item(clbBrowsers);
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  RECT client{};
  GetClientRect(list, &client);
  column.cx = client.right;
  ListView_InsertColumn(list, 0, &column);
  for (int row = 0; row < 5; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    std::wstring caption = TranslateWide(kBrowserItems[row].caption);
    item.pszText = &caption[0];
    ListView_InsertItem(list, &item);
  }
}

void TranslateBrowsers() {
  for (int row = 0; row < 5; ++row) {
    std::wstring caption = TranslateWide(kBrowserItems[row].caption);
    ListView_SetItemText(Item(clbBrowsers), row, 0, &caption[0]);
  }
}

bool BrowserInstalled(int row) {
  return IsInstalled(kBrowserItems[row], Options().config->InstalledBrowsers);
}

// A screen reader hears the hints as descriptions, and each browser as an item with its tick,
// greyed ones unavailable with the reason.
void DescribeForScreenReaders(HWND dialog) {
  NameAccessibleControls(dialog);
  for (const auto& [id, hint] : kHints) SetAccessibleDescription(Item(id), hint);
  TQKAccessibleRows rows;
  rows.whyGreyed = [](int row) {
    return BrowserInstalled(row) ? nullptr : GG_TEXT_NOOP("Not installed: cannot be ticked");
  };
  SetAccessibleRows(Item(clbBrowsers), rows);
}

// "Recycle Bin" is greyed out exactly while found files go to the recycle bin; its tick
// stays what it is.
void rbtnRemoveClick() { EnableWindow(Item(cbRecycleBin), TRUE); }
void rbtnMoveToRecycleBinClick() { EnableWindow(Item(cbRecycleBin), FALSE); }
void rbtnShredClick() { EnableWindow(Item(cbRecycleBin), TRUE); }

// Each check box and the full name of the flag setting it ticks (FlagSettingNamed).
const std::pair<int, const char*> kFlagBoxes[] = {
    {cbConformationDialog, "DeleteFiles.ConformationDialog"},
    {cbCookies, "Browsers.Options.Cookies"},
    {cbCache, "Browsers.Options.Cache"},
    {cbHistory, "Browsers.Options.History"},
    {cbFileSearchMasks, "AdditionalOptions.FileSearchMasks"},
    {cbTemporaryDirectory, "AdditionalOptions.TemporaryDirectory"},
    {cbRecentDocuments, "AdditionalOptions.RecentDocuments"},
    {cbRecycleBin, "AdditionalOptions.RecycleBin"},
    {cbOldUpdates, "AdditionalOptions.OldUpdateFiles"},
    {cbSystemLog, "AdditionalOptions.SystemLog"},
    {cbJournalArchives, kDesktopJunkOptions[0].setting},
    {cbThumbnails, kDesktopJunkOptions[1].setting},
    {cbCrashReports, kDesktopJunkOptions[2].setting},
    {cbApplicationCaches, kDesktopJunkOptions[3].setting}};

void LoadMasks(int id, const TStringList& masks) {
  TQKMaskListBox& list = MaskList(id);
  list.Clear();
  for (const std::string& mask : masks) list.InsertSorted(mask);
}

void btnAddMaskClick(const TMaskAdder& adder) {
  AddMask(InputQuery(Options().handle, adder.title, adder.prompt), adder.list);
}

void bbtnOKClick() {
  StoreSettings();
  EndModal(Options().handle, IDOK);
}

void OnCommand(WPARAM wParam) {
  const int id = LOWORD(wParam);
  switch (id) {
    case bbtnOK: bbtnOKClick(); return;
    case IDOK: bbtnOKClick(); return;  // Enter: OK is the default button
    case bbtnCancel:
    case IDCANCEL: EndModal(Options().handle, IDCANCEL); return;
    case btnDefault: LoadSettings(Options().config->Defaults); return;
    case rbtnRemove: rbtnRemoveClick(); return;
    case rbtnMoveToRecycleBin: rbtnMoveToRecycleBinClick(); return;
    case rbtnShred: rbtnShredClick(); return;
    default: break;
  }
  for (const TMaskAdder& adder : kAdders)
    if (id == adder.button) btnAddMaskClick(adder);
  for (const auto& [button, list] : kRemovers)
    if (id == button) RemoveSelectedMasks(list);
}

// A browser that is not installed keeps its tick, greyed out: the user can't change it.
bool OnNotify(const NMHDR* header, LRESULT& result) {
  if (header->idFrom == pgcOptions && header->code == TCN_SELCHANGE) {
    ShowPage(TabCtrl_GetCurSel(header->hwndFrom));
    return true;
  }
  if (header->idFrom != clbBrowsers) return false;
  if (header->code == LVN_ITEMCHANGING) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    const bool tickChange =
        (change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0;
    result = tickChange && !Options().loading && change->iItem >= 0 &&
             !BrowserInstalled(change->iItem);
    return true;
  }
  if (header->code == NM_CUSTOMDRAW) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
      result = CDRF_NOTIFYITEMDRAW;
    } else {
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
          !BrowserInstalled(static_cast<int>(draw->nmcd.dwItemSpec)))
        draw->clrText = GetSysColor(COLOR_GRAYTEXT);
      result = CDRF_DODEFAULT;
    }
    return true;
  }
  return false;
}

const int kGroupBoxes[] = {gbDeleteFiles,     gbBrowsers,       gbAdditionalOptions,
                           gbAdvancedUsers,   gbFileSearchMasks, gbFileExceptions,
                           gbDirectoryExceptions};

// Whenever the tab control has painted its body, the group boxes draw their frames on it again.
LRESULT CALLBACK TabsProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  const LRESULT result = DefSubclassProc(tabs, message, wParam, lParam);
  if (message == WM_PAINT) {
    for (int id : kGroupBoxes) {
      HWND box = Item(id);
      if (IsWindowVisible(box)) InvalidateRect(box, nullptr, FALSE);
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(tabs, TabsProc, 0);
  return result;
}

// The tab control lies below the controls of its pages and clips them out, so that it never
// paints over them. Only the group boxes lie below it, unclipped: they draw their frames over
// its body after it and leave their insides to it. The tab order is a circle in the z-order
// (group boxes take no focus), so it stays: the tab control, the page's controls, OK, Cancel,
// Default.
void StackTabControlBelowItsPages(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, pgcOptions);
  SetWindowLongPtrW(tabs, GWL_STYLE, GetWindowLongPtrW(tabs, GWL_STYLE) | WS_CLIPSIBLINGS);
  SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (int id : kGroupBoxes)
    SetWindowPos(GetDlgItem(dialog, id), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowSubclass(tabs, TabsProc, 0, 0);
}

// Wine's up-down control is 16 pixels wide at any scale: at a larger scale it takes a width
// to match, from the input field it is attached to.
void ScaleUpDown(HWND dialog) {
  HWND arrows = GetDlgItem(dialog, udTemporaryMinimumAge);
  HWND field = GetDlgItem(dialog, seTemporaryMinimumAge);
  RECT place{}, input{};
  GetWindowRect(arrows, &place);
  GetWindowRect(field, &input);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&input), 2);
  const int grow = 16 * DpiScalePercent(dialog) / 100 - (place.right - place.left);
  if (grow <= 0) return;
  SetWindowPos(field, nullptr, input.left, input.top, input.right - input.left - grow,
               input.bottom - input.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(arrows, nullptr, place.left - grow, place.top, place.right - place.left + grow,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormCreate(HWND dialog) {
  TFrmOptionsState& options = Options();
  options.handle = dialog;
  options.masks.clear();  // a dialog made again starts afresh
  for (int id : {lbFileSearchMasks, lbFileExceptions, lbDirectoryExceptions})
    MaskList(id).Attach(GetDlgItem(dialog, id));
  const char* tabs[] = {GG_TEXT_NOOP("General"), GG_TEXT_NOOP("Advanced")};
  for (int tab = 0; tab < 2; ++tab) {
    std::wstring caption = Wide(tabs[tab]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = &caption[0];
    TabCtrl_InsertItem(Item(pgcOptions), tab, &item);
  }
  SetWindowTextW(Item(rbtnMoveToRecycleBin), Wide(PlaceTextsOfOptions().moveToTrash).c_str());
  SetWindowTextW(Item(cbRecycleBin), Wide(TrashPlaceName()).c_str());
  SetWindowTextW(Item(cbSystemLog), Wide(SystemLogPlaceName()).c_str());
  SendMessageW(Item(udTemporaryMinimumAge), UDM_SETRANGE32, 0, kMaxMinimumAgeHours);
  ScaleUpDown(dialog);
  StackTabControlBelowItsPages(dialog);
  SetUpBrowsers();
  TranslateComponent(dialog);
  DescribeForScreenReaders(dialog);
  ShowPage(0);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: FormCreate(window); return TRUE;
    case WM_COMMAND: OnCommand(wParam); return TRUE;
    case WM_NOTIFY: return AnswerNotify(window, lParam, OnNotify);
    case WM_SETCURSOR:
      HintFor(reinterpret_cast<HWND>(wParam));
      return FALSE;
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      auto found = Options().masks.find(static_cast<int>(draw->CtlID));
      if (found == Options().masks.end()) return FALSE;
      found->second.Draw(*draw);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // The controls on the pages stand on the tab control's body.
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (!OnPage(id)) return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_CLOSE: EndModal(window, IDCANCEL); return TRUE;
    case WM_DESTROY: Options().handle = nullptr; return FALSE;
    default: return FALSE;
  }
}

}  // namespace

void CreateFrmOptions(HWND owner, TQKConfig& config) {
  Options().config = &config;
  CreateDialogParamW(GetModuleHandleW(nullptr), L"FrmOptions", owner, DialogProc, 0);
}

// Every showing loads the controls from the settings and opens on the page last chosen.
bool ShowFrmOptions() {
  LoadSettings(Options().config->Settings);
  TabCtrl_SetCurSel(Item(pgcOptions), Options().page);
  ShowPage(Options().page);
  ShowHintInStatusBar("");
  // It opens with the focus on the tab control, first in the tab order.
  SendMessageW(Options().handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(pgcOptions)), TRUE);
  return ShowModal(Options().handle) == IDOK;
}

void LocalizeFrmOptions() {
  RetranslateComponent(Options().handle);
  TranslateBrowsers();
  for (auto& entry : Options().masks) InvalidateRect(entry.second.Handle(), nullptr, TRUE);
}

HWND FrmOptionsHandle() { return Options().handle; }

void LoadSettings(const TQKRecordConfig& rec) {
  TFrmOptionsState& options = Options();
  options.cacheKeepList = rec.AdditionalOptions.ApplicationCacheKeepList;
  LoadMasks(lbFileSearchMasks, rec.FileSearchMasks);
  LoadMasks(lbFileExceptions, rec.Exceptions.FileMasks);
  LoadMasks(lbDirectoryExceptions, rec.Exceptions.DirectoryMasks);
  const int mode = rec.DeleteFiles.Mode == dmMoveToRecycleBin ? rbtnMoveToRecycleBin
                   : rec.DeleteFiles.Mode == dmShred           ? rbtnShred
                                                               : rbtnRemove;
  CheckRadioButton(options.handle, rbtnRemove, rbtnShred, mode);
  OnCommand(MAKEWPARAM(mode, BN_CLICKED));
  SetDlgItemInt(options.handle, seTemporaryMinimumAge,
                std::min<uint32_t>(rec.AdditionalOptions.TemporaryMinimumAge, kMaxMinimumAgeHours),
                FALSE);
  options.loading = true;
  for (int row = 0; row < 5; ++row)
    ListView_SetCheckState(Item(clbBrowsers), row,
                           FlagSettingNamed(kBrowserItems[row].setting).flagOf(rec) != 0);
  options.loading = false;
  for (const auto& [id, setting] : kFlagBoxes)
    SetChecked(id, FlagSettingNamed(setting).flagOf(rec) != 0);
}

void StoreSettings() {
  TQKRecordConfig& settings = Options().config->Settings;
  settings.FileSearchMasks = MaskList(lbFileSearchMasks).Masks();
  settings.Exceptions.FileMasks = MaskList(lbFileExceptions).Masks();
  settings.Exceptions.DirectoryMasks = MaskList(lbDirectoryExceptions).Masks();
  settings.DeleteFiles.Mode = Checked(rbtnMoveToRecycleBin) ? dmMoveToRecycleBin
                              : Checked(rbtnShred)          ? dmShred
                                                            : dmRemove;
  BOOL valid = FALSE;
  const UINT hours = GetDlgItemInt(Options().handle, seTemporaryMinimumAge, &valid, FALSE);
  settings.AdditionalOptions.TemporaryMinimumAge =
      valid ? std::min<uint32_t>(hours, kMaxMinimumAgeHours) : 0;
  for (int row = 0; row < 5; ++row)
    FlagSettingNamed(kBrowserItems[row].setting).flagIn(settings) = BrowserTicked(row) ? 1 : 0;
  for (const auto& [id, setting] : kFlagBoxes)
    FlagSettingNamed(setting).flagIn(settings) = Checked(id) ? 1 : 0;
  settings.AdditionalOptions.ApplicationCacheKeepList = Options().cacheKeepList;
}

void AddMask(const std::string& text, int listId) {
  if (text.empty()) return;
  TQKMaskListBox& list = MaskList(listId);
  int row = list.IndexOfMask(text);
  if (row < 0) row = list.InsertSorted(text);
  list.SelectOnly(row);
  list.WidenFor(text);
}

void RemoveSelectedMasks(int listId) {
  TQKMaskListBox& list = MaskList(listId);
  const std::vector<int> selected = list.SelectedRows();
  for (auto row = selected.crbegin(); row != selected.crend(); ++row) list.Remove(*row);
  for (const std::string& mask : list.Masks()) list.WidenFor(mask);
  const int next = selected.empty() ? -1 : std::min(selected.front(), list.Count() - 1);
  list.SelectOnly(next);
}

const TQKMaskListBox& FrmOptionsMaskList(int listId) { return MaskList(listId); }
