#include "X11DesktopTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenfold::platform {
namespace {

using X11PostedKeysTest = X11DesktopTestBase;

constexpr std::uint16_t kKeyN = 45;

// A key posted to an application is typed through XTEST into its window once that has the focus (the test
// client opens a window on Ctrl+N); while another program's window has the focus nothing is typed at all.
TEST_F(X11PostedKeysTest, AKeyIsTypedIntoTheApplicationsFocusedWindowAndNeverIntoAnotherProgram) {
    const auto main = client->open("Wrenkeys", "Main");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(
        waitUntil([&] { return desktop->workspace().runningApplication(client->pid()).has_value(); }));
    auto& windowServer = desktop->windowServer();
    const auto post = [&](Pid pid) {
        for (const bool down : {true, false}) {
            auto event = windowServer.createKeyboardEvent(kKeyN, down);
            ASSERT_TRUE(event);
            event->flags = kCommandFlag;
            windowServer.postKeyboardEvent(pid, *event);
        }
    };

    // Another program's window in front: the key is not typed, and says why.
    testing::X11TestClient other(server->display());
    const auto front = other.open("Wrenother", "Front");
    ASSERT_TRUE(waitUntil([&] {
        const auto app = desktop->workspace().frontmostApplication();
        return app && app->pid == other.pid();
    }));
    post(client->pid());
    EXPECT_TRUE(std::ranges::any_of(
        log.lines(), [](const std::string& line) { return line.contains("[keys] not typed"); }));
    (void)front;

    // Brought forward, it gets Ctrl+N, and opens its new window.
    desktop->workspace().activate(*desktop->workspace().runningApplication(client->pid()), 0);
    post(client->pid());
    const auto opened = client->readLine();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->starts_with("opened ")) << *opened;
    EXPECT_EQ(windowServer.createKeyboardEvent(0xFFFF, true), std::nullopt)
        << "a key this keyboard does not have";
}

} // namespace
} // namespace wrenfold::platform
