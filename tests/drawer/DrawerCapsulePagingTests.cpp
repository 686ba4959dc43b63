#include "drawer/DrawerCapsulePager.h"
#include "drawer/DrawerCapsulePaging.h"
#include "drawer/DrawerCapsuleScrollInput.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wrenfold {
namespace {

double smooth(double d) {
    return d * d * (3 - 2 * d);
}

TEST(DrawerCapsulePaging, PagesRoundClampAndSettleByAtMostOne) {
    struct Case {
        int current;
        int pageCount;
        double delta;
        int page;
    };
    for (const Case& c : {Case{5, 2, 0, 1}, Case{5, 0, 0, 0}, Case{0, 3, 0.5, 1}, Case{0, 3, 0.49, 0},
                          Case{2, 3, -0.5, 1}, Case{-4, 3, 0, 0}}) {
        EXPECT_EQ(drawerCapsulePage(c.current, c.pageCount, c.delta), c.page) << c.current << " " << c.delta;
    }
    EXPECT_EQ(drawerCapsuleSettledPage(1, 3, 0.15), 1);
    EXPECT_EQ(drawerCapsuleSettledPage(1, 3, 0.16), 2);
    EXPECT_EQ(drawerCapsuleSettledPage(1, 3, -0.16), 0);
    EXPECT_EQ(drawerCapsuleSettledPage(2, 3, 0.9), 2); // the last page keeps a forward swipe
    EXPECT_EQ(drawerCapsulePageCount(0), 1);
    EXPECT_EQ(drawerCapsulePageCount(7), 3);

    const std::vector<std::string> seven{"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(drawerCapsulePageItems(seven, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(drawerCapsulePageItems(seven, 2), (std::vector<std::string>{"g"}));
    EXPECT_TRUE(drawerCapsulePageItems(seven, 3).empty());
    EXPECT_TRUE(drawerCapsulePageItems(seven, -1).empty());
}

TEST(DrawerCapsulePaging, SlotsFollowThePagePositionAlongTheirCurves) {
    // The resting table, and items of earlier pages waiting invisibly on the big cell they left.
    EXPECT_EQ(drawerCapsuleSlot(1), (DrawerCapsuleSlot{10.5, -10.5, 21}));
    EXPECT_EQ(drawerCapsuleSlot(6), (DrawerCapsuleSlot{14.75, 14.75, 8.5}));
    EXPECT_EQ(drawerCapsuleSlot(9), (DrawerCapsuleSlot{14.75, 14.75, 0}));
    EXPECT_EQ(drawerCapsuleSlot(-2), (DrawerCapsuleSlot{10.5, -10.5, 0}));
    EXPECT_EQ(drawerCapsuleSlot(10), (DrawerCapsuleSlot{10.5, -10.5, 0}));

    // Item 4 rests in big cell 1 one page later; at mid-turn it is halfway, eased in size, on the full arc.
    EXPECT_EQ(drawerCapsuleSlotPosition(4, 1.0), (DrawerCapsuleSlot{10.5, -10.5, 21}));
    const auto half = drawerCapsuleSlotPosition(4, 0.5);
    EXPECT_DOUBLE_EQ(half.size, 8.5 + smooth(0.5) * 12.5);
    EXPECT_DOUBLE_EQ(half.x, (14.75 + 10.5) / 2 - 1.5);
    EXPECT_DOUBLE_EQ(half.y, (6.25 - 10.5) / 2);

    // Big icons keep their size for the first fifth; item 9 stays hidden until 45 %.
    EXPECT_DOUBLE_EQ(drawerCapsuleSlotPosition(0, 0.1).size, 21);
    EXPECT_DOUBLE_EQ(drawerCapsuleSlotPosition(9, 0.44).size, 0);
    EXPECT_GT(drawerCapsuleSlotPosition(9, 0.5).size, 0);

    // With four items, pulling past the last page makes the fourth retreat towards the preview corner.
    EXPECT_EQ(drawerCapsuleFlowSlot(3, 4, 1.0), (DrawerCapsuleSlot{-10.5, -10.5, 21}));
    EXPECT_EQ(drawerCapsuleFlowSlot(0, 4, 1.0).size, 0);
    const auto pulled = drawerCapsuleFlowSlot(3, 4, 1.08);
    EXPECT_NEAR(pulled.size, 20.8, 0.05);
    EXPECT_GT(pulled.x, -10.5);
    EXPECT_GT(pulled.y, -10.5);
}

TEST(DrawerCapsulePaging, HoverHighlightsACellOrTheWholePreview) {
    // Five items on page 0: cell 3 lights the preview (items 3 and 4) together.
    EXPECT_TRUE(drawerCapsuleSlotIsHovered(3, 3, 5, 0));
    EXPECT_TRUE(drawerCapsuleSlotIsHovered(4, 3, 5, 0));
    EXPECT_FALSE(drawerCapsuleSlotIsHovered(2, 3, 5, 0));
    EXPECT_TRUE(drawerCapsuleSlotIsHovered(2, 2, 5, 0));
    EXPECT_FALSE(drawerCapsuleSlotIsHovered(1, 2, 5, 0));
    EXPECT_FALSE(drawerCapsuleSlotIsHovered(0, std::nullopt, 5, 0));
    // On a last page of one application, cell 1 holds nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(drawerCapsuleSlotIsHovered(i, 1, 4, 1)) << i;

    EXPECT_DOUBLE_EQ(drawerCapsuleHoverScale(true, 1.0), 1.1);
    EXPECT_DOUBLE_EQ(drawerCapsuleHoverScale(true, 1.5), 1.0);
    EXPECT_DOUBLE_EQ(drawerCapsuleHoverScale(true, 1.04), 1 + 0.1 * (1 - smooth(0.5)));
    EXPECT_DOUBLE_EQ(drawerCapsuleHoverScale(false, 1.0), 1.0);

    // Pulls beyond either end are damped to 15 %.
    EXPECT_DOUBLE_EQ(drawerCapsuleDisplayPosition(0, -0.4, 3), -0.06);
    EXPECT_DOUBLE_EQ(drawerCapsuleDisplayPosition(2, 0.4, 3), 2.06);
    EXPECT_DOUBLE_EQ(drawerCapsuleDisplayPosition(1, 0.4, 3), 1.4);
}

struct DrawerCapsulePagerTest : ::testing::Test {
    testing::TestPlatform platform;
    DrawerCapsulePager pager{platform.scheduler};

    void run(double seconds) { platform.scheduler.advance(seconds); }
};

TEST_F(DrawerCapsulePagerTest, AStepWhileThePointerIsAwayReturnsToTheFirstPageAfterThreeSeconds) {
    pager.step(1, 3);
    EXPECT_EQ(pager.page(), 1);
    EXPECT_TRUE(pager.isTurning());
    run(2.9);
    EXPECT_EQ(pager.page(), 1);
    EXPECT_FALSE(pager.isTurning());
    run(0.2);
    EXPECT_EQ(pager.page(), 0);

    // The pointer coming back within the three seconds keeps the page.
    pager.step(1, 3);
    run(1.0);
    pager.setPointerAway(false);
    run(5.0);
    EXPECT_EQ(pager.page(), 1);
    // Nothing to return from on the first page.
    pager.returnToFirstPage(3);
    pager.setPointerAway(true);
    EXPECT_FALSE(pager.isReturnPending());
}

TEST_F(DrawerCapsulePagerTest, ASecondTurnRestartsTheTurningWindow) {
    pager.setPointerAway(false);
    pager.step(1, 3);
    run(0.2);
    pager.step(1, 3);
    run(0.2);
    EXPECT_TRUE(pager.isTurning());
    run(0.11);
    EXPECT_FALSE(pager.isTurning());
    EXPECT_EQ(pager.page(), 2);
}

TEST_F(DrawerCapsulePagerTest, SwipesMoveTheDragAndSettleOnePageAtMost) {
    pager.setPointerAway(false);
    // A negative delta pulls towards the next page; the drag stays within one page.
    pager.drag(-27, 54);
    EXPECT_DOUBLE_EQ(pager.drag(), 0.5);
    pager.drag(-200, 54);
    EXPECT_DOUBLE_EQ(pager.drag(), 1.0);
    pager.drag(std::nan(""), 54);
    pager.drag(5, 0);
    EXPECT_DOUBLE_EQ(pager.drag(), 1.0);
    pager.endDrag(3);
    EXPECT_EQ(pager.page(), 1);
    EXPECT_DOUBLE_EQ(pager.drag(), 0);
    // The drag already rounded to page 1, so settling there is no turn.
    EXPECT_FALSE(pager.isTurning());

    pager.drag(-8.6, 54); // 0.159 of a page: enough to move on
    pager.endDrag(3);
    EXPECT_EQ(pager.page(), 2);
    EXPECT_TRUE(pager.isTurning());
}

struct DrawerCapsuleScrollInputTest : ::testing::Test {
    using Phase = DrawerCapsuleScrollSample::Phase;
    using Kind = DrawerCapsuleScrollEvent::Kind;
    testing::TestPlatform platform;
    bool pointerInside = true;
    std::vector<DrawerCapsuleScrollEvent> events;
    DrawerCapsuleScrollInput input{
        platform.scheduler, [this] { return pointerInside; },
        [this](const DrawerCapsuleScrollEvent& event) { events.push_back(event); }};

    void swipe(Phase phase, double deltaY = 0, bool momentum = false) {
        input.handle({.phase = phase, .momentum = momentum, .deltaY = deltaY});
    }
};

TEST_F(DrawerCapsuleScrollInputTest, OnlyMostlyVerticalScrollsAreClaimed) {
    EXPECT_FALSE(input.claims(5, 3));
    EXPECT_TRUE(input.claims(5, 5));
    input.setEnabled(false);
    EXPECT_FALSE(input.claims(0, 5));
}

TEST_F(DrawerCapsuleScrollInputTest, WheelNotchesStepAtMostOncePerInterval) {
    for (const double t : {10.0, 10.05, 10.10, 10.13})
        input.handle({.deltaY = -1, .timestamp = t});
    input.handle({.deltaY = 2, .timestamp = 10.3});
    input.handle({.deltaY = 0, .timestamp = 11});
    EXPECT_EQ(events,
              (std::vector<DrawerCapsuleScrollEvent>{{Kind::step, 1}, {Kind::step, 1}, {Kind::step, -1}}));
}

TEST_F(DrawerCapsuleScrollInputTest, ASwipeSendsItsDeltasAndEndsExactlyOnce) {
    swipe(Phase::changed, -3); // no Began: ignored
    swipe(Phase::began);
    swipe(Phase::changed, 0);
    swipe(Phase::changed, -4);
    swipe(Phase::ended);
    swipe(Phase::changed, -9, true); // momentum never pages
    EXPECT_EQ(events, (std::vector<DrawerCapsuleScrollEvent>{{Kind::drag, -4}, {Kind::dragEnded}}));
}

TEST_F(DrawerCapsuleScrollInputTest, TheWatchdogEndsASwipeOnlyOnceThePointerHasLeft) {
    swipe(Phase::began, -2);
    platform.scheduler.advance(1.0);
    EXPECT_TRUE(input.isTracking()); // resting on the capsule keeps it open
    pointerInside = false;
    platform.scheduler.advance(0.31);
    EXPECT_FALSE(input.isTracking());
    EXPECT_EQ(events.back(), (DrawerCapsuleScrollEvent{Kind::dragEnded}));

    // Disabling ends a swipe once; disabling an idle input sends nothing.
    events.clear();
    swipe(Phase::began, -2);
    input.setEnabled(false);
    input.setEnabled(true);
    input.setEnabled(false);
    EXPECT_EQ(events, (std::vector<DrawerCapsuleScrollEvent>{{Kind::drag, -2}, {Kind::dragEnded}}));
}

} // namespace
} // namespace wrenfold
