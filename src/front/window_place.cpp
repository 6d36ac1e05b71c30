#include "front/window_place.h"

#include <algorithm>

namespace {

// The start of a stretch of `length` centred on [from, to), moved into [low, high) as far as
// it fits.
int CentreInside(int from, int to, int length, int low, int high) {
  const int centred = from + (to - from - length) / 2;
  return std::max(low, std::min(centred, high - length));
}

}  // namespace

TQKRect PlaceCentred(const TQKRect& owner, TQKSize wanted, TQKSize least, const TQKRect& work) {
  const int width = std::min(std::max(wanted.width, least.width), work.right - work.left);
  const int height = std::min(std::max(wanted.height, least.height), work.bottom - work.top);
  const int left = CentreInside(owner.left, owner.right, width, work.left, work.right);
  const int top = CentreInside(owner.top, owner.bottom, height, work.top, work.bottom);
  return TQKRect{left, top, left + width, top + height};
}
