// The found-files dialog: the review of a run's found entries before deletion. Above the
// list, a summary by group with a three-state tick for each whole group, a choice of group
// and a text the paths must contain; the list below ticks single entries. Ticks go straight
// into the records. One window made at start-up, reused for every run.
#include "ui_win32/qk_frm_select.h"

#include "platform/windows/win_api.h"

#include <algorithm>
#include <vector>

#include "front/group_summary.h"
#include "front/qk_helper.h"
#include "front/run_texts.h"
#include "i18n/gnugettext.h"
#include "i18n/win32/gnugettext_win32.h"
#include "platform/windows/win_text.h"
#include "ui_win32/accessible.h"
#include "ui_win32/accessible_names.h"
#include "ui_win32/anchors.h"
#include "ui_win32/dialog_ids.h"
#include "ui_win32/file_list_dialog.h"
#include "ui_win32/file_list_view.h"
#include "ui_win32/main_window_dialogs.h"
#include "ui_win32/modal.h"
#include "ui_win32/screen.h"
#include "ui_win32/text_width.h"

namespace {

// The group summary's state images: a group none, all or some of whose entries are ticked.
constexpr int kNoneTicked = 1, kAllTicked = 2, kSomeTicked = 3;

int StateImageOf(TQKGroupTick tick) {
  switch (tick) {
    case TQKGroupTick::None: return kNoneTicked;
    case TQKGroupTick::All: return kAllTicked;
    case TQKGroupTick::Some: break;
  }
  return kSomeTicked;
}

struct TFrmSelectState {
  HWND handle = nullptr;
  TQKFileListView files;
  TQKAnchors anchors;
  HIMAGELIST groupTicks = nullptr;
  TQKFileList* list = nullptr;  // while the dialog shows it
  std::vector<TQKGroupSummary> groups;
  bool fillingGroups = false;  // the summary is being filled, not ticked by the user
  bool firstOrderPending = false;  // the opening's sort by name has not been applied yet
  int64_t tickedSize = 0;
  std::string currentPath;
  int designListHeight = 0;  // the list's height at the dialog's design size
};

TFrmSelectState& Select() {
  static TFrmSelectState select;
  return select;
}

HWND Item(int id) { return GetDlgItem(Select().handle, id); }

void ShowTickedSize(int64_t bytes) {
  Select().tickedSize = bytes;
  ShowSize(Select().handle, lblSize, bytes);
}

// Three check boxes drawn as the current theme draws them (or plainly without one), for the
// summary's state images.
HIMAGELIST MakeGroupTicks(HWND list) {
  const int size = 16 * DpiScalePercent() / 100;
  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32, 3, 0);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  HTHEME theme = OpenThemeData(list, L"BUTTON");
  const int themed[] = {CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL};
  const UINT plain[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED,
                        DFCS_BUTTON3STATE | DFCS_CHECKED};
  ImageList_Add(images, nullptr, nullptr);  // state image 0 is "no image"
  ImageList_RemoveAll(images);
  for (int i = 0; i < 3; ++i) {
    HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT box{0, 0, size, size};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    if (theme != nullptr) {
      DrawThemeBackground(theme, dc, BP_CHECKBOX, themed[i], &box, nullptr);
    } else {
      InflateRect(&box, -1, -1);
      DrawFrameControl(dc, &box, DFC_BUTTON, plain[i]);
    }
    SelectObject(dc, old);
    ImageList_Add(images, picture, nullptr);
    DeleteObject(picture);
  }
  if (theme != nullptr) CloseThemeData(theme);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  return images;
}

