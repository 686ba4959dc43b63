#include "ScreenPixels.h"
#include "TaskbarOnX.h"
#include "support/XServer.h"

#include <QImage>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using wrenfold::testing::grabUntil;
using wrenfold::testing::hex;
using wrenfold::testing::Pixels;
using wrenfold::testing::pixelsOf;
using wrenfold::testing::shows;
using wrenfold::testing::startWithSharedEntriesOnSession;
using wrenfold::testing::WrenfoldProcess;
using wrenfold::testing::X11TestClient;
using wrenfold::testing::XvfbOpenboxSession;

// The colours each window's icon is drawn in: far from one another and from the taskbar's greys.
constexpr QRgb kNetWmIconColor = 0xe03030;
constexpr QRgb kHintsIconColor = 0x20a040;
constexpr QRgb kThemedIconColor = 0x3050e0;
// An icon pixmap a window is given only once it shows.
constexpr QRgb kLateIconColor = 0xe0c020;
// The same icon name in hicolor, which the user's theme is looked up before.
constexpr QRgb kHicolorIconColor = 0xd040d0;

// A settings manager of the test's own that names the user's icon theme, as the session's settings daemon
// does (XSETTINGS, one text setting, little-endian).
void serveIconTheme(XvfbOpenboxSession& session, const std::string& theme) {
    std::vector<std::uint8_t> blob{0, 0, 0, 0};
    const auto u32 = [&blob](std::size_t value) {
        for (int i = 0; i < 4; ++i)
            blob.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto padded = [&blob](const std::string& text) {
        blob.insert(blob.end(), text.begin(), text.end());
        while (blob.size() % 4)
            blob.push_back(0);
    };
    const std::string name = "Net/IconThemeName";
    u32(1);                                                                     // serial
    u32(1);                                                                     // settings
    blob.insert(blob.end(), {1, 0, static_cast<std::uint8_t>(name.size()), 0}); // a text setting
    padded(name);
    u32(0); // its last change
    u32(theme.size());
    padded(theme);
    xcb_connection_t* c = session.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t settings = session.atom("_XSETTINGS_SETTINGS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, owner, settings, settings, 8,
                        static_cast<std::uint32_t>(blob.size()), blob.data());
    xcb_set_selection_owner(c, owner, session.atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
}

void writeIcon(const std::filesystem::path& file, QRgb color) {
    std::filesystem::create_directories(file.parent_path());
    QImage icon(128, 128, QImage::Format_RGB32);
    icon.fill(color);
    ASSERT_TRUE(icon.save(QString::fromStdString(file.string()), "PNG"));
}

void writeTheme(const std::filesystem::path& icons, const std::string& theme, const std::string& inherits) {
    std::filesystem::create_directories(icons / theme);
    std::ofstream(icons / theme / "index.theme")
        << "[Icon Theme]\nName=" << theme << "\n"
        << (inherits.empty() ? "" : "Inherits=" + inherits + "\n")
        << "Directories=128x128/apps\n\n[128x128/apps]\nSize=128\nType=Fixed\n";
}

// Each application's chip shows its own icon: the themed one its desktop entry names in the user's icon
// theme, else its window's _NET_WM_ICON (the size nearest the chip's), else its WM_HINTS icon pixmap with its
// mask. Windows come both before the taskbar starts and while it runs, and an icon pixmap given to a window
// already shown replaces what its chip showed. (Until then it showed the stand-in _NET_WM_ICON the
// window manager gives a window without any icon, which the pixmap named later must not lose to.)
TEST(WindowIcons, EveryChipShowsItsApplicationsOwnIcon) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    const auto data = app.home / ".local/share";
    std::filesystem::create_directories(data / "applications");
    std::ofstream(data / "applications/org.example.Tinted.desktop")
        << "[Desktop Entry]\nType=Application\nName=Tinted\nExec=true\nIcon=org.example.tinted\n"
           "StartupWMClass=Tinted\n";
    writeTheme(data / "icons", "Tinted", "hicolor");
    writeTheme(data / "icons", "hicolor", "");
    writeIcon(data / "icons/Tinted/128x128/apps/org.example.tinted.png", kThemedIconColor);
    writeIcon(data / "icons/hicolor/128x128/apps/org.example.tinted.png", kHicolorIconColor);
    serveIconTheme(session, "Tinted");

    const std::string display = session.display().toStdString();
    X11TestClient netWm(display), hints(display), themed(display), late(display);
    ASSERT_EQ(netWm.send("nexticon netwm " + hex(kNetWmIconColor)), "ok");
    ASSERT_NE(netWm.open("Netwmish", "Own icon"), 0u);
    ASSERT_NE(themed.open("Tinted", "Themed"), 0u);
    ASSERT_TRUE(startWithSharedEntriesOnSession(app, session)) << app.errors();
    ASSERT_EQ(hints.send("nexticon hints " + hex(kHintsIconColor)), "ok");
    ASSERT_NE(hints.open("Hintsish", "Hints icon"), 0u);
    const auto lateWindow = late.open("Lateish", "Icon later");
    ASSERT_NE(lateWindow, 0u);

    const QImage strip = grabUntil(session, "Wrenfold strip", [](const QImage& image) {
        return shows(image, kNetWmIconColor) && shows(image, kHintsIconColor) &&
               shows(image, kThemedIconColor);
    });
    app.drain();
    ASSERT_FALSE(strip.isNull()) << app.errors();
    EXPECT_TRUE(shows(strip, kNetWmIconColor)) << "the _NET_WM_ICON's larger size";
    EXPECT_FALSE(shows(strip, ~kNetWmIconColor & 0xffffffu)) << "its 16-pixel size is not the chip's";
    EXPECT_TRUE(shows(strip, kThemedIconColor)) << "the entry's icon in the user's theme";
    EXPECT_FALSE(shows(strip, kHicolorIconColor)) << "the user's theme comes before hicolor";
    // The WM_HINTS icon, with the top left quarter its mask leaves out showing the strip behind it.
    const Pixels hinted = pixelsOf(strip, kHintsIconColor);
    ASSERT_GE(hinted.count, 100);
    const QPoint masked = hinted.box.topLeft() + QPoint(hinted.box.width() / 4, hinted.box.height() / 4);
    const QPoint drawn =
        hinted.box.topLeft() + QPoint(hinted.box.width() * 3 / 4, hinted.box.height() * 3 / 4);
    EXPECT_NE(strip.pixel(masked) & 0xffffffu, strip.pixel(drawn) & 0xffffffu);

    // Its chip shows the window manager's stand-in by now: the icon pixmap it is given replaces that.
    ASSERT_EQ(late.send("icon " + std::to_string(lateWindow) + " hints " + hex(kLateIconColor)), "ok");
    EXPECT_TRUE(shows(grabUntil(session, "Wrenfold strip",
                                [](const QImage& image) { return shows(image, kLateIconColor); }),
                      kLateIconColor))
        << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// With the taskbar running, an icon installed in the user's theme and a desktop entry edited in place to name
// another icon each show once a window is next activated.
TEST(WindowIcons, AnIconInstalledOrAnEntryEditedWhileRunningShowsAtTheNextActivation) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    const auto data = app.home / ".local/share";
    const auto entry = data / "applications/org.example.Tinted.desktop";
    const auto writeEntry = [&entry](const std::string& icon) {
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Tinted\nExec=true\nIcon=" << icon
                             << "\nStartupWMClass=Tinted\n";
    };
    std::filesystem::create_directories(entry.parent_path());
    writeEntry("org.example.tinted");
    writeTheme(data / "icons", "Tinted", "hicolor");
    writeTheme(data / "icons", "hicolor", "");
    writeIcon(data / "icons/hicolor/128x128/apps/org.example.tinted.png", kHicolorIconColor);
    serveIconTheme(session, "Tinted");
    const std::string display = session.display().toStdString();
    X11TestClient themed(display), other(display);
    const auto themedWindow = themed.open("Tinted", "Themed");
    const auto otherWindow = other.open("Otherish", "Other");
    ASSERT_NE(themedWindow, 0u);
    ASSERT_NE(otherWindow, 0u);
    ASSERT_TRUE(startWithSharedEntriesOnSession(app, session)) << app.errors();
    const auto stripShows = [&session](QRgb color) {
        return shows(grabUntil(session, "Wrenfold strip",
                               [color](const QImage& image) { return shows(image, color); }),
                     color);
    };
    ASSERT_TRUE(stripShows(kHicolorIconColor)) << app.errors();

    // The user's theme gains the icon, in a size folder it did not have.
    writeIcon(data / "icons/Tinted/128x128/apps/org.example.tinted.png", kThemedIconColor);
    ASSERT_EQ(themed.send("activate " + std::to_string(themedWindow)), "ok");
    EXPECT_TRUE(stripShows(kThemedIconColor)) << app.errors();

    // The entry names another icon, rewritten in the same file.
    writeIcon(data / "icons/hicolor/128x128/apps/org.example.renamed.png", kLateIconColor);
    writeEntry("org.example.renamed");
    ASSERT_EQ(other.send("activate " + std::to_string(otherWindow)), "ok");
    EXPECT_TRUE(stripShows(kLateIconColor)) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

// A program without a desktop entry kept in the drawer keeps showing its window's icon in the capsule once
// it has quit, and after the taskbar starts again.
TEST(WindowIcons, AKeptProgramWithoutAnEntryKeepsItsIconAfterItQuitsAndAfterARestart) {
    XvfbOpenboxSession session;
    ASSERT_TRUE(session.ready()) << "Xvfb or openbox could not start";
    WrenfoldProcess app;
    std::filesystem::create_directories(app.preferences());
    std::ofstream(app.preferences() / "com.ostrel.wrenfold.v2.json")
        << R"({"drawerBundleIDs": ["x11.keptish"], "keptAppBundleIDsV3": ["x11.keptish"]})";
    const auto capsuleShows = [](const QImage& image) { return shows(image, kNetWmIconColor); };
    std::uint32_t window = 0;
    {
        X11TestClient program(session.display().toStdString());
        ASSERT_EQ(program.send("nexticon netwm " + hex(kNetWmIconColor)), "ok");
        window = program.open("Keptish", "Kept");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(startWithSharedEntriesOnSession(app, session)) << app.errors();
        EXPECT_TRUE(shows(grabUntil(session, "Wrenfold capsule", capsuleShows), kNetWmIconColor))
            << app.errors();
        ASSERT_EQ(program.send("close " + std::to_string(window)), "ok");
    }
    // Gone from the session once the window manager lists it no more.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto listed = session.cardinals(session.root(), "_NET_CLIENT_LIST");
        return std::ranges::find(listed, window) == listed.end();
    }));

    EXPECT_TRUE(shows(grabUntil(session, "Wrenfold capsule", capsuleShows), kNetWmIconColor)) << app.errors();
    ASSERT_TRUE(app.endWith(SIGTERM)) << app.errors();

    // Started again on the same home, with the program nowhere on the session.
    app.err.clear();
    ASSERT_TRUE(startWithSharedEntriesOnSession(app, session)) << app.errors();
    EXPECT_TRUE(shows(grabUntil(session, "Wrenfold capsule", capsuleShows), kNetWmIconColor)) << app.errors();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.errors();
}

} // namespace
