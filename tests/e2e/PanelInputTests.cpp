#include "TaskbarOnX.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using wrenfold::testing::shownStrips;
using wrenfold::testing::startTaskbar;
using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// The taskbar drawing on a private session, with a client that clicks as the user does (XTEST).
struct ClickableTaskbar {
    XvfbOpenboxSession session;
    WrenfoldProcess app;
    std::unique_ptr<X11TestClient> user;

    bool start(const std::string& settings = "{}") {
        if (!session.ready() || !startTaskbar(app, session, "{\"frame\": [0, 0, 1600, 1000]}", settings))
            return false;
        user = std::make_unique<X11TestClient>(session.display().toStdString());
        return shownStrips(session, 1).size() == 1;
    }

    // The one viewable window named `title`, waited for; 0 when none shows.
    xcb_window_t shown(const std::string& title) {
        xcb_window_t found = XCB_WINDOW_NONE;
        session.waitUntil([&] {
            app.drain();
            for (const xcb_window_t window : session.windowsNamed(title)) {
                if (session.isViewable(window))
                    found = window;
            }
            return found != XCB_WINDOW_NONE;
        });
        return found;
    }

    bool becomesHidden(xcb_window_t window) {
        return session.waitUntil([&] {
            app.drain();
            return !session.isViewable(window);
        });
    }

    bool click(int x, int y) {
        return user->send("click " + std::to_string(x) + " " + std::to_string(y) + " 1") == "ok";
    }

    // The middle of the window's drawing: the capsule's window has 20 pt of margin around what it draws.
    bool clickMiddleOf(xcb_window_t window) {
        const auto frame = session.rootGeometry(window);
        return frame && click(frame->x + frame->width / 2, frame->y + frame->height / 2);
    }
};

constexpr int kOtherHeight = 40;

// Another panel along the whole bottom of the 1600 by 1000 screen, once the window manager took its band
// into the work area.
bool mapOtherPanel(XvfbOpenboxSession& session) {
    session.mapBottomDock("other panel", 1600, kOtherHeight);
    return session.waitUntil([&] {
        const auto area = session.cardinals(session.root(), "_NET_WORKAREA");
        return area.size() >= 4 && area[3] == 1000 - kOtherHeight;
    });
}

TEST(PanelInput, TheCapsuleClosesTheDrawerItOpenedThoughTheDrawersWindowReachesOverIt) {
    ClickableTaskbar taskbar;
    ASSERT_TRUE(taskbar.start()) << taskbar.app.errors();
    const xcb_window_t capsule = taskbar.shown("Wrenfold capsule");
    ASSERT_NE(capsule, XCB_WINDOW_NONE);

    ASSERT_TRUE(taskbar.clickMiddleOf(capsule));
    const xcb_window_t drawer = taskbar.shown("Wrenfold drawer");
    ASSERT_NE(drawer, XCB_WINDOW_NONE) << taskbar.app.errors();
    // The drawer's window (its shadow's margin) covers the capsule's middle.
    const auto drawerFrame = taskbar.session.rootGeometry(drawer);
    const auto capsuleFrame = taskbar.session.rootGeometry(capsule);
    ASSERT_TRUE(drawerFrame && capsuleFrame);
    EXPECT_GT(drawerFrame->bottom(), capsuleFrame->y + capsuleFrame->height / 2);

    // The second click reaches the capsule, which closes the drawer.
    ASSERT_TRUE(taskbar.clickMiddleOf(capsule));
    EXPECT_TRUE(taskbar.becomesHidden(drawer)) << taskbar.app.errors();
    EXPECT_TRUE(taskbar.app.endWith(SIGTERM)) << taskbar.app.errors();
}

TEST(PanelPlacement, TheStripStandsAboveAnotherPanelAlreadyAtTheBottom) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    ASSERT_TRUE(mapOtherPanel(session));
    WrenfoldProcess app;
    ASSERT_TRUE(startTaskbar(app, session, "{\"frame\": [0, 0, 1600, 1000]}")) << app.errors();

    // The strip's band starts 8 pt above the other panel; its reservation covers both.
    std::vector<std::uint32_t> strut;
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        const auto strips = session.windowsNamed("Wrenfold strip");
        strut = strips.empty() ? std::vector<std::uint32_t>{}
                               : session.cardinals(strips.front(), "_NET_WM_STRUT_PARTIAL");
        return strut.size() == 12 && strut[3] == 62 + kOtherHeight;
    })) << (strut.size() == 12 ? strut[3] : 0)
        << app.errors();
    const auto strips = session.windowsNamed("Wrenfold strip");
    ASSERT_FALSE(strips.empty());
    const auto strip = session.rootGeometry(strips.front());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->bottom(), 1000 - kOtherHeight + 12);
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// Beside another panel at the bottom, the capsule's window stops at that panel's band, its clear margin cut
// short there so it neither covers the panel nor takes its clicks, while the capsule stays in line with the
// strip.
TEST(PanelPlacement, TheCapsulesWindowStaysClearOfAnotherPanelsBand) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    ASSERT_TRUE(mapOtherPanel(session));
    WrenfoldProcess app;
    ASSERT_TRUE(startTaskbar(app, session, "{\"frame\": [0, 0, 1600, 1000]}")) << app.errors();
    const auto strips = shownStrips(session, 1);
    ASSERT_EQ(strips.size(), 1u) << app.errors();

    std::optional<XvfbOpenboxSession::Geometry> capsule;
    std::optional<XvfbOpenboxSession::Geometry> strip;
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        strip = session.rootGeometry(strips.front());
        capsule.reset();
        for (const xcb_window_t window : session.windowsNamed("Wrenfold capsule"))
            if (session.isViewable(window))
                capsule = session.rootGeometry(window);
        return strip && strip->bottom() > 1000 - kOtherHeight && capsule &&
               capsule->bottom() <= 1000 - kOtherHeight;
    })) << (capsule ? capsule->bottom() : 0)
        << app.errors();
    ASSERT_TRUE(capsule && strip);
    EXPECT_EQ(capsule->y, strip->y) << "the capsule stands where the strip does";
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A panel that comes after the taskbar: the band it reserves is read as the window manager publishes the new
// work area or lists the panel, whichever comes last, and the strip rises above it.
TEST(PanelPlacement, TheStripRisesAboveAnotherPanelThatComesLater) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    ASSERT_TRUE(startTaskbar(app, session, "{\"frame\": [0, 0, 1600, 1000]}")) << app.errors();
    const auto stripStrut = [&] {
        app.drain();
        const auto strips = session.windowsNamed("Wrenfold strip");
        return strips.empty() ? std::vector<std::uint32_t>{}
                              : session.cardinals(strips.front(), "_NET_WM_STRUT_PARTIAL");
    };
    ASSERT_TRUE(session.waitUntil([&] { return stripStrut().size() == 12; })) << app.errors();
    const auto alone = stripStrut()[3];

    session.mapBottomDock("other panel", 1600, kOtherHeight);
    EXPECT_TRUE(session.waitUntil([&] {
        const auto strut = stripStrut();
        return strut.size() == 12 && strut[3] == alone + kOtherHeight;
    })) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
