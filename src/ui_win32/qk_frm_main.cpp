/*
 * Builds the main window from the dialog template "FrmMain" and dispatches its messages. The
 * constructor creates the window; DialogProc keeps the object in DWLP_USER from WM_INITDIALOG on
 * and sends every later message to OnMessage. FormCreate then sets up the branding, the menus, the
 * pictures, the drive list, the anchors and the status line, in that order. Ticking a drive writes
 * straight into the configuration's drive entries, and Run is enabled only while some entry is
 * ticked. The status texts and `permille_` are kept in members, and LayoutStatus rebuilds the
 * status line's parts from them after a resize, a DPI change or a new text.
 */
#include "ui_win32/qk_frm_main.h"

#include "platform/windows/win_api.h"

#include <algorithm>

#include "front/qk_helper.h"
#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/resources.h"
#include "platform/windows/win_text.h"
#include "system/globals.h"
#include "system/qk_paths.h"
#include "ui_win32/accessible_names.h"
#include "ui_win32/screen.h"
#include "ui_win32/single_instance.h"
#include "ui_win32/resource_ids.h"

TFrmMain* FrmMain = nullptr;

namespace {

// The smallest outer size of the window, and the widths of the status line's parts (in
// pixels at 96 dpi).
constexpr int kMinimumWidth = 222, kMinimumHeight = 276;
constexpr int kStatusLabelWidth = 84, kProgressBarWidth = 160, kStatusPadding = 16;
constexpr int kButtonPicture = 32, kDrivePicture = 64;

// The picture of a drive by its kind: 0 fixed, 2 removable, 1 anything else.
int DrivePictureOf(const std::string& root, const std::vector<DriveRecord>& drives) {
  // Only an entry whose root matches and whose kind is fixed or removable picks its own picture. A
  // root that matches with another kind, or no match at all, gets 1. The indexes follow the image
  // list's order in SetDrivePictures.
  for (const DriveRecord& drive : drives) {
    if (drive.root != root) continue;
    if (drive.kind == DriveKind::Fixed) return 0;
    if (drive.kind == DriveKind::Removable) return 2;
  }
  return 1;
}

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

// `run_` is declared after `config_` and `title_`, so both are set before it is built.
// CreateDialogParamW sends WM_INITDIALOG before it returns, so FormCreate runs inside this
// constructor, once every member has been initialised.
TFrmMain::TFrmMain(TQKConfig& config, const std::string& title)
    : config_(config), title_(title), run_(config, *this, *this) {
  CreateDialogParamW(Instance(), L"FrmMain", nullptr, &TFrmMain::DialogProc,
                     reinterpret_cast<LPARAM>(this));
}

TFrmMain::~TFrmMain() {
  // Turned off before the window and the pictures it shows are destroyed. DestroyWindow leads to
  // WM_DESTROY, which posts the quit message.
  SetPathRequests(false);
  if (handle_ != nullptr) DestroyWindow(handle_);
  // ImageList_AddIcon stored copies of the drive icons, so the list is freed here. The button
  // icons were handed to the buttons with BM_SETIMAGE and are kept in `button_pictures_` until
  // now.
  if (drive_pictures_ != nullptr) ImageList_Destroy(drive_pictures_);
  for (HICON picture : button_pictures_) DestroyIcon(picture);
}

INT_PTR CALLBACK TFrmMain::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TFrmMain*>(lParam);
    // Stored before FormCreate runs, so every later message finds the object. Messages that arrive
    // before WM_INITDIALOG find null and get FALSE.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    self->handle_ = window;
    self->SetOwnerWindow(window);
    self->FormCreate();
    return FALSE;  // FormCreate has set the focus
  }
  auto* self = reinterpret_cast<TFrmMain*>(GetWindowLongPtrW(window, DWLP_USER));
  return self != nullptr ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR TFrmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Registered messages have no constant value, so they are compared before the switch. Run tasks
  // come first, then the second-instance request, then the taskbar button, then the tray notice.
  if (RunTask(message, wParam, lParam)) return TRUE;
  if (message == InstanceMessage()) {
    aeMainAppMessage();
    return TRUE;
  }
  if (message == TQKTaskbarProgress::ButtonCreatedMessage()) {
    taskbar_.ButtonCreated(handle_);
    return TRUE;
  }
  if (notice_.HandleMessage(message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == lvDrives && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // LVN_ITEMCHANGED also comes for selection and focus changes. Comparing the old and new
        // state-image bits with XOR keeps only changes of the check box.
        if ((change->uChanged & LVIF_STATE) &&
            ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
          lvDrivesChange(change->iItem);
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only the logo control is owner-drawn here. Its picture is scaled by the window's DPI; at
      // 150% the factor is 1.5.
      if (draw->CtlID != ImageRight) return FALSE;
      FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
      logo_.Draw(draw->hDC, draw->rcItem, DpiScalePercent(handle_) / 100.0);
      return TRUE;
    }
    case WM_SIZE:
      OnSize();
      return TRUE;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // Windows suggests the new rectangle. The pictures are then reloaded at the new scale, and
      // the status parts are laid out again.
      SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      SetButtonPictures();
      SetDrivePictures();
      LayoutStatus();
      return TRUE;
    }
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      // These are fixed pixel values and are not scaled by DPI.
      limits->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
      return TRUE;
    }
    case WM_CLOSE:
      // While a run is going, FormClose refuses and the window stays open. Otherwise the settings
      // are saved first.
      if (FormClose()) DestroyWindow(handle_);
      return TRUE;
    case WM_DESTROY:
      handle_ = nullptr;
      // Destroying the main window ends the program's message loop.
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

