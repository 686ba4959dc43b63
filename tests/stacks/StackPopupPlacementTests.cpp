#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupPlacement.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
using platform::Size;

platform::Screen screen(double width, double height, double usableTop) {
    platform::Screen s;
    s.frame = Rect(0, 0, width, height);
    s.visibleFrame = Rect(0, 0, width, usableTop);
    return s;
}

TEST(StackPopupPlacement, GridFramesStandOverTheChipWithinTheScreen) {
    const auto wide = screen(1440, 900, 875);
    const Size size{504, 300};
    struct Case {
        const char* name;
        platform::Screen screen;
        Rect anchor;
        Size size;
        Rect frame;
    };
    const Case cases[] = {
        // Centred on a chip in the middle; the arrow strip's bottom 3 points above the chip's top.
        {"middle", wide, Rect(693, 4, 54, 54), size, Rect(720 - 252, 58 + 3 - 40, 504, 300)},
        // A chip 20 points from the left edge: the plate starts 4 points from the edge.
        {"left edge", wide, Rect(-7, 4, 54, 54), size, Rect(4 - 40, 21, 504, 300)},
        {"right edge", wide, Rect(1440 - 47, 4, 54, 54), size, Rect(1440 - 4 + 40 - 504, 21, 504, 300)},
        // Only 30 points above the chip: the panel keeps 120 points.
        {"no room", screen(1440, 900, 88), Rect(693, 4, 54, 54), size, Rect(468, 21, 504, 120)},
        // Room to spare: a short content keeps its own height.
        {"short", wide, Rect(693, 4, 54, 54), Size{280, 90}, Rect(580, 21, 280, 90)},
        // Narrower than the pop-up and its margins: centred on the screen.
        {"narrow", screen(400, 600, 575), Rect(10, 4, 54, 54), size, Rect(200 - 252, 21, 504, 300)},
    };
    for (const auto& c : cases) {
        const Rect frame = stackplacement::gridFrame(c.screen, c.anchor, c.size);
        EXPECT_EQ(frame, c.frame) << c.name;
    }
}

TEST(StackPopupPlacement, GridLimitsCountTheRoomAboveTheArrow) {
    // 878 points high, 768 available: the stack limits of a roomy screen.
    auto s = screen(1352, 878, 768 + 58 + 3 + 8 + 8);
    const auto limits = stackplacement::gridLimits(s, Rect(600, 4, 54, 54));
    EXPECT_EQ(limits, StackGridLayout::Limits::stack(1352, 878, 768));
}

TEST(StackPopupBackdrop, TheArrowStaysWithinReachOfThePlatesEdges) {
    // The tip stands at `x` when the outline holds that point 7 points below the plate and not its sides.
    const auto tipAt = [](Size plate, double wanted, double x) {
        const QPainterPath path = StackPopupBackdrop::shape(plate, wanted);
        const double y = plate.height + 7;
        return path.contains(QPointF(x, y)) && !path.contains(QPointF(x - 3, y)) &&
               !path.contains(QPointF(x + 3, y));
    };
    EXPECT_TRUE(tipAt({300, 200}, 10, 42));
    EXPECT_TRUE(tipAt({300, 200}, 290, 258));
    EXPECT_TRUE(tipAt({300, 200}, 120, 120));
    EXPECT_TRUE(tipAt({80, 60}, 5, 40));
    // It reaches into the 8-point strip under the plate and no further.
    const double depth = StackPopupBackdrop::shape({300, 200}, 150).boundingRect().bottom() - 200;
    EXPECT_GT(depth, 7.5);
    EXPECT_LE(depth, StackPopupBackdrop::kArrowStrip + 0.5);
    // Corners: 26 points, or half the smaller side of a small plate.
    EXPECT_EQ(StackPopupBackdrop::shape({400, 300}, 200).boundingRect().top(), 0);
    EXPECT_TRUE(StackPopupBackdrop::shape({40, 30}, 20).contains(QPointF(20, 15)));
    EXPECT_FALSE(StackPopupBackdrop::shape({400, 300}, 200).contains(QPointF(2, 2)));
    EXPECT_EQ(StackPopupBackdrop::panelSize({400, 300}), (Size{480, 388}));
}

} // namespace
} // namespace wrenfold
