#include "X11DesktopTestBase.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace wrenfold::platform {
namespace {

using X11FullscreenFlipTest = X11DesktopTestBase;

// A window flipping in and out of full screen as fast as a client can: every Space change's observer asks
// for the displays and the Spaces, and gets its answer from what the events keep, without a request to the
// server (held here by another client's grab, which would hold any request on the main thread with it).
// The flips of one batch of events switch Spaces once, and the last reading is the window's last state.
TEST_F(X11FullscreenFlipTest, FlipsSwitchSpacesOnceABatchAndTheirObserversNeverWaitForTheServer) {
    const auto window = client->open("Wrenflip", "Flipping");
    ASSERT_TRUE(waitUntil([&] {
        return desktop->windowServer()
                   .copyWindowListOfProcess(client->pid())
                   .value_or(std::vector<WindowListEntry>{})
                   .size() == 1;
    }));
    auto& displays = desktop->displays();
    int spaceChanges = 0;
    const auto observation =
        desktop->workspace().observe(WorkspaceEvent::activeSpaceDidChange, [&](const auto&) {
            ++spaceChanges;
            (void)displays.displays();
            (void)displays.copyManagedDisplaySpaces();
            (void)displays.copySpacesForWindows(0, {static_cast<WindowNumber>(window)});
        });

    constexpr int kFlips = 500;
    const auto id = std::to_string(window);
    for (int flip = 0; flip < kFlips; ++flip)
        ASSERT_EQ(client->send("fullscreen " + id + (flip % 2 == 0 ? " 1" : " 0")), "ok");
    const AXElement element(static_cast<Pid>(client->pid()), AXElement::Kind::window, window);
    const auto fullScreen = [&] {
        const auto value = desktop->accessibility().copyAttributeValue(element, ax::kFullScreen);
        return value ? value->boolValue() : std::nullopt;
    };
    // The window manager has the last flip done once it answers the client's own read after it.
    ASSERT_TRUE(client->send("geometry " + id).has_value());
    EXPECT_TRUE(waitUntil([&] { return spaceChanges > 0 && fullScreen() == false; }));
    EXPECT_LT(spaceChanges, kFlips);

    // Another client grabs the server: nothing but that client is served until it lets go.
    xcb_connection_t* grabber = xcb_connect(server->display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(grabber));
    xcb_grab_server(grabber);
    std::free(xcb_get_input_focus_reply(grabber, xcb_get_input_focus(grabber), nullptr));
    auto answered = std::async(std::launch::async, [&] {
        const auto listed = displays.displays();
        const auto spaces = displays.copyManagedDisplaySpaces();
        const auto ofWindow = displays.copySpacesForWindows(0, {static_cast<WindowNumber>(window)});
        return !listed.empty() && spaces.has_value() && ofWindow.has_value();
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    xcb_ungrab_server(grabber);
    xcb_flush(grabber);
    EXPECT_TRUE(inTime) << "the displays and Spaces were asked of the server";
    EXPECT_TRUE(answered.get());
    xcb_disconnect(grabber);
}

} // namespace
} // namespace wrenfold::platform
