#include "ui_win32/file_list_view.h"

#include "platform/windows/win_api.h"

#include <algorithm>
#include <utility>

#include "front/qk_helper.h"
#include "front/record_ticks.h"
#include "platform/windows/win_text.h"
#include "ui_win32/screen.h"

namespace {

constexpr int kUnticked = 1, kTicked = 2;  // state images of the check boxes

int ScaledPixels(int pixels) { return pixels * DpiScalePercent() / 100; }

int StateImageOf(UINT state) { return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12); }

// The message a worker posts to the list view when a sort's order is ready (wParam: the
// sort's ticket).
UINT SortedMessage() {
  static const UINT message = RegisterWindowMessageW(L"Sweepline.FileListSorted");
  return message;
}

// The window property that names a list view's TQKFileListView.
constexpr wchar_t kViewProperty[] = L"Sweepline.FileListView";

}  // namespace

TQKFileListView* TQKFileListView::Of(HWND list) {
  return static_cast<TQKFileListView*>(GetPropW(list, kViewProperty));
}

void TQKFileListView::Attach(HWND list, const std::vector<TColumnDesign>& columns) {
  list_ = list;
  columns_ = columns;
  DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;
  if (TickColumn() >= 0) extended |= LVS_EX_CHECKBOXES;
  ListView_SetExtendedListViewStyle(list_, extended);
  // The ticks live in the records: the list view asks for them when it draws a row.
  if (TickColumn() >= 0) ListView_SetCallbackMask(list_, LVIS_STATEIMAGEMASK);
  for (size_t i = 0; i < columns_.size(); ++i) {
    std::wstring caption = Wide(columns_[i].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = columns_[i].column == TQKColumn::Size ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = ScaledPixels(columns_[i].width);
    column.pszText = &caption[0];
    column.iSubItem = static_cast<int>(i);
    ListView_InsertColumn(list_, static_cast<int>(i), &column);
  }
  SetWindowSubclass(list_, &TQKFileListView::ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SetPropW(list_, kViewProperty, this);
}

void TQKFileListView::Fill(TQKFileList& list,
                           const std::function<bool(const TQKRecordFile&)>& accept) {
  DropSort();
  records_ = &list;
  order_.clear();
  order_.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i)
    if (!accept || accept(list.Items(i))) order_.push_back(i);
  ClearSelection();
  ListView_SetItemCountEx(list_, RowCount(), 0);
  InvalidateRect(list_, nullptr, FALSE);
}

void TQKFileListView::FillSorted(TQKFileList& list, const TQKRecordFilter& filter) {
  if (static_cast<size_t>(list.Count()) < background_sort_rows_ || records_ != &list) {
    Fill(list, [&filter](const TQKRecordFile& record) { return filter.Accepts(record); });
    SortAgain();
    return;
  }
  DropSort();
  ticket_ = background_->sorter.StartFiltered(
      list, filter, PlanSort(list, columns_[sort_column_].column, !sort_descending_),
      PostOrder());
  refill_ = filter;
}

void TQKFileListView::Clear() {
  DropSort();
  order_.clear();
  order_.shrink_to_fit();
  ListView_SetItemCountEx(list_, 0, 0);
  records_ = nullptr;
}

TQKRecordFile& TQKFileListView::Record(int row) { return records_->Items(order_[row]); }

const TQKRecordFile& TQKFileListView::Record(int row) const {
  return records_->Items(order_[row]);
}

void TQKFileListView::SortByColumn(int column) {
  sort_column_ = column;
  SortAgainIn(sort_descending_);
  sort_descending_ = !sort_descending_;
}

void TQKFileListView::SortAgain() { SortAgainIn(!sort_descending_); }

// Small lists are sorted at once; a sort on the worker thread leaves the rows as they are
// until its order comes (TakeOrder).
void TQKFileListView::SortAgainIn(bool descending) {
  if (records_ == nullptr) return;
  ShowSortMark(descending);
  std::optional<TQKRecordFilter> refill = std::move(refill_);
  DropSort();
  const TQKColumn column = columns_[sort_column_].column;
  if (refill) {  // the rows of a filter are still to come: they come sorted this way
    ticket_ = background_->sorter.StartFiltered(*records_, *refill,
                                                PlanSort(*records_, column, descending), PostOrder());
    refill_ = std::move(refill);
  } else if (order_.size() >= background_sort_rows_) {
    ticket_ = background_->sorter.Start(*records_, order_, PlanSort(*records_, column, descending),
                                        PostOrder());
  } else {
    std::vector<int> order = order_;
    SortRecords(order, *records_, column, descending);
    Reorder(std::move(order));
    if (onSorted) onSorted();
  }
}

TQKSortWorker::Done TQKFileListView::PostOrder() {
  return [background = background_.get(), list = list_](uint64_t ticket, std::vector<int> order) {
    {
      std::lock_guard<std::mutex> lock(background->mutex);
      background->ticket = ticket;
      background->order = std::move(order);
    }
    PostMessageW(list, SortedMessage(), static_cast<WPARAM>(ticket), 0);
  };
}

void TQKFileListView::TakeOrder(uint64_t ticket) {
  if (ticket == 0 || ticket != ticket_) return;  // dropped, or replaced by a newer sort
  std::vector<int> order;
  {
    std::lock_guard<std::mutex> lock(background_->mutex);
    if (background_->ticket != ticket) return;
    order.swap(background_->order);
  }
  ticket_ = 0;
  if (refill_) {
    refill_.reset();
    order_.swap(order);
    ClearSelection();
    ListView_SetItemCountEx(list_, RowCount(), 0);
    InvalidateRect(list_, nullptr, FALSE);
  } else {
    Reorder(std::move(order));
  }
  if (onSorted) onSorted();
}

// The current row keeps its record: it is found again in the new order and made the only
// selected row.
void TQKFileListView::Reorder(std::vector<int> order) {
  const int current = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
  const int record = current >= 0 && current < RowCount() ? order_[current] : -1;
  order_.swap(order);
  if (record >= 0) {
    SelectOnly(static_cast<int>(std::find(order_.begin(), order_.end(), record) - order_.begin()));
  }
  InvalidateRect(list_, nullptr, FALSE);
}

void TQKFileListView::DropSort() {
  background_->sorter.Stop();
  ticket_ = 0;
  refill_.reset();
  background_->order = std::vector<int>();  // the worker has ended: nobody else holds it
}

void TQKFileListView::ShowSortMark(bool descending) const {
  HWND header = ListView_GetHeader(list_);
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, i, &item);
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == sort_column_) item.fmt |= descending ? HDF_SORTDOWN : HDF_SORTUP;
    Header_SetItem(header, i, &item);
  }
}

