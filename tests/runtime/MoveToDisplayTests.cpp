#include "RuntimeTestDesktop.h"

namespace wrenfold::testing {
namespace {

// The editor's front window starts on "left" (visible from y 25); "right" is visible over its whole frame.
struct MoveToDisplayTest : RuntimeTest {
    using Call = platform::SimDesktop::AXCall;

    void SetUp() override {
        platform.environment.set("VUZE_DISPLAY_TRACE", "1");
        openEditor();
    }

    StripItem chip(platform::WindowNumber number) const {
        StripItem item;
        item.id = runtime->snapshot().windows.at(id(number)).groupID;
        item.pid = pid;
        item.windowNumber = number;
        item.displayUUID = "left";
        return item;
    }
    void drop(const StripItem& item, const std::string& target = "right") {
        runtime->moveWindow(item, item.id, "com.example.editor", target);
    }
    std::optional<std::string> displayOf(platform::WindowNumber number) const {
        return runtime->snapshot().windows.at(id(number)).displayUUID;
    }
    platform::Rect frameOf(platform::WindowNumber number) const { return desktop.window(number)->frame; }
    std::size_t frameWrites() const { return desktop.messageCount(pid, Call::setAttributeValue); }
    std::vector<std::string> trace() const { return platform.log.lines("display-trace"); }
    bool traced(std::string_view text) const {
        return std::ranges::any_of(trace(), [&](const std::string& line) { return line.contains(text); });
    }
};

TEST_F(MoveToDisplayTest, MovesTheWindowKeepingItsOffsetAndTheChipFollowsAtOnce) {
    startedRuntime();
    ASSERT_EQ(displayOf(front), "left");

    drop(chip(front));
    EXPECT_EQ(runtime->tracker().snapshot().windows.at(id(front)).displayUUID, "right")
        << "the chip moves before the window does";
    EXPECT_EQ(frameOf(front), platform::Rect(100, 100, 800, 600));
    run(1.0);

    EXPECT_EQ(frameOf(front), platform::Rect(1100, 75, 800, 600));
    EXPECT_EQ(displayOf(front), "right");
    EXPECT_TRUE(traced("drop window id=tabgrp-"));
    EXPECT_TRUE(traced("moveWindow optimistic noted=true"));
    EXPECT_TRUE(traced("moveWindow landed pid="));
    run(5.0);
    EXPECT_EQ(displayOf(front), "right") << "the reconcile agrees once the hold ends";
}

TEST_F(MoveToDisplayTest, AMoveStillOnTheQueueWhenTheRuntimeGoesRunsButItsResultIsDropped) {
    startedRuntime();
    drop(chip(front));
    ASSERT_EQ(pendingActions(), 1U);
    runtime.reset();
    platform.scheduler.advance(1.0);
    platform.settle(); // the write runs; the tracker's update it hands back finds no runtime
    EXPECT_EQ(frameOf(front), platform::Rect(1100, 75, 800, 600));
    EXPECT_TRUE(traced("moveWindow landed pid="));
}

TEST_F(MoveToDisplayTest, AChipWhoseGroupHasANumberedWindowMovesThatWindow) {
    startedRuntime();
    auto item = chip(front);
    item.windowNumber = back;
    drop(item);
    run(1.0);
    EXPECT_EQ(frameOf(front).minX(), 1100);
    EXPECT_EQ(frameOf(back).minX(), 100);
}

TEST_F(MoveToDisplayTest, ADropThatResolvesToNoKnownWindowOrDisplayTouchesNothing) {
    startedRuntime();
    auto unnumbered = chip(front);
    unnumbered.id = "tabgrp-none";
    unnumbered.windowNumber = 0;
    auto unknown = chip(front);
    unknown.id = "cgw-777";
    unknown.windowNumber = 777;
    const struct {
        const char* name;
        StripItem item;
        std::string target;
        bool preNoted;
    } cases[] = {
        {"no window number", unnumbered, "right", false},
        {"a display not in the table", chip(front), "elsewhere", false},
        {"a window the tracker does not know", unknown, "right", true},
    };
    for (const auto& c : cases) {
        platform.log.clear();
        desktop.clearMessages();
        drop(c.item, c.target);
        run(1.0);
        EXPECT_EQ(frameWrites(), 0U) << c.name;
        EXPECT_EQ(frameOf(front), platform::Rect(100, 100, 800, 600)) << c.name;
        EXPECT_EQ(displayOf(front), "left") << c.name;
        EXPECT_EQ(pendingActions(), 0U) << c.name;
        EXPECT_EQ(traced("moveWindow optimistic noted=false"), c.preNoted) << c.name;
    }
}

TEST_F(MoveToDisplayTest, AFailedWriteOfAWindowStillOnScreenRollsTheChipBack) {
    startedRuntime();
    desktop.addFault({.call = Call::setAttributeValue,
                      .pid = pid,
                      .name = "AXPosition",
                      .error = platform::AXError::cannotComplete});
    drop(chip(front));
    run(1.0);
    EXPECT_EQ(frameOf(front), platform::Rect(100, 100, 800, 600));
    EXPECT_EQ(displayOf(front), "left");
    EXPECT_TRUE(traced("moveWindow setFrame failed"));
    EXPECT_TRUE(traced("moveWindow failed → rolledBack"));
}

TEST_F(MoveToDisplayTest, AWindowThatEndsUpOnAnotherDisplayIsPutBack) {
    // "right" reports a visible frame that lies over "third", so the move lands there.
    displayTable.displays[1].visibleCGFrame = platform::Rect(2000, 0, 1000, 1000);
    displayTable.displays.push_back({"third", {2000, 0, 1000, 1000}, {2000, 0, 1000, 1000}});
    startedRuntime();
    drop(chip(front));
    run(1.0);
    EXPECT_EQ(frameOf(front), platform::Rect(100, 100, 800, 600));
    EXPECT_EQ(displayOf(front), "left");
    EXPECT_TRUE(traced("moveWindow setFrame failed pid="));
    EXPECT_TRUE(traced("moveWindow failed → rolledBack"));
}

TEST_F(MoveToDisplayTest, AFailedWriteThatStillLandsOnTheTargetCountsAsLanded) {
    // A shorter visible frame on "right" makes the move resize the window.
    displayTable.displays[1].visibleCGFrame = platform::Rect(1000, 0, 1000, 500);
    startedRuntime();
    // The window keeps reading at its old size, so the write's check fails, though it moved.
    desktop.addFault({.call = Call::copyAttributeValue,
                      .pid = pid,
                      .element = desktop.windowElement(front),
                      .name = "AXSize",
                      .value = platform::AXValue(platform::Size{800, 600})});
    drop(chip(front));
    run(1.0);
    EXPECT_EQ(frameOf(front).origin, (platform::Point{1100, 0}));
    EXPECT_EQ(displayOf(front), "right");
    EXPECT_TRUE(traced("moveWindow landed pid="));
    EXPECT_FALSE(traced("moveWindow failed"));
}

TEST_F(MoveToDisplayTest, AnUnreachableWindowStaysOnTheTargetUntilItIsSeen) {
    startedRuntime();
    const auto unreadable = desktop.addFault(
        {.call = Call::copyAttributeValue, .pid = pid, .error = platform::AXError::cannotComplete});
    desktop.setWindowNumberFunctionAvailable(false);
    drop(chip(front));
    platform.settle();
    desktop.removeFault(unreadable);
    desktop.setWindowNumberFunctionAvailable(true);
    EXPECT_EQ(frameWrites(), 0U);
    EXPECT_TRUE(traced("moveWindow no AX handle"));
    runtime->tracker().handleScreenParametersChange();
    platform.settle();
    EXPECT_EQ(displayOf(front), "right") << "geometry does not outrank the hold";
}

TEST_F(MoveToDisplayTest, AWindowlessChipMakesTheDisplayItsApplicationsHomeUntilAWindowAppears) {
    const auto notes = launch("com.example.notes");
    const auto memo = open(notes, "Memo");
    startedRuntime();
    desktop.closeWindow(memo);
    run(1.0);
    StripItem fallback;
    fallback.id = "app-com.example.notes";
    fallback.isAppLevelFallback = true;
    fallback.pid = notes;
    runtime->moveWindow(fallback, fallback.id, "com.example.notes", "right");
    runtime->moveWindow(std::nullopt, "app-", "", "right");
    run(1.0);
    EXPECT_EQ(runtime->noWindowHomeByBundle(),
              (std::map<std::string, std::string>{{"com.example.notes", "right"}}));
    EXPECT_EQ(runtime->snapshot().windows.at(WindowID("app-com.example.notes")).displayUUID, "right");
    EXPECT_EQ(frameWrites(), 0U);
    EXPECT_TRUE(traced("drop no-window bundle= id=app- to=right"));

    open(notes, "Memo 2");
    run(2.0);
    EXPECT_TRUE(runtime->noWindowHomeByBundle().empty());
}

TEST_F(MoveToDisplayTest, WithoutDisplayTracingNothingIsLogged) {
    platform.environment.set("VUZE_DISPLAY_TRACE", "0");
    startedRuntime();
    drop(chip(front));
    run(1.0);
    EXPECT_EQ(frameOf(front).minX(), 1100);
    EXPECT_TRUE(trace().empty());
}

} // namespace
} // namespace wrenfold::testing
