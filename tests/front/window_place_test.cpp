// A window placed centred on its owner, with the size it wants brought onto the screen.
#include <gtest/gtest.h>

#include "front/window_place.h"

namespace {

struct PlaceCase {
  const char* what;
  TQKRect owner;
  TQKSize wanted;
  TQKRect expected;
};

}  // namespace

// Found by argument lookup from the assertions, so beside the type in the global namespace.
static bool operator==(const TQKRect& a, const TQKRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const TQKRect& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

TEST(WindowPlaceTest, CentresOnTheOwnerWithinTheWorkArea) {
  // A 1920 × 1040 work area below a 40-pixel bar at the top; the window needs 600 × 300.
  const TQKRect work{0, 40, 1920, 1080};
  const TQKSize least{600, 300};
  const PlaceCase cases[] = {
      {"fits: centred on the owner", {100, 100, 1100, 900}, {800, 600}, {200, 200, 1000, 800}},
      {"smaller than it needs: grown", {100, 100, 1100, 900}, {200, 100}, {300, 350, 900, 650}},
      {"larger than the screen: the screen's size", {0, 40, 1920, 1080}, {5000, 4000},
       {0, 40, 1920, 1080}},
      {"owner near the right edge: moved left", {1700, 500, 1900, 700}, {800, 600},
       {1120, 300, 1920, 900}},
      {"owner above the work area: moved down", {100, 0, 1100, 60}, {800, 600},
       {200, 40, 1000, 640}},
      {"owner on another monitor to the left: moved in", {-1500, 100, -500, 900}, {800, 600},
       {0, 200, 800, 800}},
      {"owner far below: moved up", {100, 3000, 1100, 3800}, {800, 600},
       {200, 480, 1000, 1080}},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(PlaceCentred(c.owner, c.wanted, least, work), c.expected) << c.what;
}

// A screen smaller than what the window needs: the screen wins, the window stays on it.
TEST(WindowPlaceTest, ScreenSmallerThanTheLeastSizeWins) {
  const TQKRect work{0, 0, 500, 250};
  EXPECT_EQ(PlaceCentred({0, 0, 500, 250}, {800, 600}, {600, 300}, work),
            (TQKRect{0, 0, 500, 250}));
}