void TFrmMain::FormCreate() {
  ShowBranding();
  NameLanguageItems();
  Localize(false);
  // Uses only the first two letters of the stored language, so "de_DE" checks the "de" item.
  // Passing false only checks the menu item and switches nothing.
  ApplyLanguage(config_.Settings.Language.substr(0, 2), false);

  SetButtonPictures();
  FillDrives();
  UpdateRunEnabled(true);
  AnchorControls();
  AddStatusLine();
  NameAccessibleControls(handle_);
  TQKTaskbarProgress::AcceptButtonCreated(handle_);
  SetFocus(GetDlgItem(handle_, btnRun));  // the window opens with Run as its focused control
}

// The title in the caption and in the run box ("Run %s"), the branding values, the picture,
// and the help items that have a link.
void TFrmMain::ShowBranding() {
  const std::wstring title = Wide(title_);
  SetWindowTextW(handle_, title.c_str());
  HWND group = GetDlgItem(handle_, gbRunCleaner);
  wchar_t format[128] = L"";
  GetWindowTextW(group, format, 128);
  std::wstring caption = format;
  // Only the first "%s" is replaced. With a group text of "Run %s" and the title "Tidy", the
  // caption becomes "Run Tidy". A template text longer than 127 characters is cut off by the
  // buffer.
  const size_t slot = caption.find(L"%s");
  if (slot != std::wstring::npos) caption.replace(slot, 2, title);
  SetWindowTextW(group, caption.c_str());
  // GlobalVars must be read before RemoveEmptyHelpLinks, which looks up each link in it.
  GlobalVars = ReadGlobalVars();
  logo_.LoadFromFile(ResourcePath("logo.png"));
  RemoveEmptyHelpLinks();
}

void TFrmMain::AnchorControls() {
  for (int id : {gbRunCleaner, lvDrives}) anchors_.Add(handle_, id, akAll);
  anchors_.Add(handle_, ImageRight, akTop | akRight);
  for (int id : {btnRun, bbtnCancel}) anchors_.Add(handle_, id, akLeft | akBottom);
  for (int id : {btnOptions, bbtnClose}) anchors_.Add(handle_, id, akRight | akBottom);
}

// The status bar with the deletion's bar in its last part. It sits below the template's
// controls: the window grows by its height.
void TFrmMain::AddStatusLine() {
  HWND status = GetDlgItem(handle_, sbStatus);
  // The bar is a child of the status bar, not of the dialog. Its range of 0 to 1000 takes
  // `permille_` values directly.
  HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, status,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(pbDelete)), Instance(),
                             nullptr);
  SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
  RECT line{}, window{};
  GetWindowRect(status, &line);
  GetWindowRect(handle_, &window);
  // Only the size changes: the window's position and z-order stay the same.
  SetWindowPos(handle_, nullptr, 0, 0, window.right - window.left,
               window.bottom - window.top + (line.bottom - line.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutStatus();
}

void TFrmMain::SetButtonPictures() {
  // Runs again on each DPI change, so the previous icons are destroyed first. The size follows the
  // scale: 32 pixels at 96 dpi, 48 at 150%.
  for (HICON picture : button_pictures_) DestroyIcon(picture);
  button_pictures_.clear();
  const int size = kButtonPicture * DpiScalePercent(handle_) / 100;
  const std::pair<int, int> pictures[] = {
      {btnRun, IDI_RUN}, {bbtnCancel, IDI_CANCEL}, {btnOptions, IDI_OPTIONS}, {bbtnClose, IDI_CLOSE}};
  for (const auto& [button, picture] : pictures) {
    auto* icon = static_cast<HICON>(
        LoadImageW(Instance(), MAKEINTRESOURCEW(picture), IMAGE_ICON, size, size, 0));
    button_pictures_.push_back(icon);
    SendDlgItemMessageW(handle_, button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  }
}

void TFrmMain::Localize(bool again) {
  if (again) {
    RetranslateComponent(handle_);
  } else {
    TranslateComponent(handle_);
  }
  // The menu bar is redrawn, because translation changes the texts of its items.
  DrawMenuBar(handle_);
}

// One item per drive entry, in the entries' order; the item keeps its entry's index.
void TFrmMain::FillDrives() {
  HWND list = GetDlgItem(handle_, lvDrives);
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_DOUBLEBUFFER);
  SetDrivePictures();
  const std::vector<DriveRecord> drives = TQKPaths::ListDrives();
  const auto& entries = config_.Settings.Drives.Entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::wstring caption = DriveCaption(static_cast<int>(i));
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = &caption[0];
    item.iImage = DrivePictureOf(entries[i].Letter, drives);
    // The entry's index is stored in the item, so later lookups do not depend on the row order.
    item.lParam = static_cast<LPARAM>(i);
    const int row = ListView_InsertItem(list, &item);
    // Setting the tick sends LVN_ITEMCHANGED. lvDrivesChange ignores it because the window is not
    // yet visible, so filling the list never rewrites the entries.
    ListView_SetCheckState(list, row, entries[i].Ticked ? TRUE : FALSE);
  }
}

