#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold::platform {
namespace {

struct SimDesktopFrameResponsesTest : testing::SimDesktopTest {
    Pid pid = launch("com.example.editor");
    WindowNumber window = desktop.openWindow({.owner = pid,
                                              .title = std::string("Notes"),
                                              .frame = Rect(0, 25, 1440, 875),
                                              .snapsBackAfter = 0.1});
    AXElement element = desktop.windowElement(window);

    Rect frame() const { return desktop.window(window)->frame; }
    void run(TimeInterval seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
};

TEST_F(SimDesktopFrameResponsesTest, AnApplicationPutsItsWindowBackAtItsOwnFrameAfterAccessibilityWrites) {
    ASSERT_EQ(ax.setAttributeValue(element, ax::kSize, AXValue(Size{1440, 811})), AXError::success);
    EXPECT_EQ(frame(), Rect(0, 25, 1440, 811)); // the write lands...
    ASSERT_EQ(ax.setAttributeValue(element, ax::kSize, AXValue(Size{1440, 700})), AXError::success);
    run(0.1);
    EXPECT_EQ(frame(), Rect(0, 25, 1440, 875)); // ...and the application undoes every one of them

    // A frame the application (or the user) gives the window is its own from then on.
    desktop.setFrame(window, Rect(100, 100, 800, 600));
    ASSERT_EQ(ax.setAttributeValue(element, ax::kPosition, AXValue(Point{0, 25})), AXError::success);
    run(0.1);
    EXPECT_EQ(frame(), Rect(100, 100, 800, 600));
}

} // namespace
} // namespace wrenfold::platform
