// Where a window's frame starts on the screen's available area.
#include "widgets/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace {

// The area is 1093 by 590 at (0, 24). A 465 by 380 frame at (900, 500) would reach x 1365 and y
// 880, past the right edge 1093 and bottom 614. It moves to (628, 234), where its far edges meet
// the area's. Oversized frames keep their size and take the area's top or left edge.
TEST(FrameOnScreen, MovesTheLeastWayOntoTheAreaAndPutsTheTitleBarOfAnOversizedFrameAtTheTop) {
  const QRect area(0, 24, 1093, 590);  // 1366 x 768 at 125 %, below a 24-pixel panel
  const struct {
    const char* name;
    QRect frame;
    QPoint expected;
  } cases[] = {
      {"already on it", {100, 100, 465, 380}, {100, 100}},
      {"title bar above the area", {100, -40, 465, 380}, {100, 24}},
      {"beyond the right and lower edges", {900, 500, 465, 380}, {628, 234}},
      {"left of the area", {-300, 100, 465, 380}, {0, 100}},
      {"taller than the area: top edge", {100, -100, 846, 706}, {100, 24}},
      {"taller and low: top edge all the same", {100, 300, 846, 706}, {100, 24}},
      {"wider than the area: left edge", {-50, 50, 1400, 300}, {0, 50}},
      {"exactly the area", {0, 24, 1093, 590}, {0, 24}},
  };
  for (const auto& c : cases) {
    const QRect placed = widgets::FrameOnScreen(c.frame, area);
    EXPECT_EQ(placed.topLeft(), c.expected) << c.name;
    EXPECT_EQ(placed.size(), c.frame.size()) << c.name;
  }
}

}  // namespace