std::vector<int> TQKFileListView::SetTicks(const std::vector<int>& rows,
                                           const std::function<bool(bool)>& tick,
                                           int64_t& delta) {
  delta = 0;
  if (records_ == nullptr) return {};
  std::vector<int> changed = TickRecords(*records_, order_, rows, tick, delta);
  RefreshTicks();
  if (!changed.empty() && onTicks) onTicks(changed, delta);
  return changed;
}

void TQKFileListView::RefreshTicks() const { InvalidateRect(list_, nullptr, FALSE); }

// The kind and the group texts of the rows shown, in the current language, found in one pass
// over the rows (a large list's fitting reads every row once).
TQKFileListView::TKeyTexts TQKFileListView::KeyTexts() const {
  TKeyTexts texts;
  if (records_ == nullptr) return texts;
  std::vector<bool> kindShown(3, false), groupShown(kGroupCount, false);
  TQKRecordFile kind;
  for (int index : order_) {
    const TQKRecordFile& record = records_->Items(index);
    const size_t kindKey = record.Action == acCleanInPlace ? 2 : record.Kind & 1;
    if (!kindShown[kindKey]) {
      kindShown[kindKey] = true;
      kind.Kind = record.Kind;
      kind.Action = record.Action;
      texts.kinds.push_back(Helper->RecordKindText(kind));
    }
    const size_t groupKey = record.Group % kGroupCount;
    if (!groupShown[groupKey]) {
      groupShown[groupKey] = true;
      texts.groups.push_back(Helper->GroupText(record.Group));
    }
  }
  return texts;
}

