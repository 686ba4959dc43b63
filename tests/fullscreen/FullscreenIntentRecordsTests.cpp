#include "fullscreen/FullscreenIntentRecognition.h"
#include "fullscreen/FullscreenIntentRecords.h"
#include "fullscreen/SpaceLayouts.h"
#include "platform/sim/SimDesktop.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Dir = SpaceSwitchDirection;

TEST(SpaceLayoutSnapshotTest, OnlyASwitchFromAnOrdinarySpaceIntoAFullScreenOneCounts) {
    struct Case {
        std::int64_t current;
        std::set<std::int64_t> fullscreen;
        bool left;
        bool right;
    };
    for (const auto& c :
         {Case{2, {3}, false, true}, Case{1, {3}, false, false}, Case{3, {2, 3}, false, false},
          Case{9, {1, 3}, false, false}, Case{2, {1, 3}, true, true}}) {
        const SpaceLayoutSnapshot layout{{1, 2, 3}, c.fullscreen, c.current};
        EXPECT_EQ(layout.switchEntersFullscreenSpace(Dir::left), c.left) << c.current;
        EXPECT_EQ(layout.switchEntersFullscreenSpace(Dir::right), c.right) << c.current;
    }
}

TEST(SpaceLayoutDirectoryTest, TheTargetIsTheOnlyCandidateElseTheOneUnderThePointElseTheFirst) {
    const SpaceLayoutSnapshot enters{{1, 2}, {2}, 1};
    const SpaceLayoutSnapshot stays{{5, 6}, {}, 5};
    const SpaceLayoutDirectory one{{{"A", {0, 0, 100, 100}, stays}, {"B", {100, 0, 100, 100}, enters}}};
    EXPECT_EQ(one.target(Dir::right, {10, 10})->displayUUID, "B");
    const SpaceLayoutDirectory two{{{"A", {0, 0, 100, 100}, enters}, {"B", {100, 0, 100, 100}, enters}}};
    EXPECT_EQ(two.target(Dir::right, {150, 10})->displayUUID, "B");
    EXPECT_EQ(two.target(Dir::right, {500, 500})->displayUUID, "A");
    EXPECT_FALSE(two.entry(platform::Point{500, 500}).has_value());
    EXPECT_FALSE(two.target(Dir::left, {10, 10}).has_value());
}

TEST(FullscreenIntentRefreshCoalescerTest, ABurstDuringARefreshFoldsIntoOneTrailingRefresh) {
    FullscreenIntentRefreshCoalescer coalescer;
    EXPECT_EQ(coalescer.begin(), 1u);
    EXPECT_FALSE(coalescer.begin().has_value());
    EXPECT_FALSE(coalescer.begin().has_value());
    EXPECT_EQ(coalescer.finish(1), 2u);
    EXPECT_FALSE(coalescer.finish(2).has_value());
    coalescer.reset();
    EXPECT_EQ(coalescer.begin(), 3u) << "tokens are never reused";
}

TEST(FullscreenIntentHandoffGateTest, StartedWorkIsNeverCancelledAndCancelledWorkNeverStarts) {
    FullscreenIntentHandoffGate running;
    ASSERT_TRUE(running.beginExecution());
    EXPECT_FALSE(running.cancelIfPending());
    running.finishExecution();
    EXPECT_EQ(running.state(), FullscreenIntentHandoffGate::State::completed);
    FullscreenIntentHandoffGate late;
    EXPECT_TRUE(late.cancelIfPending());
    EXPECT_FALSE(late.beginExecution());
}

TEST(FullscreenIntentRawValuesTest, OnlyExactRawValuesBuildACase) {
    EXPECT_EQ(fullscreenIntentSource("greenButton"), FullscreenIntentSource::greenButton);
    EXPECT_FALSE(fullscreenIntentSource("GreenButton").has_value());
    EXPECT_EQ(spaceSwitchDirection("right"), Dir::right);
    EXPECT_FALSE(spaceSwitchDirection("Left").has_value());
}

FullscreenIntentSnapshot eligibleSnapshot() {
    const platform::Rect screen(0, 0, 1440, 900);
    return {7, 401, 12, {20, 40, 14, 16}, {0, 30, 800, 600}, screen, {screen}, false, true};
}

TEST(FullscreenRecognitionTest, TheGreenButtonCountsOnlyUnmodifiedInsideAnEligibleWindow) {
    auto snapshot = eligibleSnapshot();
    struct Case {
        std::uint64_t flags;
        platform::Point at;
        bool recognised;
    };
    for (const auto& c :
         {Case{0, {20, 40}, true}, Case{0x10000, {25, 45}, true}, Case{0x80000, {25, 45}, false},
          Case{0x20000, {25, 45}, false}, Case{0, {34, 45}, false}, Case{0, {19, 45}, false}})
        EXPECT_EQ(fullscreenrecognition::greenButtonRequest(snapshot, c.flags, c.at).has_value(),
                  c.recognised)
            << c.flags << " " << c.at.x;
    const auto request = fullscreenrecognition::greenButtonRequest(snapshot, 0, {25, 45});
    EXPECT_EQ(*request, (FullscreenIntentRequest{FullscreenIntentSource::greenButton, 7, 401, 12,
                                                 snapshot.screenCGFrame}));
    snapshot.isFullscreen = true;
    EXPECT_FALSE(fullscreenrecognition::greenButtonRequest(snapshot, 0, {25, 45}));
    snapshot = eligibleSnapshot();
    snapshot.panelScreenCGFrames.clear();
    EXPECT_FALSE(fullscreenrecognition::greenButtonRequest(snapshot, 0, {25, 45}))
        << "no taskbar on that display";
    EXPECT_FALSE(fullscreenrecognition::greenButtonRequest(std::nullopt, 0, {25, 45}));
}

