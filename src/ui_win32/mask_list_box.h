// A list box of wildcard masks, as the options dialog shows them: several entries can be
// selected, the entries stay sorted without regard to case, the horizontal scroll extent is
// kept by hand (it never shrinks on its own), and an entry that is not a valid mask is drawn
// in red, with the mask error as its hint. Each entry keeps the mask's bytes as they were
// given. The list box is owner-drawn (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS); its dialog passes
// WM_DRAWITEM on. Window thread only.
#pragma once

#include "platform/windows/win_api.h"

#include <string>
#include <vector>

class TQKMaskListBox {
 public:
  void Attach(HWND box) { box_ = box; }
  HWND Handle() const { return box_; }

  void Clear();
  // Adds `mask` at its sorted place (after the entries it equals) and returns its row.
  int InsertSorted(const std::string& mask);
  // The row of the first entry equal to `text` without regard to case, or -1.
  int IndexOfMask(const std::string& text) const;
  // The masks, top to bottom, as they were given.
  const std::vector<std::string>& Masks() const { return masks_; }
  void Remove(int row);
  int Count() const { return static_cast<int>(masks_.size()); }

  // Selects only `row` and makes it the current entry; -1 selects nothing.
  void SelectOnly(int row) const;
  // The selected rows in ascending order.
  std::vector<int> SelectedRows() const;

  int ScrollWidth() const { return scroll_width_; }
  // Widens the extent so that `text` can be scrolled into view (FitScrollWidth).
  void WidenFor(const std::string& text);

  // The mask error of the entry at `point` (client coordinates), or "" for a valid mask or
  // no entry.
  std::string ErrorAt(POINT point) const;
  // Draws one entry (WM_DRAWITEM of the list box).
  void Draw(const DRAWITEMSTRUCT& item) const;

 private:
  HWND box_ = nullptr;
  std::vector<std::string> masks_;
  int scroll_width_ = 0;
};

// Orders two masks for the list boxes: without regard to case, then by their exact text.
bool MaskLess(const std::string& a, const std::string& b);
