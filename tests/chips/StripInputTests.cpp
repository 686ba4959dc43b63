#include "chips/GestureMonitorInstaller.h"
#include "chips/StripPointerTracker.h"
#include "chips/StripResizeGripView.h"
#include "chips/WheelScrollInterceptor.h"
#include "support/TestPlatform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;
using platform::Rect;

// ---- Wheel

struct WheelTest : ::testing::Test {
    testing::TestPlatform platform;
    std::optional<ScrollGeometry> area = ScrollGeometry{1000, 400, 100};
    std::vector<double> scrolledTo;
    std::vector<std::string> printed;

    WheelScrollInterceptor make() {
        return WheelScrollInterceptor(platform.environment,
                                      {[this] { return area; },
                                       [this](double x) {
                                           scrolledTo.push_back(x);
                                           area->originX = x;
                                       },
                                       [this](const std::string& line) { printed.push_back(line); }});
    }
};

TEST_F(WheelTest, AVerticalWheelScrollsTheStripSideways) {
    const struct {
        double dx, dy;
        bool precise, inverted;
        std::optional<double> step;
    } steps[] = {
        {0, -1, false, false, -56},        // a line of the mouse wheel
        {0, 3, false, false, 120},         // limited to 120
        {0, 2.5, true, false, 2.5},        // trackpad deltas as they are
        {0, 2.5, true, true, -2.5},        // inverted from the device
        {4, 2, true, false, std::nullopt}, // mostly horizontal: the scroll area's own
        {0, 0, false, false, std::nullopt},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(wheelHorizontalScrollDelta(s.dx, s.dy, s.precise, s.inverted), s.step)
            << s.dx << "," << s.dy;
    }

    auto wheel = make();
    const WheelEventInfo lineUp{0, -1, false, false};
    EXPECT_TRUE(wheel.claims(lineUp));
    EXPECT_FALSE(wheel.claims({4, 2, true, false}));
    EXPECT_TRUE(wheel.scrollWheel(lineUp));
    EXPECT_TRUE(wheel.scrollWheel(lineUp));
    // Not below 0; at an end the event is consumed without moving.
    EXPECT_EQ(scrolledTo, (std::vector<double>{44, 0}));
    EXPECT_TRUE(wheel.scrollWheel(lineUp));
    EXPECT_EQ(scrolledTo.size(), 2u);
    area->originX = 600;
    EXPECT_TRUE(wheel.scrollWheel({0, 1, false, false}));
    EXPECT_EQ(scrolledTo.size(), 2u);
    EXPECT_TRUE(printed.empty());

    // Everything fits: nothing is claimed.
    area = ScrollGeometry{400, 400, 0};
    EXPECT_FALSE(wheel.claims(lineUp));
}

TEST_F(WheelTest, TheTraceAndTheMissingScrollAreaArePrinted) {
    platform.environment.set("VUZE_STRIP_WHEEL_TRACE", "1");
    auto wheel = make();
    wheel.scrollWheel({0, -1, false, false});
    EXPECT_EQ(
        printed,
        std::vector<std::string>{
            "[stripwheel] precise=false dx=0.0 dy=-1.0 inverted=false step=-56.0 x=100.0->44.0 maxX=600.0"});
    area.reset();
    EXPECT_FALSE(wheel.claims({0, -1, false, false}));
    EXPECT_FALSE(wheel.claims({0, -1, false, false}));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[1].starts_with("[stripwheel] 找不到 NSScrollView —— 任务条横向滚动已失效"));
}

// ---- Pointer tracker

struct PointerTrackerTest : ::testing::Test {
    testing::TestPlatform platform;
    Point mouse{50, 10};
    std::optional<Rect> strip = Rect(0, 0, 200, 60);
    std::vector<std::optional<Point>> reports;

    std::unique_ptr<StripPointerTracker> make() {
        auto tracker = std::make_unique<StripPointerTracker>(
            platform.environment, StripPointerTracker::Services{platform.scheduler, [this] { return mouse; },
                                                                [this] { return strip; }});
        tracker->onMove = [this](std::optional<Point> p) { reports.push_back(p); };
        return tracker;
    }
    void tick() {
        platform.scheduler.advance(StripPointerTracker::kPollInterval);
        platform.settle();
    }
};

TEST_F(PointerTrackerTest, ReportsEachNewPositionOnceAndGoneWhenThePointerLeaves) {
    auto tracker = make();
    tracker->mouseEntered();
    EXPECT_TRUE(tracker->isPolling());
    tick();
    tick();
    EXPECT_EQ(reports, (std::vector<std::optional<Point>>{Point{50, 10}}));

    // Moves between events still arrive.
    mouse = {60, 10};
    tick();
    // A fast exit without an event, onto the right edge (outside): gone once, polling ends.
    mouse = {200, 10};
    tick();
    tick();
    EXPECT_EQ(reports, (std::vector<std::optional<Point>>{Point{50, 10}, Point{60, 10}, std::nullopt}));
    EXPECT_FALSE(tracker->isPolling());

    // The panel hides under the pointer.
    mouse = {20, 20};
    tracker->mouseMoved();
    strip.reset();
    tick();
    EXPECT_EQ(reports.back(), std::nullopt);
    EXPECT_FALSE(tracker->isPolling());
}

