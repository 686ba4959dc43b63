#include "accessibility/AXWindowReader.h"
#include "windowlift/LiftScanning.h"
#include "windowlift/LiftTask.h"

#include "support/ListedWindows.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace wrenfold {
namespace {

using platform::Rect;
using platform::SimDesktop;
using platform::WindowListEntry;
namespace windowlist = platform::windowlist;

const WindowLiftAvoidanceContext kContext =
    WindowLiftAvoidanceHost::contextFor(Rect(0, 0, 1000, 800), Rect(0, 25, 1000, 775), 800, 54);
constexpr platform::Pid kOwnPID = 90;

WindowListEntry entry(platform::Pid pid, platform::WindowNumber number, Rect bounds, double alpha = 1.0,
                      int layer = 0) {
    return testing::listedWindow(number, layer, pid, true, alpha, bounds);
}

TEST(LiftCandidateTest, TheFrontmostLiftSizedWindowOfAnotherApplicationIsTheScreensCandidate) {
    struct Case {
        const char* name;
        std::vector<WindowListEntry> list;
        bool includesTiles;
        std::optional<platform::WindowNumber> candidate;
    };
    const Case cases[] = {
        {"exactly 0.7 of the screen's width is not wide enough",
         {entry(5, 1, Rect(0, 25, 700, 700))},
         false,
         {}},
        {"0.7 × width + 1 is", {entry(5, 1, Rect(0, 25, 701, 700))}, false, 1},
        {"too short", {entry(5, 1, Rect(0, 25, 900, 39))}, false, {}},
        {"a faint alpha qualifies", {entry(5, 1, Rect(0, 25, 900, 700), 0.05)}, false, 1},
        {"alpha 0 does not", {entry(5, 1, Rect(0, 25, 900, 700), 0.0)}, false, {}},
        {"another layer does not", {entry(5, 1, Rect(0, 25, 900, 700), 1.0, 3)}, false, {}},
        {"our own window never does", {entry(kOwnPID, 1, Rect(0, 25, 900, 700))}, false, {}},
        {"only the frontmost of two",
         {entry(5, 1, Rect(0, 25, 900, 700)), entry(6, 2, Rect(0, 25, 1000, 775))},
         false,
         1},
        {"a left-half tile only with tiles", {entry(5, 1, Rect(0, 25, 500, 775))}, true, 1},
        {"a left-half tile without tiles", {entry(5, 1, Rect(0, 25, 500, 775))}, false, {}},
        {"off the screen", {entry(5, 1, Rect(2000, 25, 900, 700))}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = LiftScanning::liftCandidate(c.list, kContext, kOwnPID, c.includesTiles, {});
        EXPECT_EQ(found ? std::optional(found->key.windowNumber) : std::nullopt, c.candidate);
    }
    // A window that already has a session stays a candidate with tiles on, whatever its width.
    EXPECT_TRUE(
        LiftScanning::liftCandidate({entry(5, 1, Rect(0, 25, 400, 300))}, kContext, kOwnPID, true, {{5, 1}}));
    // Exactly 0.7 of a 1440-wide screen, where 0.7 × 1440 is not exactly 1008.
    const Rect wide(0, 0, 1440, 900);
    EXPECT_FALSE(LiftScanning::frontmostLargeWindow({entry(5, 1, Rect(0, 25, 1008, 400))}, wide, 9));
    EXPECT_TRUE(LiftScanning::frontmostLargeWindow({entry(5, 1, Rect(0, 25, 1009, 400))}, wide, 9));
    // Without the tile alternative, for the fullscreen checks.
    EXPECT_FALSE(
        LiftScanning::frontmostLargeWindow({entry(5, 1, Rect(0, 25, 500, 775))}, kContext.screenCGFrame, 9));
}

// A scan over the desktop's lists, through kept lists or fresh ones.
struct ScanListsTest : testing::SimDesktopTest {
    struct Inputs {
        std::vector<WindowLiftAvoidanceContext> contexts;
        bool includesTiles = false;
        LiftScanning::WindowKeySet sessionKeys;
    };
    // What a scan saw, compared by content.
    struct Seen {
        LiftScanning::Candidates candidates;
        LiftScanning::WindowFrames frames;
        LiftScanning::WindowKeySet liveKeys;
        bool operator==(const Seen&) const = default;
    };

    const WindowLiftAvoidanceContext screen =
        WindowLiftAvoidanceHost::contextFor(Rect(0, 0, 1440, 900), Rect(0, 25, 1440, 875), 900, 54);
    LiftScanning::ScanLists lists;
    Inputs inputs{{screen}, false, {}};
    platform::Pid editor = launch("com.example.editor");

    WindowLiftScanSnapshot scan(LiftScanning::ScanLists& through) {
        return LiftScanning::collectScanSnapshot(server, through, inputs.contexts, kOwnPID, true,
                                                 inputs.includesTiles, inputs.sessionKeys);
    }
    static Seen seen(const WindowLiftScanSnapshot& snapshot) {
        return {snapshot.candidates, *snapshot.windowFrames, *snapshot.liveWindowKeys};
    }
    Seen fresh() {
        LiftScanning::ScanLists none;
        return seen(scan(none));
    }
};

TEST_F(ScanListsTest, AScanOverUnchangedListsSharesWhatTheLastOneMadeAndSeesWhatAFreshOneSees) {
    open(editor, "Notes", Rect(0, 25, 1440, 875));
    open(editor, "Draft", Rect(100, 100, 400, 300));
    const auto first = scan(lists);
    const auto captures = desktop.windowListCaptureCount();
    const auto second = scan(lists);
    EXPECT_EQ(desktop.windowListCaptureCount(), captures);
    EXPECT_EQ(second.windowFrames, first.windowFrames);
    EXPECT_EQ(second.liveWindowKeys, first.liveWindowKeys);
    EXPECT_EQ(seen(second), fresh());
    EXPECT_EQ(seen(second).frames.size(), 2u);
    ASSERT_EQ(second.candidates.size(), 1u);
}

TEST_F(ScanListsTest, AChangeOfTheListsOrOfTheInputsIsSeenOnTheNextScan) {
    const auto zoomed = open(editor, "Notes", Rect(0, 25, 1440, 875));
    const auto small = open(editor, "Draft", Rect(100, 100, 400, 300));
    std::optional<platform::WindowNumber> opened;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a frame moves", [&] { desktop.setFrame(small, Rect(120, 100, 400, 300)); }},
        {"the candidate narrows to a tile", [&] { desktop.setFrame(zoomed, Rect(0, 25, 720, 875)); }},
        {"tiles count", [&] { inputs.includesTiles = true; }},
        {"a session's window counts whatever its size",
         [&] {
             inputs.sessionKeys = {{editor, small}};
         }},
        {"a window opens in front", [&] { opened = open(editor, "Wide", Rect(0, 25, 1400, 800)); }},
        {"it closes", [&] { desktop.closeWindow(*opened); }},
        {"a window is minimized", [&] { desktop.setMinimized(small, true); }},
        {"the strip moves to another screen",
         [&] {
             inputs.contexts = {WindowLiftAvoidanceHost::contextFor(Rect(1440, 0, 1440, 900),
                                                                    Rect(1440, 25, 1440, 875), 900, 54)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = seen(scan(lists));
        c.change();
        const auto after = seen(scan(lists));
        EXPECT_EQ(after, fresh());
        EXPECT_NE(after, before);
    }
}

struct LiftValidationTest : testing::SimDesktopTest {
    AXWindowReader reader{ax, platform.clock};
    LiftAccess access{reader, platform.clock};
    LiftTask task;
    platform::Pid pid = launch("com.example.editor");
    platform::WindowNumber window = open(pid, "Notes", Rect(0, 25, 1440, 875));
    WindowLiftCGCandidate candidate{{pid, window}, Rect(0, 25, 1440, 875)};

    ValidationOutcome validate() {
        return LiftScanning::validateCandidate(access, server, task, candidate, platform.clock.uptime());
    }
};

TEST_F(LiftValidationTest, AStableWindowIsReadyOnTheSecondAttemptNeverTheFirst) {
    const double start = platform.clock.uptime();
    const auto outcome = validate();
    EXPECT_EQ(outcome.kind, ValidationOutcome::Kind::ready);
    ASSERT_TRUE(outcome.handle);
    EXPECT_EQ(outcome.handle->element, desktop.windowElement(window));
    EXPECT_GE(platform.clock.uptime() - start, 0.1);
}

TEST_F(LiftValidationTest, StagesThatEndValidation) {
    struct Case {
        const char* name;
        // Sets the situation up; the fault it added, to be removed after the case.
        std::function<SimDesktop::FaultID()> arrange;
        ValidationOutcome::Kind kind;
        ValidationStage stage;
    };
    const Case cases[] = {
        {"a sheet is unsupported at once",
         [&] {
             return desktop.addFault(
                 {.call = SimDesktop::AXCall::copyAttributeValue, .name = "AXRole", .value = "AXSheet"});
         },
         ValidationOutcome::Kind::unsupported, ValidationStage::unsupportedRole},
        {"full screen on all three attempts",
         [&] {
             return desktop.addFault(
                 {.call = SimDesktop::AXCall::copyAttributeValue, .name = "AXFullScreen", .value = true});
         },
         ValidationOutcome::Kind::unsupported, ValidationStage::fullscreen},
        {"a size that cannot be set",
         [&] {
             return desktop.addFault(
                 {.call = SimDesktop::AXCall::isAttributeSettable, .name = "AXSize", .value = false});
         },
         ValidationOutcome::Kind::unsupported, ValidationStage::sizeNotSettable},
        {"the window moved since the scan",
         [&] {
             desktop.setFrame(window, Rect(50, 60, 1000, 700));
             return SimDesktop::FaultID{0};
         },
         ValidationOutcome::Kind::transient, ValidationStage::candidateMoved},
        {"only the Accessibility frame lags",
         [&] {
             return desktop.addFault({.call = SimDesktop::AXCall::copyAttributeValue,
                                      .name = "AXSize",
                                      .value = platform::Size{1000, 700}});
         },
         ValidationOutcome::Kind::transient, ValidationStage::frameMismatch},
        {"the settability question fails",
         [&] {
             return desktop.addFault({.call = SimDesktop::AXCall::isAttributeSettable,
                                      .name = "AXSize",
                                      .error = platform::AXError::cannotComplete});
         },
         ValidationOutcome::Kind::transient, ValidationStage::capabilityUnavailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = c.arrange();
        const auto outcome = validate();
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.stage, c.stage);
        desktop.removeFault(fault);
        desktop.setFrame(window, Rect(0, 25, 1440, 875));
    }
}

TEST_F(LiftValidationTest, AFullScreenWindowThatLeavesFullScreenStillValidates) {
    desktop.addFault(
        {.call = SimDesktop::AXCall::copyAttributeValue, .name = "AXFullScreen", .value = true, .times = 1});
    EXPECT_EQ(validate().kind, ValidationOutcome::Kind::ready);
}

TEST_F(LiftValidationTest, ACancelledValidationIsTransient) {
    task.cancel();
    const auto outcome = validate();
    EXPECT_EQ(outcome.kind, ValidationOutcome::Kind::transient);
    EXPECT_EQ(outcome.stage, ValidationStage::handleUnavailable);
    EXPECT_EQ(validationStage("frameMismatch"), ValidationStage::frameMismatch);
    EXPECT_EQ(validationStage("FrameMismatch"), std::nullopt);
}

} // namespace
} // namespace wrenfold
