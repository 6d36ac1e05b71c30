/*
 * Keeps each control at a fixed distance from the dialog sides it is anchored to. Add records the
 * control's rectangle and the client size at that moment, and Arrange shifts or stretches that
 * recorded rectangle by the change in client size. Add must therefore run before the first resize.
 */
#include "ui_win32/anchors.h"

void TQKAnchors::Add(HWND dialog, int id, unsigned anchors) {
  HWND control = GetDlgItem(dialog, id);
  RECT design{}, client{};
  GetWindowRect(control, &design);
  // The window rectangle is in screen coordinates; mapping its two corners into the dialog gives
  // client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&design), 2);
  GetClientRect(dialog, &client);
  controls_.push_back({id, anchors, design, {client.right, client.bottom}});
}

void TQKAnchors::Arrange(HWND dialog) const {
  RECT client{};
  GetClientRect(dialog, &client);
  HDWP moves = BeginDeferWindowPos(static_cast<int>(controls_.size()));
  for (const TAnchored& control : controls_) {
    // For example, a control at left 10, right 110 in a 300-wide client moves to 60..160 when the
    // client grows to 350 if anchored right only, and stretches to 10..160 if anchored left and
    // right.
    const int dx = client.right - control.client.cx, dy = client.bottom - control.client.cy;
    RECT place = control.design;
    // Anchored right: the right side follows; anchored right only: the whole control does.
    if (control.anchors & akRight) {
      place.right += dx;
      if (!(control.anchors & akLeft)) place.left += dx;
    }
    if (control.anchors & akBottom) {
      place.bottom += dy;
      if (!(control.anchors & akTop)) place.top += dy;
    }
    if (moves != nullptr)
      moves = DeferWindowPos(moves, GetDlgItem(dialog, control.id), nullptr, place.left,
                             place.top, place.right - place.left, place.bottom - place.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
}
