// The other docks' bottom bands, read from a real window manager's client list without waiting for the
// server.

#include "platform/host/X11DockBands.h"
#include "support/XvfbOpenboxSession.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <chrono>
#include <future>
#include <set>

namespace wrenfold::platform {
namespace {

using testing::XvfbOpenboxSession;

constexpr int kDockHeight = 40;

struct X11DockBandsTest : ::testing::Test {
    XvfbOpenboxSession session;
    xcb_connection_t* connection = nullptr;
    std::set<WindowNumber> own;
    std::unique_ptr<X11DockBands> bands;
    xcb_window_t dock = XCB_WINDOW_NONE;

    void SetUp() override {
        ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
        connection = xcb_connect(session.display().toStdString().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        bands = std::make_unique<X11DockBands>(
            connection, screen->root, screen->height_in_pixels, 1.0,
            X11DockBands::Atoms{.clientList = session.atom("_NET_CLIENT_LIST"),
                                .strut = session.atom("_NET_WM_STRUT"),
                                .strutPartial = session.atom("_NET_WM_STRUT_PARTIAL")},
            own);
        dock = session.mapBottomDock("other panel", 1600, kDockHeight);
        ASSERT_TRUE(listed(dock, true));
    }
    bool listed(xcb_window_t window, bool is) {
        return session.waitUntil([&] {
            const auto clients = session.cardinals(session.root(), "_NET_CLIENT_LIST");
            return (std::ranges::find(clients, window) != clients.end()) == is;
        });
    }
    void TearDown() override {
        bands.reset();
        if (connection)
            xcb_disconnect(connection);
    }

    // The reading's bands, taken as its replies come in, within the session's deadline.
    std::optional<std::vector<Rect>> collected() {
        const auto deadline = std::chrono::steady_clock::now() + XvfbOpenboxSession::kDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto found = bands->collect())
                return found;
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, 50);
        }
        return std::nullopt;
    }
};

TEST_F(X11DockBandsTest, AReadingFindsTheOtherDocksBandsAndLeavesOutTheCallersOwn) {
    const std::vector<Rect> band{Rect(0, 1000 - kDockHeight, 1600, kDockHeight)};
    EXPECT_EQ(bands->wait(), band);
    bands->request();
    EXPECT_EQ(collected(), band);
    EXPECT_FALSE(bands->isReading());

    own.insert(dock);
    bands->request();
    EXPECT_EQ(collected(), std::vector<Rect>{});
}

// The window manager publishes the work area a new dock changes before it lists the dock: once it is listed,
// a reading of the newcomers asks for its struts, keeps the bands read before for the clients it knows, and
// leaves out those no longer listed. A reading of everyone asked before stays one of everyone.
TEST_F(X11DockBandsTest, AReadingOfTheNewcomersReadsTheClientsListedSinceTheLastReading) {
    const Rect first(0, 1000 - kDockHeight, 1600, kDockHeight);
    EXPECT_EQ(bands->wait(), std::vector<Rect>{first});
    const std::array<std::uint32_t, 12> noStrut{};
    xcb_change_property(session.connection(), XCB_PROP_MODE_REPLACE, dock,
                        session.atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, noStrut.data());
    const xcb_window_t second = session.mapBottomDock("second panel", 800, 60);
    ASSERT_TRUE(listed(second, true));

    bands->request(X11DockBands::Clients::newcomers);
    EXPECT_EQ(collected(), (std::vector<Rect>{Rect(0, 940, 800, 60), first}));

    xcb_unmap_window(session.connection(), second);
    xcb_flush(session.connection());
    ASSERT_TRUE(listed(second, false));
    bands->request(X11DockBands::Clients::newcomers);
    EXPECT_EQ(collected(), std::vector<Rect>{first});

    bands->request();
    bands->request(X11DockBands::Clients::newcomers);
    EXPECT_EQ(collected(), std::vector<Rect>{});
}

// With the server held by another client, asking and looking for the replies come back at once with
// nothing; the reading completes once the server answers again. A reading asked again drops the first.
TEST_F(X11DockBandsTest, AReadingNeverWaitsForAServerThatDoesNotAnswer) {
    xcb_grab_server(session.connection());
    std::free(
        xcb_get_input_focus_reply(session.connection(), xcb_get_input_focus(session.connection()), nullptr));
    auto asked = std::async(std::launch::async, [&] {
        bands->request();
        auto first = bands->collect();
        bands->request();
        return std::pair(first, bands->collect());
    });
    const bool cameBack = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    xcb_ungrab_server(session.connection());
    xcb_flush(session.connection());
    ASSERT_TRUE(cameBack) << "the reading waited for the grabbed server";
    const auto [first, second] = asked.get();
    EXPECT_EQ(first, std::nullopt);
    EXPECT_EQ(second, std::nullopt);
    EXPECT_TRUE(bands->isReading());
    EXPECT_EQ(collected(), (std::vector<Rect>{Rect(0, 1000 - kDockHeight, 1600, kDockHeight)}));
}

} // namespace
} // namespace wrenfold::platform
