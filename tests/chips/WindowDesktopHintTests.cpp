#include "chips/WindowDesktopHint.h"
#include "support/SimDesktopTest.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using namespace platform;

// A window list row says which desktop a window is on when its display shows another one.
struct WindowDesktopHintTest : testing::SimDesktopTest {
    Displays& displays = desktop.displays();
    std::string uuid = displays.displays().front().uuid;
    Pid mail = launch("com.example.mail");
    SpaceID first = *desktop.currentSpace(display);
    SpaceID second = desktop.addSpace(display);
    WindowNumber here = open(mail, "Here");
    WindowNumber there = openOn(second, "There");

    WindowNumber openOn(SpaceID space, std::string title) {
        SimDesktop::WindowSpec desc;
        desc.owner = mail;
        desc.title = std::move(title);
        desc.space = space;
        return desktop.openWindow(desc);
    }
};

TEST_F(WindowDesktopHintTest, OnlyAWindowOnAnotherDesktopIsNumbered) {
    EXPECT_EQ(otherDesktopNumber(displays, here, uuid), std::nullopt);
    EXPECT_EQ(otherDesktopNumber(displays, there, uuid), 2);
    EXPECT_EQ(titleWithDesktop("There", 2), "There — Desktop 2");

    desktop.switchToSpace(second);
    EXPECT_EQ(otherDesktopNumber(displays, here, uuid), 1);
    EXPECT_EQ(otherDesktopNumber(displays, there, uuid), std::nullopt);

    // On every desktop, unknown to the desktop, or with no number at all: nothing to say.
    desktop.setWindowSpaces(here, {first, second});
    EXPECT_EQ(otherDesktopNumber(displays, here, uuid), std::nullopt);
    EXPECT_EQ(otherDesktopNumber(displays, 999'999, uuid), std::nullopt);
    EXPECT_EQ(otherDesktopNumber(displays, 0, uuid), std::nullopt);
}

} // namespace
} // namespace wrenfold