// The drive list's pictures at the window's scale: fixed, other, removable.
void TFrmMain::SetDrivePictures() {
  const int size = kDrivePicture * DpiScalePercent(handle_) / 100;
  // The pictures are added in the order fixed, remote, removable, giving the indexes 0, 1 and 2
  // that DrivePictureOf returns. The new list is installed before the old one is destroyed.
  HIMAGELIST pictures = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 3, 0);
  for (int picture : {IDI_DRIVE_FIXED, IDI_DRIVE_REMOTE, IDI_DRIVE_REMOVABLE}) {
    auto* icon = static_cast<HICON>(
        LoadImageW(Instance(), MAKEINTRESOURCEW(picture), IMAGE_ICON, size, size, 0));
    ImageList_AddIcon(pictures, icon);
    // The image list keeps its own copy, so the loaded icon can be freed at once.
    DestroyIcon(icon);
  }
  ListView_SetImageList(GetDlgItem(handle_, lvDrives), pictures, LVSIL_NORMAL);
  if (drive_pictures_ != nullptr) ImageList_Destroy(drive_pictures_);
  drive_pictures_ = pictures;
}

std::wstring TFrmMain::DriveCaption(int entry) const {
  return Wide(Helper->DriveDisplayName(config_.Settings.Drives.Entries[entry].Letter));
}

// The drive names are built at run time in the interface language: a language switch builds
// them again.
void TFrmMain::RetranslateDrives() {
  HWND list = GetDlgItem(handle_, lvDrives);
  const int count = ListView_GetItemCount(list);
  for (int row = 0; row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ListView_GetItem(list, &item);
    // Each row's caption is rebuilt from the entry stored in that row's `lParam`.
    std::wstring caption = DriveCaption(static_cast<int>(item.lParam));
    ListView_SetItemText(list, row, 0, &caption[0]);
  }
}

void TFrmMain::lvDrivesChange(int row) {
  // Changes made while the window is still hidden, such as the initial ticks in FillDrives, are
  // ignored. So are rows below 0.
  if (!IsWindowVisible(handle_) || row < 0) return;
  HWND list = GetDlgItem(handle_, lvDrives);
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  ListView_GetItem(list, &item);
  config_.Settings.Drives.Entries[static_cast<size_t>(item.lParam)].Ticked =
      ListView_GetCheckState(list, row) ? 1 : 0;
  UpdateRunEnabled(true);
}

void TFrmMain::UpdateRunEnabled(bool allow) {
  // While `allow` is false (during a run), Run stays disabled whatever is ticked.
  const bool enabled = allow && AnyTicked(config_.Settings.Drives);
  EnableMenuCommand(miRun, enabled);
  EnableWindow(GetDlgItem(handle_, btnRun), enabled);
}

void TFrmMain::SetIdleControls(bool idle) {
  UpdateRunEnabled(idle);
  for (int id : {miExit, miLanguage, miOptions}) EnableMenuCommand(id, idle);
  for (int id : {btnOptions, bbtnClose, lvDrives}) EnableWindow(GetDlgItem(handle_, id), idle);
  EnableMenuCommand(miCancel, !idle);
  // The caption's close box is greyed out during a run, just as Exit and Close are.
  EnableMenuItem(GetSystemMenu(handle_, FALSE), SC_CLOSE,
                 MF_BYCOMMAND | (idle ? MF_ENABLED : MF_GRAYED));
  // Run and Cancel share one place: exactly one of them is shown at a time.
  ShowWindow(GetDlgItem(handle_, btnRun), idle ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(handle_, bbtnCancel), idle ? SW_HIDE : SW_SHOW);
  if (!idle) SetFocus(GetDlgItem(handle_, bbtnCancel));
}