TEST(FullscreenRecognitionTest, KeysAreRecognisedOnlyWithTheirExactModifiersAndNeverRepeated) {
    const auto key = [](std::uint16_t code, std::uint64_t flags, bool repeat = false) {
        platform::InputEvent event;
        event.keyCode = code;
        event.flags = flags;
        event.isAutorepeat = repeat;
        return event;
    };
    const auto snapshot = std::optional(eligibleSnapshot());
    EXPECT_TRUE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(3, 0x140000)));
    EXPECT_FALSE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(3, 0x140000, true)));
    EXPECT_FALSE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(3, 0x160000)));
    EXPECT_FALSE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(3, 0x100000)));
    // A desktop whose applications also go full screen on F11 (key 103), with no modifier.
    const std::vector<platform::KeyCombination> withF11{platform::kSystemFullScreenKeys, {103, 0}};
    EXPECT_TRUE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(103, 0x10000), withF11))
        << "Caps Lock is ignored";
    EXPECT_TRUE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(3, 0x140000), withF11));
    EXPECT_FALSE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(103, 0x20000), withF11));
    EXPECT_FALSE(fullscreenrecognition::keyboardShortcutRequest(snapshot, key(103, 0)))
        << "not a full-screen key on a desktop without it";
    EXPECT_EQ(fullscreenrecognition::spaceSwitchKey(key(124, 0x40000)), Dir::right);
    EXPECT_EQ(fullscreenrecognition::spaceSwitchKey(key(123, 0x50000)), Dir::left) << "Caps Lock is ignored";
    EXPECT_FALSE(fullscreenrecognition::spaceSwitchKey(key(124, 0x60000)));
    EXPECT_FALSE(fullscreenrecognition::spaceSwitchKey(key(124, 0x40000, true)));
}

TEST(FullscreenRecognitionTest, AThreeFingerSwipeFiresOncePerBurstInTheScrollingDirection) {
    using Phase = platform::TouchSample::Phase;
    const auto fingers = [](std::size_t count, double x) {
        return std::vector<platform::TouchSample>(count, platform::TouchSample{Phase::moved, x, 0.5});
    };
    SpaceSwipeTracker tracker;
    using R = fullscreenrecognition::SwipeStep::Result;
    EXPECT_EQ(fullscreenrecognition::advanceSwipe(tracker, fingers(3, 0.5), 1.0, true).result, R::anchored);
    const auto fired = fullscreenrecognition::advanceSwipe(tracker, fingers(3, 0.4), 1.1, true);
    EXPECT_EQ(fired.result, R::fired);
    EXPECT_EQ(fired.direction, Dir::right) << "natural scrolling: fingers moving left go right";
    EXPECT_EQ(fullscreenrecognition::advanceSwipe(tracker, fingers(3, 0.3), 1.2, true).result, R::ignored);
    // A pause longer than 0.4 s starts a new burst.
    EXPECT_EQ(fullscreenrecognition::advanceSwipe(tracker, fingers(3, 0.3), 1.7, false).result, R::anchored);
    EXPECT_EQ(fullscreenrecognition::advanceSwipe(tracker, fingers(3, 0.2), 1.8, false).direction, Dir::left);
    SpaceSwipeTracker two;
    fullscreenrecognition::advanceSwipe(two, fingers(2, 0.5), 1.0, true);
    EXPECT_EQ(fullscreenrecognition::advanceSwipe(two, fingers(2, 0.1), 1.1, true).result, R::ignored);
}

TEST(SpaceLayoutsTest, ASpaceIsKnownByItsManagedIdentifierElseItsId64) {
    using platform::PropertyDictionary;
    EXPECT_EQ(platform::spacekeys::spaceID(PropertyDictionary{{"ManagedSpaceID", 4}, {"id64", 9}}), 4);
    EXPECT_EQ(platform::spacekeys::spaceID(PropertyDictionary{{"ManagedSpaceID", "4"}, {"id64", 9}}), 9);
    EXPECT_EQ(platform::spacekeys::spaceID(PropertyDictionary{{"type", 4}}), std::nullopt);
    EXPECT_EQ(spacelayouts::expectedSpaceIDs(SpaceLayoutSnapshot{{1, 2, 3, 4}, {2, 4}, 1}),
              (std::vector<std::int64_t>{1, 3}));
}

struct SpaceLayoutReadTest : testing::SimDesktopTest {};

TEST_F(SpaceLayoutReadTest, TheWindowServerListsEachDisplaysSpacesInOrderWithItsFullScreenOnes) {
    const auto uuid = desktop.displays().displays().front().uuid;
    const auto app = launch("com.example.player");
    const auto window = open(app, "Movie");
    desktop.setFullScreen(window, true);
    const auto layout = spacelayouts::spaceLayout(desktop.displays(), uuid);
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->orderedSpaceIDs.size(), 2u);
    EXPECT_EQ(layout->fullscreenSpaceIDs, std::set{layout->orderedSpaceIDs[1]});
    EXPECT_EQ(layout->currentSpaceID, layout->orderedSpaceIDs[1]);
    EXPECT_FALSE(spacelayouts::spaceLayout(desktop.displays(), "unknown").has_value());
    desktop.setSpaceFunctionAvailable(platform::SpaceFunction::copyManagedDisplaySpaces, false);
    EXPECT_FALSE(spacelayouts::spaceLayout(desktop.displays(), uuid).has_value());
}

} // namespace
} // namespace wrenfold
