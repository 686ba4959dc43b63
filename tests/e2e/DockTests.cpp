#include "TaskbarOnX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using wrenfold::testing::shownStrips;
using wrenfold::testing::startTaskbar;
using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::XvfbOpenboxSession;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
// The strip's band reaches from 8 pt above the bottom edge to the standard height (54) above that.
constexpr std::uint32_t kReservedHeight = 62;

TEST(Dock, TheStripIsADockOnEveryDesktopAndMaximizedWindowsStopAboveIt) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    ASSERT_TRUE(startTaskbar(app, session, "{\"frame\": [0, 0, 1600, 1000]}")) << app.errors();

    const auto strips = shownStrips(session, 1);
    app.drain();
    ASSERT_EQ(strips.size(), 1u) << app.errors();
    const xcb_window_t strip = strips.front();
    EXPECT_EQ(session.cardinals(strip, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{session.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_EQ(session.cardinals(strip, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0xFFFFFFFF});
    // The window manager lists the states it applies (it keeps a window on every desktop by its desktop).
    const auto states = session.cardinals(strip, "_NET_WM_STATE");
    for (const char* state :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::ranges::find(states, session.atom(state)), states.end()) << state;
    EXPECT_EQ(session.cardinals(strip, "_NET_WM_STRUT_PARTIAL"),
              (std::vector<std::uint32_t>{0, 0, 0, kReservedHeight, 0, 0, 0, 0, 0, 0, 0, kScreenWidth - 1}));
    EXPECT_EQ(session.cardinals(strip, "_NET_WM_STRUT"),
              (std::vector<std::uint32_t>{0, 0, 0, kReservedHeight}));
    // The capsule is a dock too; only the strip reserves the band.
    const auto capsules = session.windowsNamed("Wrenfold capsule");
    ASSERT_EQ(capsules.size(), 1u);
    EXPECT_EQ(session.cardinals(capsules.front(), "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{session.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    EXPECT_TRUE(session.cardinals(capsules.front(), "_NET_WM_STRUT_PARTIAL").empty());
    // The window manager kept the strip where the taskbar put it: 12 pt below the bottom edge.
    const auto stripGeometry = session.rootGeometry(strip);
    ASSERT_TRUE(stripGeometry);
    EXPECT_EQ(stripGeometry->bottom(), kScreenHeight + 12);

    const xcb_window_t maximized = session.mapMaximizedWindow("maximized");
    std::optional<XvfbOpenboxSession::Geometry> frame;
    // Maximized: the frame spans the screen's width and stops at the band.
    EXPECT_TRUE(session.waitUntil([&] {
        frame = session.rootGeometry(session.frameOf(maximized));
        return frame && frame->width == kScreenWidth;
    }));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bottom(), kScreenHeight - static_cast<int>(kReservedHeight));
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

TEST(Dock, EachOfTwoScreensGetsAStripThatReservesItsOwnBand) {
    XvfbOpenboxSession session({"1600x1000", "1600x1000"});
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    ASSERT_TRUE(startTaskbar(app, session,
                             "{\"frame\": [0, 0, 1600, 1000]}, {\"frame\": [1600, 0, 1600, 1000]}",
                             R"({"com.corvelle.taskbarScreen.mode": "allScreens"})"))
        << app.errors();

    const auto strips = shownStrips(session, 2);
    app.drain();
    ASSERT_EQ(strips.size(), 2u) << app.errors();
    std::vector<std::vector<std::uint32_t>> struts;
    for (const xcb_window_t strip : strips)
        struts.push_back(session.cardinals(strip, "_NET_WM_STRUT_PARTIAL"));
    std::ranges::sort(struts);
    EXPECT_EQ(struts, (std::vector<std::vector<std::uint32_t>>{
                          {0, 0, 0, kReservedHeight, 0, 0, 0, 0, 0, 0, 0, kScreenWidth - 1},
                          {0, 0, 0, kReservedHeight, 0, 0, 0, 0, 0, 0, kScreenWidth, 2 * kScreenWidth - 1}}));
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace

namespace {

// Where the compositor offers a blur behind windows, the glass band under the strip asks for it over its
// whole window; elsewhere it asks for nothing and keeps its own material. The offer is followed: the region
// comes when the window manager lists the blur or the compositor announces it, and goes when it stops.
TEST(Dock, TheGlassBandAsksForTheCompositorsBlurOnlyWhereOneIsOffered) {
    enum class Offer { announcedOnTheRoot, listedAsSupported };
    const struct {
        Offer offer;
        bool offeredAtStart;
        const char* name;
    } cases[] = {{Offer::announcedOnTheRoot, true, "announced at start"},
                 {Offer::listedAsSupported, true, "listed at start"},
                 {Offer::listedAsSupported, false, "listed while running"}};
    for (const auto& [offer, offeredAtStart, name] : cases) {
        SCOPED_TRACE(name);
        XvfbOpenboxSession session;
        ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
        const xcb_atom_t blur = session.atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
        const xcb_atom_t supported = session.atom("_NET_SUPPORTED");
        std::vector<xcb_atom_t> supportedBefore;
        {
            auto* reply = xcb_get_property_reply(
                session.connection(),
                xcb_get_property(session.connection(), 0, session.root(), supported, XCB_ATOM_ATOM, 0, 4096),
                nullptr);
            if (reply && reply->format == 32) {
                const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                supportedBefore.assign(data, data + xcb_get_property_value_length(reply) / 4);
            }
            std::free(reply);
        }
        ASSERT_FALSE(supportedBefore.empty()) << "the window manager lists what it supports";
        const auto setOffer = [&](bool offered) {
            if (offer == Offer::announcedOnTheRoot) {
                // As a compositor's blur announces itself: a property of the blur's name on the root window.
                const std::uint8_t mark = 0;
                if (offered)
                    xcb_change_property(session.connection(), XCB_PROP_MODE_REPLACE, session.root(), blur,
                                        blur, 8, 1, &mark);
                else
                    xcb_delete_property(session.connection(), session.root(), blur);
            } else {
                auto listed = supportedBefore;
                if (offered)
                    listed.push_back(blur);
                xcb_change_property(session.connection(), XCB_PROP_MODE_REPLACE, session.root(), supported,
                                    XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(listed.size()),
                                    listed.data());
            }
            xcb_flush(session.connection());
        };
        if (offeredAtStart)
            setOffer(true);
        WrenfoldProcess app;
        const auto scenario = app.home / "desktop.json";
        std::ofstream(scenario)
            << R"({"accessibilityTrusted": true, "displays": [{"frame": [0, 0, 1600, 1000]}]})";
        ASSERT_TRUE(app.start({QStringLiteral("--scenario"), QString::fromStdString(scenario.string())},
                              {{QStringLiteral("DISPLAY"), session.display()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("VUZE_LIQUID_GLASS_WINDOW_BLUR"), QStringLiteral("20")},
                               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}))
            << app.errors();
        ASSERT_EQ(shownStrips(session, 1).size(), 1u) << app.errors();
        xcb_window_t glass = XCB_NONE;
        ASSERT_TRUE(session.waitUntil([&] {
            for (const xcb_window_t window : session.windowsNamed("Wrenfold glass"))
                if (session.isViewable(window))
                    glass = window;
            return glass != XCB_NONE &&
                   (!offeredAtStart || !session.cardinals(glass, "_KDE_NET_WM_BLUR_BEHIND_REGION").empty());
        })) << app.errors();
        const auto geometry = session.rootGeometry(glass);
        ASSERT_TRUE(geometry);
        const std::vector<std::uint32_t> whole{0, 0, std::uint32_t(geometry->width),
                                               std::uint32_t(geometry->height)};
        const auto region = [&] { return session.cardinals(glass, "_KDE_NET_WM_BLUR_BEHIND_REGION"); };
        if (offeredAtStart) {
            EXPECT_EQ(region(), whole);
        } else {
            // Asked for as the window showed, but not set where nothing blurs; set once the blur is offered.
            EXPECT_TRUE(region().empty());
            setOffer(true);
            EXPECT_TRUE(session.waitUntil([&] { return region() == whole; })) << app.errors();
        }
        setOffer(false);
        EXPECT_TRUE(session.waitUntil([&] { return region().empty(); })) << app.errors();
        EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
    }
}

} // namespace