void SetUpGroups() {
  HWND groups = Item(lvGroups);
  ListView_SetExtendedListViewStyle(groups, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  Select().groupTicks = MakeGroupTicks(groups);
  ListView_SetImageList(groups, Select().groupTicks, LVSIL_STATE);
  const struct {
    const char* caption;
    int width;
    int format;
  } columns[] = {{GG_TEXT_NOOP("Group"), 220, LVCFMT_LEFT},
                 {GG_TEXT_NOOP("Entries"), 80, LVCFMT_RIGHT},
                 {GG_TEXT_NOOP("MB"), 80, LVCFMT_RIGHT}};
  for (int i = 0; i < 3; ++i) {
    std::wstring caption = Wide(columns[i].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = columns[i].format;
    column.cx = columns[i].width * DpiScalePercent() / 100;
    column.pszText = &caption[0];
    column.iSubItem = i;
    ListView_InsertColumn(groups, i, &column);
  }
}

void SetGroupCell(int row, int column, const std::string& text) {
  std::wstring wide = Wide(text);
  ListView_SetItemText(Item(lvGroups), row, column, &wide[0]);
}

// Shows the summary of the records, select.groups (again after every tick change): one line
// per group with its count, its size and its tick.
void ShowGroups() {
  TFrmSelectState& select = Select();
  HWND groups = Item(lvGroups);
  const std::vector<TQKGroupSummary>& lines = select.groups;
  select.fillingGroups = true;
  if (ListView_GetItemCount(groups) != static_cast<int>(lines.size())) {
    ListView_DeleteAllItems(groups);
    for (size_t i = 0; i < lines.size(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_PARAM;
      item.iItem = static_cast<int>(i);
      item.lParam = lines[i].Group;
      ListView_InsertItem(groups, &item);
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i);
    const TQKGroupSummary& line = lines[i];
    SetGroupCell(row, 0, Helper->GroupText(line.Group));
    SetGroupCell(row, 1, std::to_string(line.Count));
    SetGroupCell(row, 2, Helper->SizeInMB(line.Bytes));
    ListView_SetItemState(groups, row, INDEXTOSTATEIMAGEMASK(StateImageOf(GroupTickOf(line))),
                          LVIS_STATEIMAGEMASK);
  }
  select.fillingGroups = false;
}

// A group's tick changed (a click, Space, or LVM_SETITEMSTATE): ticked ticks all its
// entries, unticked unticks them all.
void lvGroupsChange(const NMLISTVIEW& change) {
  TFrmSelectState& select = Select();
  if (select.fillingGroups || select.list == nullptr || !(change.uChanged & LVIF_STATE)) return;
  const UINT image = (change.uNewState & LVIS_STATEIMAGEMASK) >> 12;
  if (change.iItem < 0 || (image != kAllTicked && image != kNoneTicked) ||
      ((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) == 0)
    return;
  const auto group = static_cast<uint8_t>(change.lParam);
  const int64_t delta = TickGroup(*select.list, group, image == kAllTicked);
  for (TQKGroupSummary& line : select.groups)
    if (line.Group == group) CountGroupTick(line, image == kAllTicked);
  select.files.RefreshTicks();
  ShowTickedSize(select.tickedSize + delta);
  ShowGroups();
}

// A click on a group's tick, or Space on the focused group: all its entries ticked, unless
// they all are already.
void ToggleGroup(int row) {
  TFrmSelectState& select = Select();
  if (row < 0 || row >= static_cast<int>(select.groups.size())) return;
  const TQKGroupSummary& line = select.groups[static_cast<size_t>(row)];
  const int tick = TickAllOnToggle(line) ? kAllTicked : kNoneTicked;
  ListView_SetItemState(Item(lvGroups), row, INDEXTOSTATEIMAGEMASK(tick), LVIS_STATEIMAGEMASK);
}

void lvSelectFilesChange(int row) {
  TFrmSelectState& select = Select();
  if (IsShownModally(select.handle)) select.currentPath = select.files.Record(row).Path();
}

// The ticks of `rows` were just inverted: the size and the summary count them.
void RowsTicked(const std::vector<int>& rows, int64_t delta) {
  TFrmSelectState& select = Select();
  if (!IsShownModally(select.handle)) return;
  CountRowTicks(select.groups, *select.list, rows,
                [](int row) -> const TQKRecordFile& { return Select().files.Record(row); });
  lvSelectFilesChange(rows.back());
  ShowTickedSize(select.tickedSize + delta);
  ShowGroups();
}

// The rows show in the search's order until the sort by name is done; then the first row is
// current and selected, so Space ticks it at once, unless the user chose rows meanwhile.
void lvSelectFilesSorted() {
  TFrmSelectState& select = Select();
  if (!select.firstOrderPending) return;
  select.firstOrderPending = false;
  if (select.files.SelectedRows().empty()) select.files.SelectOnly(0);
}

// The list shows the rows of the chosen group whose paths contain the filter text, sorted as
// before (with many records, once the worker thread has them).
void ApplyFilters() {
  TFrmSelectState& select = Select();
  if (select.list == nullptr) return;
  const LRESULT chosen = SendMessageW(Item(cbGroupFilter), CB_GETCURSEL, 0, 0);
  const TQKRecordFilter filter{
      chosen > 0 ? static_cast<int>(SendMessageW(Item(cbGroupFilter), CB_GETITEMDATA,
                                                  static_cast<WPARAM>(chosen), 0))
                 : -1,
      ControlText(select.handle, edNameFilter)};
  select.files.FillSorted(*select.list, filter);
}

void FillGroupFilter() {
  HWND box = Item(cbGroupFilter);
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  SendMessageW(box, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(TranslateWide("All groups").c_str()));
  SendMessageW(box, CB_SETITEMDATA, 0, static_cast<LPARAM>(-1));
  for (const TQKGroupSummary& line : Select().groups) {
    const LRESULT at = SendMessageW(box, CB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(Wide(Helper->GroupText(line.Group)).c_str()));
    SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(at), line.Group);
  }
  SendMessageW(box, CB_SETCURSEL, 0, 0);
}

void btnEnableAllClick() {
  int64_t delta = 0;
  Select().files.SetTicks(Select().files.AllRows(), [](bool) { return true; }, delta);
}

void btnDisableAllClick() {
  int64_t delta = 0;
  Select().files.SetTicks(Select().files.AllRows(), [](bool) { return false; }, delta);
}

// The system's properties sheet of the entry that last became current.
void piPropertiesClick() {
  if (!Select().currentPath.empty()) Helper->ShowProperties(Select().currentPath);
}

// The pop-up menu of the list, at `at` (screen coordinates), or below the current row when
// it was asked for by the keyboard.
void ShowFilesMenu(POINT at) {
  HWND list = Item(lvSelectFiles);
  if (at.x == -1 && at.y == -1) {
    RECT row{};
    const int current = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (current < 0 || !ListView_GetItemRect(list, current, &row, LVIR_LABEL))
      GetClientRect(list, &row);
    at = {row.left, row.bottom};
    ClientToScreen(list, &at);
  }
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), L"pmFiles");
  HMENU popup = GetSubMenu(menu, 0);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  std::wstring caption = TranslateWide("Properties");
  item.dwTypeData = &caption[0];
  SetMenuItemInfoW(popup, piProperties, FALSE, &item);
  const UINT chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                     Select().handle, nullptr);
  DestroyMenu(menu);
  if (chosen == piProperties) piPropertiesClick();
}