TEST_F(PointerTrackerTest, WithoutPollingOnlyEventsReport) {
    platform.environment.set("VUZE_STRIP_HOVER_POLL", "0");
    auto tracker = make();
    tracker->mouseEntered();
    EXPECT_FALSE(tracker->isPolling());
    mouse = {300, 10};
    tick();
    EXPECT_EQ(reports.size(), 1u);
    tracker->mouseExited();
    tracker->mouseExited();
    EXPECT_EQ(reports, (std::vector<std::optional<Point>>{Point{50, 10}, std::nullopt}));
}

// ---- Resize grip

struct ResizeGripTest : ::testing::Test {
    Point mouse{100, 50};
    std::vector<std::string> events;
    std::shared_ptr<StripResizeGripController> controller = std::make_shared<StripResizeGripController>();

    std::shared_ptr<StripResizeGripView> make() {
        auto grip = std::make_shared<StripResizeGripView>(StripResizeGripView::Services{
            [this] { return mouse; }, [] { return std::optional(Rect(0, 40, 400, 20)); }});
        // The grip zone is the bar's top 20 points.
        grip->shouldClaim = [](Point p) { return p.y >= 40 && p.y < 60; };
        grip->onEvent = [this](const StripResizeGripEvent& e) {
            static const char* names[] = {"entered", "hover", "began", "changed", "ended"};
            std::string text = names[static_cast<int>(e.kind)];
            if (e.pointer)
                text += " " + std::to_string(int(e.pointer->y));
            events.push_back(text);
        };
        grip->attach(controller);
        return grip;
    }
};

TEST_F(ResizeGripTest, ADragInTheGripZoneResizesAndEndsWithWhereThePointerStopped) {
    auto grip = make();
    using Type = StripResizeGripView::MouseEventType;
    EXPECT_TRUE(grip->claims(Type::leftDown, false));
    EXPECT_FALSE(grip->claims(Type::leftDown, true)); // a Control-click goes to the chips' menu
    EXPECT_FALSE(grip->claims(Type::other, false));
    mouse = {100, 10};
    EXPECT_FALSE(grip->claims(Type::leftDown, false)); // a chip below the zone

    mouse = {100, 50};
    grip->mouseDown();
    grip->mouseDown();
    mouse = {100, 55};
    grip->mouseDragged();
    grip->mouseUp();
    EXPECT_EQ(events, (std::vector<std::string>{"began 50", "changed 55", "ended", "hover 55"}));

    // Ending far above the strip: hover with nothing.
    events.clear();
    grip->mouseDown();
    mouse = {100, 300};
    grip->mouseUp();
    EXPECT_EQ(events, (std::vector<std::string>{"began 55", "ended", "hover"}));
}

TEST_F(ResizeGripTest, ThePanelEndsADragOnceAndANewHostTakesTheController) {
    auto grip = make();
    grip->mouseDown();
    controller->finishActiveDrag();
    grip->mouseUp();
    EXPECT_EQ(events, (std::vector<std::string>{"began 50", "ended", "hover 50"}));

    events.clear();
    grip->mouseDown();
    auto replacement = make();
    grip->detach();
    EXPECT_EQ(events, (std::vector<std::string>{"began 50", "ended", "hover 50"}));
    EXPECT_EQ(controller->view.lock(), replacement);
}

// ---- Gestures

TEST(GestureMonitorTests, ForceAndMiddleClicksReportOnceWithThePointer) {
    testing::TestPlatform platform;
    std::vector<Point> reports;
    auto installer = std::make_unique<GestureMonitorInstaller>([] { return Point{7, 8}; }, platform.log);
    installer->onGesture = [&](Point p) { reports.push_back(p); };
    // Held at stage 2 pressing harder and softer: one report; back to 1 and down to 2 again: another.
    for (int stage : {1, 2, 2, 2, 1, 2}) {
        installer->pressure(stage);
    }
    EXPECT_EQ(reports.size(), 2u);
    installer->otherMouseDown(3);
    EXPECT_EQ(reports.size(), 2u);

    // A middle click on any window of the application reports, and still reaches the window.
    QWidget window;
    window.resize(50, 50);
    int received = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress)
                ++*count;
            return false;
        }
    } counter(&received);
    window.installEventFilter(&counter);
    window.show();
    QMouseEvent middle(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                       Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &middle);
    EXPECT_EQ(reports, (std::vector<Point>{{7, 8}, {7, 8}, {7, 8}}));
    EXPECT_EQ(received, 1);

    // Gone with its view: nothing more.
    installer.reset();
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &again);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(platform.log.count("force clicks are off"), 1u);
}

} // namespace
} // namespace wrenfold
