#include "WrenfoldProcess.h"
#include "support/TempDir.h"
#include "support/XServer.h"
#include "support/XvfbOpenboxSession.h"

#include <QProcess>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;

// Whether a shown window of the title is larger than a point (a menu's window is mapped before it is sized).
bool shownNamed(XvfbOpenboxSession& session, const std::string& title) {
    for (const xcb_window_t window : session.windowsNamed(title)) {
        if (!session.isViewable(window))
            continue;
        if (const auto frame = session.rootGeometry(window); frame && frame->width > 1 && frame->height > 1)
            return true;
    }
    return false;
}

bool statusMenuShown(XvfbOpenboxSession& session) {
    return shownNamed(session, "Wrenfold status menu");
}

// A menu of the program other than the status menu (a chip's), while it is shown: the toolkit names an
// untitled window after the program.
bool otherMenuShown(XvfbOpenboxSession& session) {
    return shownNamed(session, "Wrenfold");
}

// The real executable on a private session: another application's window fills the screen, and a client
// clicks as the user does (XTEST).
class StatusMenuOnX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
        other = session.mapMaximizedWindow("Other");
        user.emplace(session.display().toStdString());
    }

    bool start() {
        // The X client libraries keep allocations until exit that are not the program's.
        return app.start({}, {{QStringLiteral("DISPLAY"), session.display()},
                              {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                              {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")}}) &&
               app.waitFor({"[launch] wrenfold started"});
    }

    // The shown window called `title`, once it is mapped.
    std::optional<XvfbOpenboxSession::Geometry> shownGeometry(const std::string& title) {
        std::optional<XvfbOpenboxSession::Geometry> found;
        session.waitUntil([&] {
            app.drain();
            for (const xcb_window_t window : session.windowsNamed(title))
                if (session.isViewable(window))
                    found = session.rootGeometry(window);
            return found.has_value();
        });
        return found;
    }

    bool click(int x, int y, int button) {
        return user->send("click " + std::to_string(x) + " " + std::to_string(y) + " 1 " +
                          std::to_string(button)) == "ok";
    }

    bool becomes(bool (*shown)(XvfbOpenboxSession&), bool expected) {
        return session.waitUntil([&] {
            app.drain();
            return shown(session) == expected;
        });
    }

    bool closeWithEscape() { return user->send("keys ff1b") == "ok" && becomes(statusMenuShown, false); }

    XvfbOpenboxSession session;
    xcb_window_t other = XCB_NONE;
    std::optional<X11TestClient> user;
    WrenfoldProcess app;
};

// Without a system tray the strip's empty ends are where the status menu is: a right click at either end of
// the bar opens it, while a right click on a chip opens that chip's own menu.
TEST_F(StatusMenuOnX, WithoutATrayARightClickOnEitherEmptyEndOfTheStripOpensTheStatusMenu) {
    ASSERT_TRUE(start()) << app.errors();
    ASSERT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    const auto strip = shownGeometry("Wrenfold strip");
    ASSERT_TRUE(strip) << app.errors();
    // The strip's window is its bar with a margin of 20 on every side; the bar's ends are empty for 20 at the
    // bar's scale, its chips lie between them.
    const int middle = strip->y + strip->height / 2;
    for (const int x : {strip->x + 20 + 4, strip->x + strip->width - 20 - 4}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(click(x, middle, kRightButton));
        EXPECT_TRUE(becomes(statusMenuShown, true)) << app.errors();
        EXPECT_TRUE(closeWithEscape()) << app.errors();
    }
    // The first chip, past the bar's empty end.
    const double scale = (strip->height - 40) / 54.0;
    ASSERT_TRUE(click(strip->x + 20 + static_cast<int>(20 * scale) + 10, middle, kRightButton));
    EXPECT_TRUE(becomes(otherMenuShown, true)) << app.errors();
    EXPECT_FALSE(statusMenuShown(session));
    ASSERT_EQ(user->send("keys ff1b"), "ok");
    EXPECT_TRUE(becomes(otherMenuShown, false)) << app.errors();

    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// The keys the status menu's rows show work while it is open: Ctrl+, opens the settings and Ctrl+Q quits.
TEST_F(StatusMenuOnX, TheKeysItsRowsShowWorkWhileItIsOpen) {
    ASSERT_TRUE(start()) << app.errors();
    ASSERT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    const auto strip = shownGeometry("Wrenfold strip");
    ASSERT_TRUE(strip) << app.errors();
    // The bar's empty left end, where a right click opens the status menu.
    const auto openMenu = [&] {
        return click(strip->x + 20 + 4, strip->y + strip->height / 2, kRightButton) &&
               becomes(statusMenuShown, true);
    };
    const auto tapWithCtrl = [&](int keysym) {
        return user->send("tap " + std::to_string(keysym) + " " + std::to_string(XK_Control_L)) == "ok";
    };
    ASSERT_TRUE(openMenu()) << app.errors();
    ASSERT_TRUE(tapWithCtrl(XK_comma));
    EXPECT_TRUE(becomes(statusMenuShown, false)) << app.errors();
    EXPECT_TRUE(becomes([](XvfbOpenboxSession& s) { return shownNamed(s, "General"); }, true))
        << app.errors();

    ASSERT_TRUE(openMenu()) << app.errors();
    ASSERT_TRUE(tapWithCtrl(XK_q));
    EXPECT_TRUE(app.endsCleanly()) << app.errors();
}

// The settings window opens again however it was closed: by the window manager (its close button's
// WM_DELETE_WINDOW) or by another X client destroying it, which the toolkit hears only as an unmapping.
TEST_F(StatusMenuOnX, TheSettingsOpenAgainAfterTheirWindowWasClosedOrDestroyed) {
    ASSERT_TRUE(start()) << app.errors();
    ASSERT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    const auto strip = shownGeometry("Wrenfold strip");
    ASSERT_TRUE(strip) << app.errors();
    const auto settingsShown = [](XvfbOpenboxSession& s) { return shownNamed(s, "General"); };
    const auto openSettings = [&] {
        return click(strip->x + 20 + 4, strip->y + strip->height / 2, kRightButton) &&
               becomes(statusMenuShown, true) &&
               user->send("tap " + std::to_string(XK_comma) + " " + std::to_string(XK_Control_L)) == "ok" &&
               becomes(settingsShown, true);
    };
    const auto settingsWindow = [&] {
        for (const xcb_window_t window : session.windowsNamed("General"))
            if (session.isViewable(window))
                return window;
        return xcb_window_t{XCB_NONE};
    };
    const auto closeByTheWindowManager = [&](xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = session.atom("_NET_CLOSE_WINDOW");
        message.data.data32[1] = 2; // asked by a pager, as the user's click on the frame is
        xcb_send_event(session.connection(), 0, session.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(session.connection());
        return true;
    };
    const auto destroyByAnotherClient = [&](xcb_window_t window) {
        return user->send("close " + std::to_string(window)) == "ok";
    };
    const std::vector<std::pair<const char*, std::function<bool(xcb_window_t)>>> ways{
        {"closed by the window manager", closeByTheWindowManager},
        {"destroyed by another client", destroyByAnotherClient},
        {"closed by the window manager again", closeByTheWindowManager}};
    ASSERT_TRUE(openSettings()) << app.errors();
    for (const auto& [how, close] : ways) {
        SCOPED_TRACE(how);
        const xcb_window_t window = settingsWindow();
        ASSERT_NE(window, xcb_window_t{XCB_NONE});
        ASSERT_TRUE(close(window));
        ASSERT_TRUE(becomes(settingsShown, false)) << app.errors();
        // A loaded machine may lose the first key to a menu still taking the keyboard; what is checked is
        // that the settings come back at all, as they never did once their window was destroyed.
        EXPECT_TRUE(openSettings() || (closeWithEscape() && openSettings())) << app.errors();
    }
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// While the show/hide shortcut's recorder records, it holds the keyboard: a combination another program has
// grabbed on the root reaches it all the same, and the settings tell it is taken, where the combination used
// to go to its taker and leave the field at the held modifiers until Escape.
TEST_F(StatusMenuOnX, TheShortcutRecorderHearsACombinationAnotherProgramHasTaken) {
    constexpr int kControlAndAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    ASSERT_EQ(user->send("grabkey " + std::to_string(XK_k) + " " + std::to_string(kControlAndAlt)), "ok");
    ASSERT_TRUE(start()) << app.errors();
    ASSERT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    const auto strip = shownGeometry("Wrenfold strip");
    ASSERT_TRUE(strip) << app.errors();
    ASSERT_TRUE(click(strip->x + 20 + 4, strip->y + strip->height / 2, kRightButton));
    ASSERT_TRUE(becomes(statusMenuShown, true)) << app.errors();
    ASSERT_EQ(user->send("tap " + std::to_string(XK_comma) + " " + std::to_string(XK_Control_L)), "ok");
    const auto settings = shownGeometry("General");
    ASSERT_TRUE(settings) << app.errors();
    // The recorder: the field at the trailing end of the shortcut's row, the card's fourth.
    ASSERT_TRUE(click(settings->x + settings->width - 60, settings->y + 266, kLeftButton));
    // The click may not have started the recording when the first combination comes; one that comes before
    // goes to its taker and changes nothing, so the combination is typed again until the settings answer.
    const auto takenTold = [&] {
        return user->send("tap " + std::to_string(XK_k) + " " + std::to_string(XK_Control_L) + " " +
                          std::to_string(XK_Alt_L)) == "ok" &&
               session.waitUntil(
                   [&] {
                       app.drain();
                       return shownNamed(session, "Couldn’t Register the Shortcut");
                   },
                   std::chrono::seconds(2));
    };
    EXPECT_TRUE(takenTold() || takenTold() || takenTold()) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A panel of another desktop with only a system tray (XEmbed), along the top of the screen, on a background
// of `colour` ("#rrggbb").
class TrayPanel {
public:
    TrayPanel(const XvfbOpenboxSession& session, const std::string& colour) {
        const auto config = folder_ / "tint2rc";
        std::ofstream(config) << "rounded = 0\nborder_width = 0\nbackground_color = " << colour
                              << " 100\nborder_color = " << colour
                              << " 100\n"
                                 "panel_items = S\npanel_position = top center horizontal\n"
                                 "panel_size = 400 40\npanel_background_id = 1\npanel_padding = 4 4 4\n"
                                 "strut_policy = none\nsystray_background_id = 1\nsystray_padding = 4 4 4\n"
                                 "systray_icon_size = 24\n";
        process_.setProcessEnvironment(session.environment());
        // It reports what it does as it goes; an unread pipe would fill and stop it.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("tint2"),
                       {QStringLiteral("-c"), QString::fromStdString(config.string())});
    }
    ~TrayPanel() {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(10000);
    }
    TrayPanel(const TrayPanel&) = delete;
    TrayPanel& operator=(const TrayPanel&) = delete;

    bool started() { return process_.waitForStarted(10000); }

private:
    wrenfold::testing::TempDir folder_;
    QProcess process_;
};

// The window that owns the screen's tray, as a tray host announces itself; none before one runs.
xcb_window_t trayOwner(const XvfbOpenboxSession& session) {
    auto* reply = xcb_get_selection_owner_reply(
        session.connection(),
        xcb_get_selection_owner(session.connection(), session.atom("_NET_SYSTEM_TRAY_S0")), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return owner;
}

// The shown windows of the process `pid` that the tray panel embedded.
std::vector<xcb_window_t> embeddedWindowsOf(const XvfbOpenboxSession& session, std::uint32_t pid) {
    std::vector<xcb_window_t> found;
    std::vector<xcb_window_t> pending = session.windowsNamed("tint2");
    while (!pending.empty()) {
        const xcb_window_t window = pending.back();
        pending.pop_back();
        auto* tree =
            xcb_query_tree_reply(session.connection(), xcb_query_tree(session.connection(), window), nullptr);
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t child = children[i];
            if (session.cardinals(child, "_NET_WM_PID") == std::vector<std::uint32_t>{pid} &&
                session.isViewable(child))
                found.push_back(child);
            pending.push_back(child);
        }
        std::free(tree);
    }
    return found;
}

// How many pixels of the screen's rectangle are near white and how many near black.
std::pair<int, int> brightAndDarkPixels(const XvfbOpenboxSession& session,
                                        const XvfbOpenboxSession::Geometry& area) {
    auto* image = xcb_get_image_reply(
        session.connection(),
        xcb_get_image(session.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, session.root(),
                      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
                      static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height), ~0u),
        nullptr);
    std::pair<int, int> counts{0, 0};
    if (image && image->depth == 24) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const int length = xcb_get_image_data_length(image) / 4;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t pixel = pixels[i];
            const int red = static_cast<int>((pixel >> 16) & 0xff);
            const int green = static_cast<int>((pixel >> 8) & 0xff);
            const int blue = static_cast<int>(pixel & 0xff);
            if (red > 200 && green > 200 && blue > 200)
                ++counts.first;
            else if (red < 60 && green < 60 && blue < 60)
                ++counts.second;
        }
    }
    std::free(image);
    return counts;
}

// A tray panel of `colour` and the program beside it.
class TrayAndProgram : public StatusMenuOnX {
protected:
    // Starts both; the program's window that the tray embedded, none when either fails.
    std::optional<xcb_window_t> startWithTray(const std::string& colour) {
        tray.emplace(session, colour);
        if (!tray->started() || !session.waitUntil([&] { return trayOwner(session) != XCB_WINDOW_NONE; })) {
            ADD_FAILURE() << "no tray came up";
            return std::nullopt;
        }
        if (!start()) {
            ADD_FAILURE() << app.errors();
            return std::nullopt;
        }
        std::vector<xcb_window_t> icons;
        if (!session.waitUntil([&] {
                app.drain();
                icons = embeddedWindowsOf(session, static_cast<std::uint32_t>(app.process.processId()));
                return icons.size() == 1;
            })) {
            ADD_FAILURE() << "the tray embedded no icon of the program: " << app.errors();
            return std::nullopt;
        }
        return icons.front();
    }

    std::optional<TrayPanel> tray;
};

// A tray that starts after the taskbar (the session starts its programs in any order) gets the status item.
TEST_F(TrayAndProgram, ATrayThatComesLaterGetsTheStatusItem) {
    ASSERT_TRUE(start()) << app.errors();
    ASSERT_TRUE(app.waitFor({"no system tray"})) << app.errors();
    tray.emplace(session, "#000000");
    ASSERT_TRUE(tray->started());
    EXPECT_TRUE(session.waitUntil([&] {
        app.drain();
        return embeddedWindowsOf(session, static_cast<std::uint32_t>(app.process.processId())).size() == 1;
    })) << "the tray embedded no icon of the program: "
        << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

struct StatusItemInATray : TrayAndProgram, ::testing::WithParamInterface<const char*> {};

// With a tray the status item is its icon, embedded in the tray and seen on a dark and on a light panel alike
// (white bars in a dark outline).
TEST_P(StatusItemInATray, IsEmbeddedAndShowsOnADarkOrALightTray) {
    const auto embedded = startWithTray(GetParam());
    ASSERT_TRUE(embedded);
    EXPECT_FALSE(app.wrote("no system tray")) << app.errors();
    std::optional<XvfbOpenboxSession::Geometry> icon;
    std::pair<int, int> brightAndDark;
    ASSERT_TRUE(session.waitUntil([&] {
        icon = session.rootGeometry(*embedded);
        if (!icon || icon->width < 16 || icon->height < 16)
            return false;
        brightAndDark = brightAndDarkPixels(session, *icon);
        return brightAndDark.first > 20 && brightAndDark.second > 20;
    })) << "the icon does not show: "
        << brightAndDark.first << " bright, " << brightAndDark.second << " dark pixels";

    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

INSTANTIATE_TEST_SUITE_P(DarkAndLight, StatusItemInATray, ::testing::Values("#000000", "#ffffff"));

using StatusItemClick = TrayAndProgram;

// A left or a right click on the tray icon opens the status menu, which stays open through the refresh of its
// rows that follows until Escape or a click outside it: on another window, on the tray, on the desktop.
TEST_F(StatusItemClick, OpensTheStatusMenuUntilEscapeOrAClickOutside) {
    const auto embedded = startWithTray("#000000");
    ASSERT_TRUE(embedded);
    std::optional<XvfbOpenboxSession::Geometry> icon;
    ASSERT_TRUE(session.waitUntil([&] {
        icon = session.rootGeometry(*embedded);
        return icon && icon->width >= 16 && icon->height >= 16;
    }));
    const auto panels = session.windowsNamed("tint2");
    ASSERT_FALSE(panels.empty());
    const auto panel = session.rootGeometry(panels.front());
    ASSERT_TRUE(panel);

    const auto escape = [&] { return user->send("keys ff1b") == "ok"; };
    // The other window fills the screen; the menu hangs below the icon at the top.
    const auto clickOtherWindow = [&] { return click(200, 700, kLeftButton); };
    // The panel's top right corner, above and beside the menu.
    const auto clickTray = [&] { return click(panel->x + panel->width - 3, panel->y + 2, kLeftButton); };
    const auto clickDesktop = [&] {
        xcb_unmap_window(session.connection(), other);
        xcb_flush(session.connection());
        return session.waitUntil([&] { return !session.isViewable(other); }) && click(200, 700, kLeftButton);
    };
    struct Case {
        int button;
        const char* closedBy;
        std::function<bool()> close;
    };
    const std::vector<Case> cases{{kRightButton, "Escape", escape},
                                  {kLeftButton, "Escape", escape},
                                  {kLeftButton, "a click on another window", clickOtherWindow},
                                  {kRightButton, "a click on the tray", clickTray},
                                  {kLeftButton, "a click on the desktop", clickDesktop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + ", closed by " + c.closedBy);
        ASSERT_TRUE(click(icon->x + icon->width / 2, icon->y + icon->height / 2, c.button));
        ASSERT_TRUE(becomes(statusMenuShown, true)) << app.errors();
        // Still open a while later: had the refresh taken the menu's window down, the menu would have lost
        // the keyboard and the toolkit, seeing the program inactive 400 ms on, would have closed it.
        session.waitUntil(
            [&] {
                app.drain();
                return false;
            },
            std::chrono::milliseconds(700));
        EXPECT_TRUE(statusMenuShown(session)) << "the status menu closed by itself";
        ASSERT_TRUE(c.close());
        EXPECT_TRUE(becomes(statusMenuShown, false)) << app.errors();
    }

    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
