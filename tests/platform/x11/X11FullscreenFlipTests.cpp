#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace wrenfold::platform {
namespace {

using X11FullscreenFlipTest = X11DesktopTestBase;

// Flips done while the main loop is busy elsewhere are taken together once it comes to them: the window goes
// from the state its observers last saw to its latest, not through each flip in turn.
TEST_F(X11FullscreenFlipTest, FlipsWaitingForTheMainLoopAreAppliedAsOneChange) {
    const auto window = client->open("Wrenwait", "Waiting");
    const AXElement element(static_cast<Pid>(client->pid()), AXElement::Kind::window, window);
    auto& ax = desktop->accessibility();
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = ax.copyAttributeValue(ax.createApplication(client->pid()), ax::kWindows);
        const auto listed = windows ? windows->elementList() : std::nullopt;
        return listed && std::ranges::find(*listed, element) != listed->end();
    }));
    int resizes = 0;
    auto observer = ax.createObserver(client->pid(), [&](const AXElement&, const std::string& name) {
        resizes += name == ax::kWindowResized ? 1 : 0;
    });
    ASSERT_TRUE(observer);
    ASSERT_EQ((*observer)->addNotification(element, ax::kWindowResized), AXError::success);
    int spaceChanges = 0;
    const auto observation = desktop->workspace().observe(WorkspaceEvent::activeSpaceDidChange,
                                                          [&](const auto&) { ++spaceChanges; });

    // The main loop does not run while the window manager does each flip, one after the other.
    testing::X11PropertyWriter other(server->display());
    const auto fullScreenState = other.atom("_NET_WM_STATE_FULLSCREEN");
    const auto fullScreenNow = [&] {
        auto* reply = xcb_get_property_reply(
            other.xcb(),
            xcb_get_property(other.xcb(), 0, window, other.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
            nullptr);
        if (!reply)
            return false;
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const auto count =
            static_cast<std::size_t>(xcb_get_property_value_length(reply)) / sizeof(xcb_atom_t);
        const bool found = std::find(states, states + count, fullScreenState) != states + count;
        std::free(reply);
        return found;
    };
    constexpr int kFlips = 7;
    const auto id = std::to_string(window);
    for (int flip = 0; flip < kFlips; ++flip) {
        const bool entering = flip % 2 == 0;
        ASSERT_EQ(client->send("fullscreen " + id + (entering ? " 1" : " 0")), "ok");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (fullScreenNow() != entering)
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "flip " << flip << " not done";
    }
    // Retitled after them: once the title shows and the window has been resized, every flip before it has
    // been handled (the size may follow the state a moment later).
    ASSERT_EQ(client->send("title " + id + " Flipped"), "ok");
    ASSERT_TRUE(waitUntil([&] {
        return ax.copyAttributeValue(element, ax::kTitle) == AXValue("Flipped") && spaceChanges > 0 &&
               resizes > 0;
    }));
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kFullScreen), AXValue(true));
    // At once, or in a few parts where the event reader, on a loaded machine, was still behind the server
    // when the main loop came back (the flips it had not read yet follow in later turns); never a change a
    // flip, each of which resizes the window.
    EXPECT_LE(resizes, kFlips / 2);
    EXPECT_LE(spaceChanges, kFlips / 2);
}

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