// Where the control `id` lies in the dialog's client area.
RECT PlaceOf(int id) {
  RECT place{};
  GetWindowRect(Item(id), &place);
  MapWindowPoints(nullptr, Select().handle, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void SetPlace(int id, const RECT& place) {
  SetWindowPos(Item(id), nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The summary takes a quarter of the height the window gains over its design size; the
// filters and the top of the list move down by as much.
void ShareHeightWithGroups() {
  RECT list = PlaceOf(lvSelectFiles);
  const int gained = static_cast<int>(list.bottom - list.top) - Select().designListHeight;
  const int share = std::max(0, gained) / 4;
  if (share == 0) return;
  RECT groups = PlaceOf(lvGroups);
  groups.bottom += share;
  SetPlace(lvGroups, groups);
  for (int id : {lblGroupFilter, cbGroupFilter, lblNameFilter, edNameFilter}) {
    RECT place = PlaceOf(id);
    OffsetRect(&place, 0, share);
    SetPlace(id, place);
  }
  list.top += share;
  SetPlace(lvSelectFiles, list);
}

// The group names take the width the counts leave.
void FitGroupColumns() {
  HWND groups = Item(lvGroups);
  RECT client{};
  GetClientRect(groups, &client);
  const int rest = client.right - ListView_GetColumnWidth(groups, 1) -
                   ListView_GetColumnWidth(groups, 2) - GetSystemMetrics(SM_CXVSCROLL);
  ListView_SetColumnWidth(groups, 0, std::max(120 * DpiScalePercent() / 100, rest));
}

// The filters in a row, each after its caption fitted to its text; the name filter takes
// the rest of the row.
void PlaceFilters() {
  HWND dialog = Select().handle;
  const int gap = 4 * DpiScalePercent() / 100, space = 12 * DpiScalePercent() / 100;
  const RECT caption = PlaceOf(lblGroupFilter), choice = PlaceOf(cbGroupFilter),
             text = PlaceOf(edNameFilter);
  int left = caption.left;
  const auto next = [&](int id, int width, const RECT& row, int after) {
    SetPlace(id, RECT{left, row.top, left + width, row.bottom});
    left += width + after;
  };
  next(lblGroupFilter, TextWidth(Item(lblGroupFilter), ControlText(dialog, lblGroupFilter)),
       caption, gap);
  next(cbGroupFilter, choice.right - choice.left, choice, space);
  next(lblNameFilter, TextWidth(Item(lblNameFilter), ControlText(dialog, lblNameFilter)),
       caption, gap);
  next(edNameFilter, std::max(0, static_cast<int>(text.right) - left), text, 0);
}

void Layout() {
  HWND dialog = Select().handle;
  Select().anchors.Arrange(dialog);
  ShareHeightWithGroups();
  PlaceFilters();
  PlaceSizeLabel(dialog, lblTickedFilesSize, lblSize);
  FitGroupColumns();
  Select().files.FitColumns();
}

void FormCreate(HWND dialog) {
  TFrmSelectState& select = Select();
  select = TFrmSelectState{};  // a dialog made again starts afresh
  select.handle = dialog;
  select.files.Attach(GetDlgItem(dialog, lvSelectFiles),
                      {{TQKColumn::Tick, GG_TEXT_NOOP("Delete"), 60},
                       {TQKColumn::Kind, GG_TEXT_NOOP("Type"), 60},
                       {TQKColumn::Path, GG_TEXT_NOOP("Name"), 305},
                       {TQKColumn::Group, GG_TEXT_NOOP("Group"), 100},
                       {TQKColumn::Size, GG_TEXT_NOOP("Size (KB)"), 55}});
  select.files.onTicks = RowsTicked;
  select.files.onRowChange = lvSelectFilesChange;
  select.files.onSorted = lvSelectFilesSorted;
  // A screen reader hears each row by its path, ticked or not (its tick cell shows no text).
  SetAccessibleRows(select.files.Handle(),
                    {[](int row) { return Select().files.Record(row).Path(); }, nullptr,
                     [](int row) { return Select().files.Record(row).Ticked; },
                     [](int row, bool ticked) {
                       int64_t delta = 0;
                       Select().files.SetTicks({row}, [ticked](bool) { return ticked; }, delta);
                     }});
  SetUpGroups();
  const std::pair<int, unsigned> anchors[] = {
      {lblTickedFiles, akLeft | akTop | akRight}, {lvGroups, akLeft | akTop | akRight},
      {lblGroupFilter, akLeft | akTop},           {cbGroupFilter, akLeft | akTop},
      {lblNameFilter, akLeft | akTop},            {edNameFilter, akLeft | akTop | akRight},
      {lvSelectFiles, akAll},                     {lblTickedFilesSize, akLeft | akBottom},
      {lblSize, akLeft | akBottom},               {btnEnableAll, akRight | akBottom},
      {btnDisableAll, akRight | akBottom},        {btnNext, akRight | akBottom},
      {bbtnCancel, akRight | akBottom}};
  for (const auto& [id, sides] : anchors) select.anchors.Add(dialog, id, sides);
  select.designListHeight = PlaceOf(lvSelectFiles).bottom - PlaceOf(lvSelectFiles).top;
  // Set at every showing: the heading names the delete method.
  TP_Ignore(dialog, lblTickedFiles);
  TranslateComponent(dialog);
  NameAccessibleControls(dialog);
  LocalizeFrmSelect();
}

bool OnNotify(const NMHDR* header, LRESULT& result) {
  if (Select().files.Notify(header, result)) return true;
  if (header->idFrom != lvGroups) return false;
  result = 0;
  switch (header->code) {
    case LVN_ITEMCHANGED: lvGroupsChange(*reinterpret_cast<const NMLISTVIEW*>(header)); return true;
    case NM_CLICK: {
      const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
      LVHITTESTINFO hit{};
      hit.pt = click->ptAction;
      const int row = ListView_HitTest(header->hwndFrom, &hit);
      if (row >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) ToggleGroup(row);
      return true;
    }
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_SPACE)
        ToggleGroup(ListView_GetNextItem(header->hwndFrom, -1, LVNI_FOCUSED));
      return true;
    default: return false;
  }
}

void OnCommand(WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case btnEnableAll: btnEnableAllClick(); break;
    case btnDisableAll: btnDisableAllClick(); break;
    case btnNext: EndModal(Select().handle, IDOK); break;
    case bbtnCancel:
    case IDCANCEL: EndModal(Select().handle, IDCANCEL); break;  // Cancel, Escape
    case cbGroupFilter:
      if (HIWORD(wParam) == CBN_SELCHANGE) ApplyFilters();
      break;
    case edNameFilter:
      if (HIWORD(wParam) == EN_CHANGE) ApplyFilters();
      break;
    default: break;  // IDOK of the keyboard: there is no default button
  }
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: FormCreate(window); return TRUE;
    case WM_SIZE: Layout(); return TRUE;
    case WM_GETMINMAXINFO: LimitTrackSize(reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
    case WM_COMMAND: OnCommand(wParam); return TRUE;
    case WM_NOTIFY: return AnswerNotify(window, lParam, OnNotify);
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != Item(lvSelectFiles)) return FALSE;
      ShowFilesMenu({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_CLOSE: EndModal(window, IDCANCEL); return TRUE;
    case WM_DESTROY:
      if (Select().groupTicks != nullptr) ImageList_Destroy(Select().groupTicks);
      Select().groupTicks = nullptr;
      Select().handle = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

void CreateFrmSelect(HWND owner) {
  CreateDialogParamW(GetModuleHandleW(nullptr), L"FrmSelect", owner, DialogProc, 0);
}

bool ShowFoundFiles(TQKFileList& list, TQKDeleteMode mode) {
  TFrmSelectState& select = Select();
  // Emptied while no list is shown: its change notification would fill and sort again.
  SetControlText(select.handle, edNameFilter, "");
  SetControlText(select.handle, lblTickedFiles, ReviewHeadingText(mode));
  select.files.ResetSortDirection();
  select.files.Fill(list);
  select.firstOrderPending = true;
  select.files.SortByColumn(2);
  select.list = &list;
  select.groups = SummarizeGroups(list);
  ShowGroups();
  ShowTickedSize(TickedBytesOf(select.groups));
  FillGroupFilter();
  Layout();  // the columns fit the kinds and groups of these rows
  SetFocus(select.files.Handle());
  const bool next = ShowModal(select.handle, "FrmSelect") == IDOK;
  select.files.Clear();
  select.list = nullptr;
  select.groups.clear();
  ListView_DeleteAllItems(Item(lvGroups));
  return next;
}

void LocalizeFrmSelect() {
  HWND dialog = Select().handle;
  RetranslateComponent(dialog);
  SendMessageW(Item(edNameFilter), EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(TranslateWide("Filter by name").c_str()));
  Layout();
}

HWND FrmSelectHandle() { return Select().handle; }

int64_t FrmSelectTickedSize() { return Select().tickedSize; }

const std::string& FrmSelectCurrentPath() { return Select().currentPath; }
