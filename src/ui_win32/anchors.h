// Controls that keep their distance to chosen sides of their dialog when it is resized: each
// anchored control is measured once against the client area of its dialog as laid out by
// its template, and moved or stretched by the change of the client size afterwards.
#pragma once

#include "platform/windows/win_api.h"

#include <vector>

enum TQKAnchor : unsigned {
  akLeft = 1,
  akTop = 2,
  akRight = 4,
  akBottom = 8,
  akAll = akLeft | akTop | akRight | akBottom,
};

class TQKAnchors {
 public:
  // Measures the control `id` of `dialog` now; `anchors` is a combination of TQKAnchor.
  void Add(HWND dialog, int id, unsigned anchors);

  // Places every measured control for the current client size of `dialog` (its WM_SIZE).
  void Arrange(HWND dialog) const;

 private:
  struct TAnchored {
    int id;
    unsigned anchors;
    RECT design;  // in client coordinates
    SIZE client;  // the client size it was measured in
  };
  std::vector<TAnchored> controls_;
};
