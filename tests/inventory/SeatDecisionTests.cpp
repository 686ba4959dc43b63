#include "inventory/FrameKey.h"
#include "inventory/PhantomSeatDecision.h"
#include "inventory/TabFoldDecision.h"
#include "inventory/TabMergeDecision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using platform::Rect;

TEST(FrameKeyTest, RoundsStoredValuesHalfAwayFromZero) {
    EXPECT_EQ(frameKey(42, Rect(10.5, -0.5, 800.49, 600.5)), "42|11:-1:800:601");
    EXPECT_EQ(frameKey(7, Rect(-2.5, 2.5, -30, 0)), "7|-3:3:-30:0");
    EXPECT_EQ(frameKey(7, std::nullopt), std::nullopt);
    EXPECT_EQ(frameKey(7, Rect(std::nan(""), 0, 1, 1)), std::nullopt);
    EXPECT_EQ(frameKey(7, Rect(0, 0, 1e19, 1)), std::nullopt);
    EXPECT_EQ(frameKey(7, Rect(0, 0, std::numeric_limits<double>::infinity(), 1)), std::nullopt);
}

TEST(PhantomSeatDecisionTest, ReleasesOnlyWhenNoReasonHolds) {
    using R = PhantomSeatDecision::HoldReason;
    struct Case {
        bool everSeenVisible, cgListed, hasEligible;
        long long siblings;
        double absentFor;
        std::set<R> reasons;
    };
    const std::vector<Case> cases{
        {false, true, true, 1, 10.0, {}},
        {false, true, true, 1, 9.999, {R::absenceGraceNotElapsed}},
        {true, true, true, 3, 60, {R::everSeenVisible}},
        {true,
         false,
         false,
         0,
         0,
         {R::everSeenVisible, R::absenceGraceNotElapsed, R::cgMissing, R::noEligibleWindows,
          R::noAXPresentSibling}},
        {false, true, true, -1, 10.0, {R::noAXPresentSibling}},
        {false, true, true, 1, std::nan(""), {}},
    };
    for (const auto& c : cases) {
        const auto result = PhantomSeatDecision::evaluate({.everSeenVisible = c.everSeenVisible,
                                                           .cgListed = c.cgListed,
                                                           .hasEligibleWindows = c.hasEligible,
                                                           .axPresentSiblingCount = c.siblings,
                                                           .absentFor = c.absentFor,
                                                           .grace = 10});
        EXPECT_EQ(result.holdReasons, c.reasons) << c.absentFor << " " << c.siblings;
        EXPECT_EQ(result.release, c.reasons.empty());
    }
}

TEST(TabMergeDecisionTest, MergesIntoTheSinglePresentSeatWithTheSameFrame) {
    using Seat = TabMergeDecision::AXPresentSeat;
    using V = TabMergeDecision::Verdict;
    const Rect frame(100, 100, 800, 600);
    const Rect other(0, 0, 400, 300);
    const Seat owner{5, frame, false};
    const Seat twin{6, Rect(100.4, 99.6, 800, 600), false};
    const Seat minimizedTwin{7, frame, true};
    const Seat unbounded{8, std::nullopt, false};

    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = true,
                                          .cgBounds = frame,
                                          .seatBounds = frame,
                                          .axPresentSeats = {owner},
                                          .pid = 1}),
              V::keep());
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = frame,
                                          .seatBounds = other,
                                          .axPresentSeats = {owner, minimizedTwin, unbounded},
                                          .pid = 1}),
              V::merge(5));
    // The window server's frame wins over the stored one; without it the stored one is used.
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = other,
                                          .seatBounds = frame,
                                          .axPresentSeats = {owner},
                                          .pid = 1}),
              V::keep());
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = std::nullopt,
                                          .seatBounds = frame,
                                          .axPresentSeats = {owner},
                                          .pid = 1}),
              V::merge(5));
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = std::nullopt,
                                          .seatBounds = std::nullopt,
                                          .axPresentSeats = {owner},
                                          .pid = 1}),
              V::keep());
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = frame,
                                          .seatBounds = std::nullopt,
                                          .axPresentSeats = {owner, twin},
                                          .pid = 1}),
              V::merge(std::nullopt));
    EXPECT_EQ(TabMergeDecision::evaluate({.isOnScreen = false,
                                          .cgBounds = frame,
                                          .seatBounds = std::nullopt,
                                          .axPresentSeats = {minimizedTwin},
                                          .pid = 1}),
              V::keep());
}

TEST(TabFoldDecisionTest, FoldsMinimizedWindowsByTheFirstStepThatMatches) {
    using Seat = TabFoldDecision::PlacedSeat;
    using V = TabFoldDecision::Verdict;
    using K = V::Kind;
    const Rect frame(100, 100, 800, 600);
    const Seat visible{1, frame, false, {50}};
    const Seat visibleTwin{2, frame, false, {50}};
    const Seat minimized{3, Rect(500, 500, 802.9, 597.1), true, {}};
    const Seat minimizedExact{4, Rect(500, 500, 803, 600), true, {}};
    const Seat minimizedNoBounds{5, std::nullopt, true, {}};
    const Rect elsewhere(0, 0, 800, 600);

    struct Case {
        const char* name;
        platform::WindowNumber cg;
        std::optional<Rect> bounds;
        bool minimized, onScreen, shadow;
        std::vector<Seat> seats;
        V verdict;
    };
    const std::vector<Case> cases{
        {"not minimized never folds", 50, frame, false, false, true, {visible}, V::newSeat()},
        {"former tab", 50, elsewhere, true, false, false, {visible, minimized}, V{K::formerMember, 1}},
        {"former tab of two",
         50,
         elsewhere,
         true,
         false,
         false,
         {visible, visibleTwin},
         V{K::formerMember, {}}},
        {"known shadow, one seat", 60, elsewhere, true, true, true, {minimized}, V{K::knownShadow, 3}},
        {"known shadow, two seats",
         60,
         elsewhere,
         true,
         true,
         true,
         {visible, minimized},
         V{K::knownShadow, {}}},
        {"known shadow, no seat", 60, elsewhere, true, true, true, {}, V::newSeat()},
        {"frame",
         60,
         Rect(100.2, 100, 800, 600),
         true,
         true,
         false,
         {minimized, visible},
         V{K::frameMatch, 1}},
        {"frame of two", 60, frame, true, false, false, {visible, visibleTwin}, V{K::frameMatch, {}}},
        {"no frame match on screen", 60, elsewhere, true, true, false, {minimized}, V::newSeat()},
        {"size within 2.9",
         60,
         elsewhere,
         true,
         false,
         false,
         {visible, minimized, minimizedNoBounds},
         V{K::sizeMatch, 3}},
        {"size 3.0 apart", 60, elsewhere, true, false, false, {minimizedExact}, V::newSeat()},
        {"size of two",
         60,
         Rect(0, 0, 801.5, 598.5),
         true,
         false,
         false,
         {minimized, minimizedExact},
         V{K::sizeMatch, {}}},
        {"no bounds on screen", 60, std::nullopt, true, true, false, {minimized}, V::newSeat()},
        {"no bounds off screen", 60, std::nullopt, true, false, false, {minimized}, V::newSeat()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TabFoldDecision::evaluate({.windowNumber = c.cg,
                                             .bounds = c.bounds,
                                             .isMinimized = c.minimized,
                                             .isOnScreen = c.onScreen,
                                             .isKnownShadow = c.shadow,
                                             .placedSeats = c.seats,
                                             .pid = 9}),
                  c.verdict)
            << c.name;
    }
}

} // namespace
} // namespace wrenfold
