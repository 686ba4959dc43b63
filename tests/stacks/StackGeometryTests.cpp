#include "stacks/StackFanLayout.h"
#include "stacks/StackGridLayout.h"
#include "stacks/StackReopenCooldown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace wrenfold {
namespace {

using Limits = StackGridLayout::Limits;
using Result = StackGridLayout::Result;
using platform::Point;
using platform::Size;

TEST(StackGridLimits, StackLimitsFollowTheDisplay) {
    EXPECT_EQ(Limits::stack(1352, 878, 768), (Limits{7, 4, 5, 5}));
    EXPECT_EQ(Limits::stack(800, 600, 500), (Limits{4, 2, 3, 3}));
    // 70% of these widths holds fewer than three columns, the whole width three and two.
    EXPECT_EQ(Limits::stack(500, 600, 500).maxColumns, 3);
    EXPECT_EQ(Limits::stack(420, 600, 500).maxColumns, 2);
    // Nothing fits: still one column, two nominal rows and one row.
    EXPECT_EQ(Limits::stack(50, 50, 10), (Limits{1, 2, 1, 1}));
}

TEST(StackGridLimits, DrawerLimitsStayWithinOneAndTheirCaps) {
    EXPECT_EQ(Limits::drawer(1440, 700), (Limits{7, 5, 5, 5}));
    EXPECT_EQ(Limits::drawer(100, 80), (Limits{1, 5, 1, 1}));
}

TEST(StackGridLayoutShapes, ChoosesTheLeastWastefulFlattestShape) {
    const Limits limits{7, 4, 5, 5};
    const struct {
        int count;
        Result expected;
    } cases[] = {
        {0, {1, 1, false}}, {1, {1, 1, false}},  {4, {4, 1, false}},  {5, {3, 2, false}},  {7, {4, 2, false}},
        {9, {3, 3, false}}, {12, {4, 3, false}}, {20, {5, 4, false}}, {28, {7, 4, false}}, {30, {7, 4, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StackGridLayout::layout(c.count, limits), c.expected) << c.count << " items";
    // No shape within three columns of its height fits a single row: the widest row is taken.
    EXPECT_EQ(StackGridLayout::layout(6, Limits{7, 5, 1, 1}), (Result{7, 1, false}));
}

TEST(StackGridLayoutShapes, NoteWidensNarrowGridsToThreeColumnsWithinTheLimit) {
    const Limits limits{7, 4, 5, 5};
    EXPECT_EQ(StackGridLayout::layoutWithNote(12, limits, false), StackGridLayout::layout(12, limits));
    EXPECT_EQ(StackGridLayout::layoutWithNote(2, limits, true), (Result{3, 1, false}));
    EXPECT_EQ(StackGridLayout::layoutWithNote(1, limits, true), (Result{3, 1, false}));
    EXPECT_EQ(StackGridLayout::layoutWithNote(1, Limits{2, 4, 5, 5}, true), (Result{2, 1, false}));
    // The note costs rows: 8 items in room for one row with a note scroll.
    EXPECT_EQ(StackGridLayout::layoutWithNote(8, Limits{7, 4, 5, 1}, true), (Result{7, 1, true}));
}

TEST(StackFanLayoutTest, ItemsClimbTheArcAndLeanWithIt) {
    const StackFanLayout fan({{50, 26}, {60, 26}}, {100, 10}, 32.5);
    ASSERT_EQ(fan.items().size(), 2u);
    const double y0 = 7 * 0.867 + 67;
    EXPECT_NEAR(fan.items()[0].center.y, 10 + y0, 1e-9);
    EXPECT_NEAR(fan.items()[0].center.x, 100 + 3000 - std::sqrt(9e6 - y0 * y0), 1e-9);
    EXPECT_NEAR(fan.items()[1].center.y - fan.items()[0].center.y, 64, 1e-9);
    EXPECT_NEAR(fan.items()[1].rotation, -std::asin((y0 + 64) / 3000), 1e-12);
    EXPECT_LT(fan.items()[1].rotation, fan.items()[0].rotation);
    EXPECT_EQ(fan.items()[1].labelSize, (Size{60, 26}));
}

TEST(StackFanLayoutTest, BoundsHoldLabelsHalosAndIcons) {
    EXPECT_FALSE(StackFanLayout({}, {0, 0}, 32.5).bounds());
    const StackFanLayout fan({{100, 30}}, {0, 0}, 32.5);
    const auto bounds = fan.bounds();
    ASSERT_TRUE(bounds);
    const auto& item = fan.items()[0];
    // The label reaches 137 points left of the centre, the halo 63 below and 48 right of it; the slight
    // lean of the item moves the far corners by a point or two.
    EXPECT_NEAR(bounds->minX(), item.center.x - 137, 2);
    EXPECT_NEAR(bounds->minY(), item.center.y - 63, 2);
    EXPECT_NEAR(bounds->maxX(), item.center.x + 48, 2);
    EXPECT_NEAR(bounds->maxY(), item.center.y + 33, 4);
}

TEST(StackFanLayoutTest, RotatedFrameIsTheBoxOfTheTurnedCorners) {
    const auto frame = StackFanLayout::rotatedFrame({-1, -1, 2, 2}, {10, 20}, std::numbers::pi / 4);
    EXPECT_NEAR(frame.origin.x, 10 - std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(frame.origin.y, 20 - std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(frame.size.width, 2 * std::sqrt(2.0), 1e-12);
}

TEST(StackFanLayoutTest, HitTestPicksTheItemDrawnOnTop) {
    const StackFanLayout fan({{10, 26}, {10, 26}, {10, 26}}, {0, 0}, 32.5);
    const auto& items = fan.items();
    // Neighbouring squares, each leaning a little more than the one below, overlap along the top edge of
    // the lower one, which is drawn in front: a point there belongs to the lower (earlier) item, and just
    // above that edge to the upper one.
    const double r0 = items[0].rotation;
    const auto onItem0 = [&](double x, double y) {
        return Point{items[0].center.x + x * std::cos(r0) - y * std::sin(r0),
                     items[0].center.y + x * std::sin(r0) + y * std::cos(r0)};
    };
    const auto inItem1 = [&](Point p) {
        const double r1 = items[1].rotation;
        const double dx = p.x - items[1].center.x;
        const double dy = p.y - items[1].center.y;
        return std::abs(dx * std::cos(r1) + dy * std::sin(r1)) <= 32 &&
               std::abs(-dx * std::sin(r1) + dy * std::cos(r1)) <= 32;
    };
    ASSERT_TRUE(inItem1(onItem0(20, 31.9))); // the two squares overlap there
    EXPECT_EQ(fan.itemIndex(onItem0(20, 31.9)), 0);
    EXPECT_EQ(fan.itemIndex(onItem0(20, 32.5)), 1);
    EXPECT_EQ(fan.itemIndex(items[0].center), 0);
    // 32 points along the item's own x axis still hits; labels and halos never do.
    const double r = items[2].rotation;
    EXPECT_EQ(fan.itemIndex({items[2].center.x + 32 * std::cos(r), items[2].center.y + 32 * std::sin(r)}), 2);
    EXPECT_EQ(fan.itemIndex({items[0].center.x - 40, items[0].center.y}), std::nullopt);
    EXPECT_EQ(fan.itemIndex({items[0].center.x, items[0].center.y - 50}), std::nullopt);
}

TEST(StackFanLayoutTest, PresentationFollowsViewModeAndRoom) {
    const struct {
        FolderViewMode mode;
        int entries;
        int height;
        StackPresentationChoice expected;
    } cases[] = {
        {FolderViewMode::fan, 30, 640, StackFanChoice{9, 21}},
        {FolderViewMode::fan, 10, 640, StackFanChoice{9, 1}},
        {FolderViewMode::fan, 9, 640, StackFanChoice{9, 0}},
        {FolderViewMode::fan, 5, 100, StackFanChoice{0, 5}},
        {FolderViewMode::fan, 0, 10, StackFanChoice{0, 0}},
        {FolderViewMode::automatic, 9, 640, StackFanChoice{9, 0}},
        {FolderViewMode::automatic, 10, 640, StackGridChoice{}},
        {FolderViewMode::automatic, 0, 63, StackGridChoice{}},
        {FolderViewMode::grid, 1, 640, StackGridChoice{}},
        {FolderViewMode::list, 1, 640, StackListChoice{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StackFanLayout::presentation(c.mode, c.entries, c.height), c.expected)
            << rawValue(c.mode) << " " << c.entries << " in " << c.height;
}

TEST(StackFanLayoutTest, OverflowTitleAndLabelBox) {
    EXPECT_EQ(StackFanLayout::moreInFinderTitle(1), "1 More in Files");
    EXPECT_EQ(StackFanLayout::moreInFinderTitle(21), "21 More in Files");
    EXPECT_EQ(StackFanLayout::labelSize({80, 16}), (Size{106, 26}));
    EXPECT_EQ(StackFanLayout::labelSize({501, 30}), (Size{526, 30}));
}

TEST(StackReopenCooldownTest, OnlyTheSameKeyWithinATenthOfASecondIsSuppressed) {
    StackReopenCooldown cooldown;
    EXPECT_FALSE(cooldown.suppresses(StackReopenCooldown::shelfKey, 0));
    cooldown.record(StackReopenCooldown::shelfKey, 0);
    EXPECT_TRUE(cooldown.suppresses(StackReopenCooldown::shelfKey, 0.05));
    EXPECT_FALSE(cooldown.suppresses(StackReopenCooldown::trashKey, 0.05));
    EXPECT_FALSE(cooldown.suppresses("shelf", 0.05));
    EXPECT_FALSE(cooldown.suppresses(StackReopenCooldown::shelfKey, 0.1));
}

} // namespace
} // namespace wrenfold
