// Where a window opens: centred on the window it belongs to, at the size it wants (one the user
// gave it in an earlier run, say), yet never larger than the screen's work area and never
// sticking out of it. Pixels of one screen; no toolkit.
#pragma once

struct TQKSize {
  int width = 0;
  int height = 0;
};

struct TQKRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The place of a window of size `wanted` centred on `owner`: grown to `least` where it is
// smaller, then shrunk to `work` where it is larger (the screen wins), and moved into `work`
// where it would stick out.
TQKRect PlaceCentred(const TQKRect& owner, TQKSize wanted, TQKSize least, const TQKRect& work);
