#include "windowlift/FrontmostWindowGeometryObserver.h"

#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Event = FrontmostWindowGeometryObserver::Event;
using platform::Rect;
using platform::SimDesktop;

struct FrontmostWindowGeometryObserverTest : testing::SimDesktopTest {
    FrontmostWindowGeometryObserver observer{
        ax, platform.scheduler,
        platform.queues.make("com.ostrel.wrenfold.v2.frontmost-ax-registration", platform::QueueKind::serial,
                             platform::QualityOfService::defaultQoS)};
    std::vector<Event> events;
    platform::Pid pid = launch("com.example.editor");
    platform::WindowNumber first = open(pid, "Notes");

    FrontmostWindowGeometryObserverTest() {
        observer.onEvent = [this](Event event) { events.push_back(event); };
    }
    void settle() {
        platform.settle();
        platform.scheduler.advance(0.01);
        platform.settle();
    }
};

TEST_F(FrontmostWindowGeometryObserverTest, FollowsTheFocusedWindowsGeometryAndItsEnd) {
    observer.observe(pid);
    settle();
    EXPECT_EQ(events, std::vector<Event>{Event::focusedWindowChanged});
    EXPECT_EQ(observer.focusedElement(), desktop.windowElement(first));

    // Moving or resizing announces a geometry change each time, and finds nothing again.
    events.clear();
    desktop.setFrame(first, Rect(120, 100, 800, 600));
    desktop.setFrame(first, Rect(120, 100, 900, 600));
    settle();
    EXPECT_EQ(events, (std::vector<Event>{Event::geometryChanged, Event::geometryChanged}));

    // Closing it: the next focused window is found, watched and announced.
    const auto second = open(pid, "Draft");
    settle();
    events.clear();
    desktop.closeWindow(second);
    settle();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Event::windowDestroyed);
    EXPECT_EQ(events.back(), Event::focusedWindowChanged);
    EXPECT_EQ(observer.focusedElement(), desktop.windowElement(first));
}

TEST_F(FrontmostWindowGeometryObserverTest, TheSameApplicationAgainOnlyRefreshesItsFocusedWindow) {
    observer.observe(pid);
    settle();
    const auto observers = desktop.messageCount(pid, SimDesktop::AXCall::createObserver);
    const auto generation = observer.observationGeneration();
    observer.observe(pid);
    settle();
    EXPECT_EQ(desktop.messageCount(pid, SimDesktop::AXCall::createObserver), observers);
    EXPECT_EQ(observer.observationGeneration(), generation);
}

TEST_F(FrontmostWindowGeometryObserverTest, NoProcessTearsDownAndDropsARefreshInFlight) {
    observer.observe(pid);
    // The refresh is still on the queue when observation ends: its result is dropped by its generation.
    observer.observe(std::nullopt);
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(observer.isObserving());
    EXPECT_EQ(observer.focusedElement(), std::nullopt);
    EXPECT_EQ(observer.observationGeneration(), 2u);
}

} // namespace
} // namespace wrenfold
