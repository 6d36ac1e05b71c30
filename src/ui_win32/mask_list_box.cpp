/*
 * Keeps a list box and the vector masks_ in step: each insert, removal or clear changes both at
 * the same row, so a list box row number always indexes masks_. Order comes from MaskLess through
 * a binary search, which needs masks_ to stay sorted. Entries are only added through InsertSorted,
 * and Remove and Clear keep the order. Validity is not stored: Draw and ErrorAt compile the mask
 * with TMask each time they need it.
 */
#include "ui_win32/mask_list_box.h"

#include <algorithm>

#include "engine/Masks.h"
#include "front/qk_helper.h"
#include "platform/windows/win_text.h"
#include "ui_win32/text_width.h"

namespace {

// CompareStringOrdinal's answer for `a` against `b`, less CSTR_EQUAL: <0, 0 or >0.
int CompareText(const std::string& a, const std::string& b, bool ignoreCase) {
  // CompareStringOrdinal answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3), so
  // taking CSTR_EQUAL away gives -1, 0 or 1.
  const std::wstring wa = Wide(a), wb = Wide(b);
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), ignoreCase) -
         CSTR_EQUAL;
}

// The mask error of `mask`, or "" when it is a valid mask.
std::string MaskError(const std::string& mask) {
  try {
    TMask compiled(mask);
    return std::string();
  } catch (const EMaskException& error) {
    return error.what();
  }
}

}  // namespace

bool MaskLess(const std::string& a, const std::string& b) {
  const int caseless = CompareText(a, b, true);
  // The exact comparison only breaks ties, so the order is total. For example, "Ab" and "aB" are
  // equal without case, and then 'A' (0x41) sorts before 'a' (0x61), so "Ab" comes first.
  return caseless != 0 ? caseless < 0 : CompareText(a, b, false) < 0;
}

void TQKMaskListBox::Clear() {
  masks_.clear();
  SendMessageW(box_, LB_RESETCONTENT, 0, 0);
}

int TQKMaskListBox::InsertSorted(const std::string& mask) {
  // upper_bound places the new mask after every entry it equals, so adding a duplicate never moves
  // existing rows.
  const auto at = std::upper_bound(masks_.begin(), masks_.end(), mask, MaskLess);
  const int row = static_cast<int>(at - masks_.begin());
  masks_.insert(at, mask);
  // The temporary wide string lives until the end of the full expression, so its pointer stays
  // valid while the list box copies it.
  SendMessageW(box_, LB_INSERTSTRING, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(Wide(mask).c_str()));
  return row;
}

int TQKMaskListBox::IndexOfMask(const std::string& text) const {
  for (int row = 0; row < Count(); ++row)
    if (CompareText(masks_[static_cast<size_t>(row)], text, true) == 0) return row;
  return -1;
}

void TQKMaskListBox::Remove(int row) {
  // `row` must be a valid row; there is no range check here.
  masks_.erase(masks_.begin() + row);
  SendMessageW(box_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void TQKMaskListBox::SelectOnly(int row) const {
  // With wParam FALSE and lParam -1, a multiple-selection list box deselects every entry.
  SendMessageW(box_, LB_SETSEL, FALSE, -1);
  if (row < 0) return;
  SendMessageW(box_, LB_SETSEL, TRUE, row);
  SendMessageW(box_, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
}

std::vector<int> TQKMaskListBox::SelectedRows() const {
  const int count = static_cast<int>(SendMessageW(box_, LB_GETSELCOUNT, 0, 0));
  // LB_GETSELCOUNT gives LB_ERR (-1) for a single-selection box; clamping to 0 yields an empty
  // vector.
  std::vector<int> rows(static_cast<size_t>(std::max(0, count)));
  if (count > 0)
    SendMessageW(box_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(rows.data()));
  // Sorted here so that the ascending order promised to callers holds whatever order the list box
  // reports.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TQKMaskListBox::WidenFor(const std::string& text) {
  const int widened = FitScrollWidth(TextWidth(box_, text), scroll_width_);
  if (widened == scroll_width_) return;
  scroll_width_ = widened;
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(scroll_width_), 0);
}

std::string TQKMaskListBox::ErrorAt(POINT point) const {
  const LRESULT hit = SendMessageW(box_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // The low word is the nearest row; a non-zero high word means the point lies outside the client
  // area.
  const int row = LOWORD(hit);
  if (HIWORD(hit) != 0 || row >= Count()) return std::string();
  return MaskError(masks_[static_cast<size_t>(row)]);
}

void TQKMaskListBox::Draw(const DRAWITEMSTRUCT& item) const {
  // itemID is -1 when an empty list box draws only its focus.
  if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= Count()) return;
  const std::string& mask = masks_[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const bool invalid = !MaskError(mask).empty();
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  // An invalid mask is red even when selected, so the error stays visible on the highlight.
  SetTextColor(item.hDC, invalid ? RGB(255, 0, 0)
                                 : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = item.rcItem;
  text.left += 2;
  std::wstring wide = Wide(mask);
  DrawTextW(item.hDC, &wide[0], static_cast<int>(wide.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}