// Wine's list view looks for the selected rows one row after the other: the search ends with
// the last of them (their count is kept), not at the end of ten million rows.
std::vector<int> TQKFileListView::SelectedRows() const {
  const size_t count = static_cast<size_t>(ListView_GetSelectedCount(list_));
  std::vector<int> rows;
  for (int row = -1; rows.size() < count;) {
    row = ListView_GetNextItem(list_, row, LVNI_SELECTED);
    if (row < 0) break;
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> TQKFileListView::AllRows() const {
  std::vector<int> rows(order_.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  return rows;
}

// Row by row: wine's list view answers a change of all rows at once (-1) with a notification
// per row, a million of them for a large run. The usual selection, the current row alone,
// needs no search for the selected rows.
void TQKFileListView::ClearSelection() const {
  const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
  const bool focusedAlone = focused >= 0 && ListView_GetSelectedCount(list_) == 1 &&
                            ListView_GetItemState(list_, focused, LVIS_SELECTED) != 0;
  for (int row : focusedAlone ? std::vector<int>{focused} : SelectedRows())
    ListView_SetItemState(list_, row, 0, LVIS_SELECTED);
  if (focused >= 0) ListView_SetItemState(list_, focused, 0, LVIS_FOCUSED);
}

void TQKFileListView::SelectOnly(int row) const {
  ClearSelection();
  if (row < 0 || row >= RowCount()) return;
  ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, row, FALSE);
}

// A column is at least as wide as its design width and its caption with room for the sort
// mark, a kind or group column as its widest text; the path column takes what is left of the
// list's width.
void TQKFileListView::FitColumns() const {
  RECT client{};
  GetClientRect(list_, &client);
  const TKeyTexts shown = KeyTexts();
  int others = 0, path = -1;
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    if (columns_[i].column == TQKColumn::Path) {
      path = i;
      continue;
    }
    wchar_t caption[256] = L"";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = caption;
    column.cchTextMax = 256;
    ListView_GetColumn(list_, i, &column);
    int width = std::max(ScaledPixels(columns_[i].width),
                         ListView_GetStringWidth(list_, caption) + ScaledPixels(28));
    const TQKColumn kind = columns_[i].column;
    const std::vector<std::string> none;
    for (const std::string& text : kind == TQKColumn::Kind    ? shown.kinds
                                   : kind == TQKColumn::Group ? shown.groups
                                                              : none)
      width = std::max(width, ListView_GetStringWidth(list_, Wide(text).c_str()) + ScaledPixels(16));
    ListView_SetColumnWidth(list_, i, width);
    others += ListView_GetColumnWidth(list_, i);
  }
  if (path >= 0) {
    const int rest = client.right - others - GetSystemMetrics(SM_CXVSCROLL);
    ListView_SetColumnWidth(list_, path, std::max(ScaledPixels(120), rest));
  }
}

int TQKFileListView::TickColumn() const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].column == TQKColumn::Tick) return static_cast<int>(i);
  return -1;
}

bool TQKFileListView::Notify(const NMHDR* header, LRESULT& result) {
  if (header->hwndFrom != list_) return false;
  result = 0;
  switch (header->code) {
    case LVN_GETDISPINFOW:
      GetDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header))->item);
      return true;
    case LVN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(header));
      if (tip->iItem >= 0 && tip->iItem < RowCount() && tip->cchTextMax > 0)
        lstrcpynW(tip->pszText, Wide(Record(tip->iItem).Path()).c_str(), tip->cchTextMax);
      return true;
    }
    case LVN_COLUMNCLICK:
      SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
      return true;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
      if (selected && change->iItem >= 0 && change->iItem < RowCount() && onRowChange)
        onRowChange(change->iItem);
      return true;
    }
    case LVN_ODSTATECHANGED: {
      const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
      const int current = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
      if ((change->uNewState & LVIS_SELECTED) && current >= 0 && current < RowCount() &&
          onRowChange)
        onRowChange(current);
      return true;
    }
    case NM_CUSTOMDRAW:
      return DrawPathCell(reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header)), result);
    default:
      return false;
  }
}

void TQKFileListView::GetDisplayInfo(LVITEMW& item) {
  if (item.iItem < 0 || item.iItem >= RowCount()) return;
  const TQKRecordFile& record = Record(item.iItem);
  if ((item.mask & LVIF_TEXT) && item.cchTextMax > 0 && item.iSubItem >= 0 &&
      item.iSubItem < static_cast<int>(columns_.size())) {
    cell_ = Wide(CellText(record, columns_[static_cast<size_t>(item.iSubItem)].column));
    lstrcpynW(item.pszText, cell_.c_str(), item.cchTextMax);
  }
  if ((item.mask & LVIF_STATE) && TickColumn() >= 0) {
    item.state = (item.state & ~LVIS_STATEIMAGEMASK) |
                 INDEXTOSTATEIMAGEMASK(record.Ticked ? kTicked : kUnticked);
    item.stateMask |= LVIS_STATEIMAGEMASK;
  }
}

