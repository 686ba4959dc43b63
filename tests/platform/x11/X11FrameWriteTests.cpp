#include "X11DesktopTestBase.h"
#include "accessibility/AXWindowFrameWriter.h"
#include "accessibility/AXWindowReader.h"
#include "platform/host/HostClock.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace wrenfold::platform {
namespace {

// A screen twice as wide as usual, so a window can be moved far from where it was. (This Xvfb's Xinerama lays
// several screens on top of one another, not side by side.)
class X11FrameWriteTest : public X11DesktopTestBase {
protected:
    static void SetUpTestSuite() { server = testing::XServer::start(whyNot, {"2560x800"}).release(); }
    AXElement windowElement(std::uint32_t number) const {
        return AXElement(static_cast<Pid>(client->pid()), AXElement::Kind::window, number);
    }

    HostClock clock;
};

// The write is checked against the server's answer: the frame read back right after the write is where the
// window went, however far behind the window's events are, so a move to the other half of the screen (where a
// second display would be) is a success and the window's reads say so from then on.
TEST_F(X11FrameWriteTest, AWindowMovedToTheOtherScreenIsVerifiedWhereTheServerHasIt) {
    const auto window = client->open("Wrentest", "Travels");
    ASSERT_NE(window, 0u);
    auto& ax = desktop->accessibility();
    const AXWindowReader reader(ax, clock);
    const auto element = windowElement(window);
    // Read once openbox has framed it: a frame read before that loses its decorations' size afterwards.
    const auto serverFrame = [&] { return client->send("geometry " + std::to_string(window)).value_or(""); };
    const auto asText = [](const Rect& frame) {
        return "frame " + std::to_string(static_cast<int>(frame.origin.x)) + " " +
               std::to_string(static_cast<int>(frame.origin.y)) + " " +
               std::to_string(static_cast<int>(frame.size.width)) + " " +
               std::to_string(static_cast<int>(frame.size.height));
    };
    ASSERT_TRUE(waitUntil([&] {
        const auto frame = reader.frame(element, 1);
        return client->isMapped(window) && frame && frame->size.height > 300 &&
               asText(*frame) == serverFrame();
    }));
    const auto before = *reader.frame(element, 1);
    ASSERT_LT(before.origin.x, 1280);

    for (const Rect target : {Rect(1480, 120, before.size.width, before.size.height),
                              Rect(1400, 200, 500, 400), Rect(100, 100, 420, 300)}) {
        const auto written = writeAXWindowFrame(reader, element, target, std::nullopt, 1.0);
        ASSERT_TRUE(written.has_value()) << "failure " << static_cast<int>(written.error().kind) << " at "
                                         << written.error().actual.value_or(Rect()).origin.x << ","
                                         << written.error().actual.value_or(Rect()).origin.y << " "
                                         << written.error().actual.value_or(Rect()).size.width << "x"
                                         << written.error().actual.value_or(Rect()).size.height;
        EXPECT_EQ(*written, target);
        EXPECT_EQ(reader.frame(element, 1), target);
        EXPECT_EQ(serverFrame(), asText(target));
    }
}

// A maximized window given a new place alone (moved to another display, say) is maximized again where it
// went, not left at the size it had before its maximize; a new size still ends the maximize.
TEST_F(X11FrameWriteTest, AMaximizedWindowGivenANewPlaceStaysMaximized) {
    const auto window = client->open("Wrentest", "Zoomed");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntil([&] { return client->isMapped(window); }));
    auto& ax = desktop->accessibility();
    const AXWindowReader reader(ax, clock);
    const auto element = windowElement(window);
    xcb_connection_t* own = xcb_connect(server->display().c_str(), nullptr);
    const auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            own, xcb_intern_atom(own, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    const xcb_atom_t vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const auto maximized = [&] {
        auto* reply = xcb_get_property_reply(
            own, xcb_get_property(own, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr);
        bool found = false;
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            found = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, vertical) !=
                    atoms + xcb_get_property_value_length(reply) / 4;
        }
        std::free(reply);
        return found;
    };
    ASSERT_EQ(client->send("maximize " + std::to_string(window) + " 1"), "ok");
    std::optional<Rect> zoomed;
    ASSERT_TRUE(waitUntil([&] {
        zoomed = reader.frame(element, 1);
        return maximized() && zoomed && zoomed->size.width == 2560;
    }));

    ASSERT_EQ(ax.setAttributeValue(element, ax::kPosition, AXValue(Point{1400, 100})), AXError::success);
    EXPECT_TRUE(maximized());
    // The write waits for the window manager only briefly; a loaded one finishes the maximize after it.
    EXPECT_TRUE(waitUntil([&] { return reader.frame(element, 1) == zoomed; })) << [&] {
        const auto frame = reader.frame(element, 1).value_or(Rect());
        return std::to_string(frame.origin.x) + "," + std::to_string(frame.origin.y) + " " +
               std::to_string(frame.size.width) + "x" + std::to_string(frame.size.height);
    }();

    ASSERT_EQ(ax.setAttributeValue(element, ax::kSize, AXValue(Size{600, 400})), AXError::success);
    EXPECT_FALSE(maximized());
    xcb_disconnect(own);
}

// A window given back its height over a dock's reserved band keeps its top-left corner. The window manager
// keeps a window that grows into the band out of it: asked only for the size, it would push the window up to
// the top of the screen, ten pixels off where it was.
TEST(X11FrameWrite, AWindowGrownBackOverADocksBandKeepsItsCorner) {
    testing::XvfbOpenboxSession session({"1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    QtScheduler scheduler;
    HostProcesses processes;
    CapturingSystemLog log;
    auto connected =
        X11Desktop::connect(session.display().toStdString().c_str(), {scheduler, processes, log, nullptr});
    ASSERT_TRUE(connected) << connected.error();
    auto& ax = (*connected)->accessibility();
    HostClock clock;
    const AXWindowReader reader(ax, clock);
    testing::X11TestClient client(session.display().toStdString());
    const auto window = client.open("Wrentest", "Over the band");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(session.waitUntil([&] { return client.isMapped(window); }));
    const AXElement element(static_cast<Pid>(client.pid()), AXElement::Kind::window, window);

    const Rect tall(10, 10, 1580, 990);
    ASSERT_EQ(client.send("frame " + std::to_string(window) + " 10 10 1580 990"), "ok");
    ASSERT_TRUE(session.waitUntil([&] { return reader.frame(element, 1) == tall; }));
    session.mapBottomDock("panel", 1600, 60);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto area = session.cardinals(session.root(), "_NET_WORKAREA");
        return area.size() >= 4 && area[3] == 940;
    }));

    const Rect shortened(10, 10, 1580, 920);
    EXPECT_EQ(writeAXWindowSize(reader, element, tall, shortened.size.width, shortened.size.height, 1),
              shortened);
    EXPECT_EQ(writeAXWindowFrame(reader, element, tall, shortened, 1), tall);
    EXPECT_EQ(client.send("geometry " + std::to_string(window)), "frame 10 10 1580 990");
}

} // namespace
} // namespace wrenfold::platform