// By command, submenus included (a submenu is found by its identifier).
void TFrmMain::EnableMenuCommand(int id, bool enabled) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  GetMenuItemInfoW(GetMenu(handle_), static_cast<UINT>(id), FALSE, &info);
  // Only the disabled bit is replaced. Other state bits, such as a check mark, are kept.
  info.fState = (info.fState & ~static_cast<UINT>(MFS_DISABLED)) | (enabled ? 0 : MFS_DISABLED);
  SetMenuItemInfoW(GetMenu(handle_), static_cast<UINT>(id), FALSE, &info);
}

void TFrmMain::OnSize() {
  anchors_.Arrange(handle_);
  // The status bar sizes itself only when it receives WM_SIZE, so the message is forwarded to it.
  SendDlgItemMessageW(handle_, sbStatus, WM_SIZE, 0, 0);
  LayoutStatus();
  // The logo is drawn to fit its rectangle, so it is repainted after anchoring moves or resizes
  // it.
  InvalidateRect(GetDlgItem(handle_, ImageRight), nullptr, TRUE);
}

// The parts of the status line: the stage (as wide as its text needs, at least the design
// width), the current item (the rest), the run's figures and the deletion's bar (while
// there are any).
void TFrmMain::LayoutStatus() {
  HWND status = GetDlgItem(handle_, sbStatus);
  if (status == nullptr) return;
  const int scale = DpiScalePercent(handle_);
  HDC dc = GetDC(status);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
  const auto widthOf = [&](const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx + kStatusPadding * scale / 100;
  };
  // At 150% the stage part is at least 126 pixels wide. A longer stage text takes its own width
  // plus 24 pixels of padding.
  const int label = std::max<int>(kStatusLabelWidth * scale / 100, widthOf(status_texts_[0]));
  const int figures = status_texts_[2].empty() ? 0 : static_cast<int>(widthOf(status_texts_[2]));
  SelectObject(dc, old);
  ReleaseDC(status, dc);
  const int bar = permille_ >= 0 ? kProgressBarWidth * scale / 100 : 0;
  RECT client{};
  GetClientRect(status, &client);
  const int right = client.right - GetSystemMetrics(SM_CXVSCROLL);  // room for the grip
  // The array holds the right edge of each part. With right = 783, label = 126, figures = 100 and
  // bar = 240, it is {126, 443, 543, -1}. The -1 stretches the last part to the edge. The max
  // calls keep every edge at or right of the stage part.
  int edges[4] = {label, std::max(label, right - figures - bar), std::max(label, right - bar), -1};
  SendMessageW(status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  // Only three parts hold text: the fourth part holds the progress bar.
  for (int part = 0; part < 3; ++part)
    SendMessageW(status, SB_SETTEXTW, static_cast<WPARAM>(part),
                 reinterpret_cast<LPARAM>(status_texts_[part].c_str()));
  HWND progress = GetDlgItem(status, pbDelete);
  RECT place{};  // the last part
  SendMessageW(status, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&place));
  SetWindowPos(progress, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // SW_SHOWNA shows the bar without activating it.
  ShowWindow(progress, permille_ >= 0 ? SW_SHOWNA : SW_HIDE);
}

void TFrmMain::Show(int showCommand) {
  ShowWindow(handle_, showCommand);
  UpdateWindow(handle_);
  FormShow();
}

void TFrmMain::FormShow() {
  run_.ShowEnvironmentWarnings();
  if (!run_.Autorun()) return;
  // An unattended run starts minimised, right after the environment warnings.
  ShowWindow(handle_, SW_MINIMIZE);
  btnRunClick();
}

bool TFrmMain::FormClose() {
  if (run_.Running()) return false;
  run_.SaveSettingsAtClose();
  return true;
}

void TFrmMain::bbtnCloseClick() {
  // The close is posted rather than done directly, so it goes through WM_CLOSE and FormClose's
  // check and save.
  PostMessageW(handle_, WM_CLOSE, 0, 0);
}

void TFrmMain::aeMainAppMessage() {
  // The window is restored only if it is minimised, so its size and position are kept otherwise.
  if (IsIconic(handle_)) ShowWindow(handle_, SW_RESTORE);
  SetForegroundWindow(handle_);
  SetActiveWindow(handle_);
}