// The path cell is drawn here, shortened in its middle; every other cell as the list view
// draws it.
bool TQKFileListView::DrawPathCell(NMLVCUSTOMDRAW* draw, LRESULT& result) const {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: result = CDRF_NOTIFYITEMDRAW; return true;
    case CDDS_ITEMPREPAINT: result = CDRF_NOTIFYSUBITEMDRAW; return true;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
    default: result = CDRF_DODEFAULT; return true;
  }
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  const int column = draw->iSubItem;
  if (column < 0 || column >= static_cast<int>(columns_.size()) ||
      columns_[static_cast<size_t>(column)].column != TQKColumn::Path || row >= RowCount()) {
    result = CDRF_DODEFAULT;
    return true;
  }
  RECT cell{};
  ListView_GetSubItemRect(list_, row, column, LVIR_BOUNDS, &cell);
  const bool selected = ListView_GetItemState(list_, row, LVIS_SELECTED) != 0;
  const bool focused = GetFocus() == list_;
  const int background = !selected ? COLOR_WINDOW : focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
  const int text = !selected ? COLOR_WINDOWTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
  FillRect(draw->nmcd.hdc, &cell, GetSysColorBrush(background));
  SetTextColor(draw->nmcd.hdc, GetSysColor(text));
  SetBkMode(draw->nmcd.hdc, TRANSPARENT);
  cell.left += ScaledPixels(6);
  cell.right -= ScaledPixels(6);
  std::wstring path = Wide(Record(row).Path());
  DrawTextW(draw->nmcd.hdc, &path[0], static_cast<int>(path.size()), &cell,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  result = CDRF_SKIPDEFAULT;
  return true;
}

// The check boxes are the records' ticks: a click on one, Space on the selected rows and
// LVM_SETITEMSTATE with a state image tick the records here, and the list view itself never
// changes them. Space inverts every selected row on its own.
LRESULT CALLBACK TQKFileListView::ListProc(HWND list, UINT message, WPARAM wParam,
                                           LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TQKFileListView*>(data);
  if (message == SortedMessage()) {
    self->TakeOrder(static_cast<uint64_t>(wParam));
    return 0;
  }
  if (self->TickColumn() >= 0 && self->records_ != nullptr) {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int row = ListView_HitTest(list, &hit);
        if (row < 0 || !(hit.flags & LVHT_ONITEMSTATEICON)) break;
        int64_t delta = 0;
        self->SetTicks({row}, [](bool ticked) { return !ticked; }, delta);
        SetFocus(list);
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam != VK_SPACE) break;
        if (!self->SelectedRows().empty()) {
          int64_t delta = 0;
          self->SetTicks(self->SelectedRows(), [](bool ticked) { return !ticked; }, delta);
        }
        return 0;
      case WM_CHAR:
        if (wParam == L' ') return 0;
        break;
      case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr || !(item->stateMask & LVIS_STATEIMAGEMASK)) break;
        const int image = StateImageOf(item->state);
        const int row = static_cast<int>(wParam);
        if (image == kTicked || image == kUnticked) {
          int64_t delta = 0;
          const std::vector<int> rows =
              row == -1 ? self->AllRows() : std::vector<int>{row};
          if (row >= -1 && row < self->RowCount())
            self->SetTicks(rows, [image](bool) { return image == kTicked; }, delta);
        }
        if ((item->stateMask & ~LVIS_STATEIMAGEMASK) == 0) return TRUE;
        LVITEMW rest = *item;
        rest.stateMask &= ~LVIS_STATEIMAGEMASK;
        return DefSubclassProc(list, message, wParam, reinterpret_cast<LPARAM>(&rest));
      }
      default:
        break;
    }
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(list, kViewProperty);
    RemoveWindowSubclass(list, &TQKFileListView::ListProc, 0);
  }
  return DefSubclassProc(list, message, wParam, lParam);
}
