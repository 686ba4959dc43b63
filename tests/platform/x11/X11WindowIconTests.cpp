#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include "platform/x11/X11WindowIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace wrenfold::platform {
namespace {

// One icon of _NET_WM_ICON: its size and its pixels, all `argb`.
std::vector<std::uint32_t> icon(std::uint32_t width, std::uint32_t height, std::uint32_t argb) {
    std::vector<std::uint32_t> words{width, height};
    words.resize(2 + std::size_t{width} * height, argb);
    return words;
}

std::vector<std::uint32_t> joined(std::vector<std::uint32_t> first,
                                  const std::vector<std::uint32_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class X11WindowIconTest : public X11DesktopTestBase {
protected:
    // The application's icon as the desktop keeps it, once it is `expected` (nothing: no icon).
    bool iconBecomes(const std::string& bundleIdentifier,
                     const std::function<bool(const std::optional<QImage>&)>& expected) {
        return waitUntil([&] { return expected(desktop->applicationIcon(bundleIdentifier)); });
    }
    static bool centreIs(const std::optional<QImage>& image, QRgb colour) {
        return image && image->size() == QSize(x11::kWindowIconPixels, x11::kWindowIconPixels) &&
               image->pixel(image->width() / 2, image->height() / 2) == colour;
    }
};

// Read as the event thread reads it, from a window no window manager manages (so only the icon's reader
// meets the hostile data).
TEST_F(X11WindowIconTest, AWindowsOwnIconIsReadWithinItsBoundsAndKeptAtTheChipsSize) {
    testing::X11PropertyWriter writer(server->display());
    const auto window = writer.createUnmappedWindow();
    const auto read = [&](const std::vector<std::uint32_t>& words) {
        writer.setCardinals(window, "_NET_WM_ICON", words);
        return x11::readWindowIcon(writer.xcb(), writer.atom("_NET_WM_ICON"), window);
    };
    // The size nearest the chip's: of 16 and 48 pixels, the larger (none is 64), scaled once to 64.
    EXPECT_TRUE(centreIs(read(joined(icon(16, 16, 0xffff0000), icon(48, 48, 0xff0000ff))), 0xff0000ff));
    EXPECT_TRUE(centreIs(read(joined(icon(64, 64, 0xff00ff00), icon(128, 128, 0xff0000ff))), 0xff00ff00));

    struct Hostile {
        const char* what;
        std::vector<std::uint32_t> words;
    };
    const std::vector<Hostile> hostile{
        {"more pixels claimed than held", {100, 100, 0xffffffff, 0xffffffff}},
        {"zero sizes", {0, 0, 0xffffffff}},
        {"65536 x 65536", {65536, 65536, 0xffffffff, 0xffffffff, 0xffffffff}},
        {"a width alone", {16}},
    };
    for (const auto& each : hostile)
        EXPECT_FALSE(read(each.words)) << each.what;
    // A valid icon before a hostile one is still shown: what follows the hostile one cannot be framed.
    EXPECT_TRUE(centreIs(read(joined(icon(8, 8, 0xff00ff00), {100, 100, 1})), 0xff00ff00));

    // An entry larger than a chip draws is passed over unread: a 4096 x 4096 icon alone is none, and the
    // small one after it is the one shown.
    EXPECT_FALSE(read(icon(4096, 4096, 0xffffff00)));
    EXPECT_TRUE(centreIs(read(joined(icon(4096, 4096, 0xffffff00), icon(32, 32, 0xff00ff00))), 0xff00ff00));
}

// Through the desktop: the icon its event thread read for the window, by the window's application.
TEST_F(X11WindowIconTest, TheDesktopKeepsTheIconOfTheApplicationsWindow) {
    const auto window = client->open("IconWindow", "Own icon");
    ASSERT_NE(window, 0u);
    testing::X11PropertyWriter writer(server->display());
    writer.setCardinals(window, "_NET_WM_ICON", icon(48, 48, 0xff0000ff));
    ASSERT_TRUE(iconBecomes("x11.iconwindow", [](const auto& image) { return centreIs(image, 0xff0000ff); }));
}

// The icons of the windows there before the desktop started are read once it has, and their applications are
// told of them as of a changed icon.
TEST_F(X11WindowIconTest, IconsOfWindowsThereBeforeTheStartFollowItAndAreTold) {
    ASSERT_EQ(client->send("nexticon netwm 0000ff"), "ok");
    ASSERT_NE(client->open("EarlyIcon", "Early"), 0u);
    ASSERT_TRUE(iconBecomes("x11.earlyicon", [](const auto& image) { return centreIs(image, 0xff0000ff); }));
    desktop.reset();

    auto connected =
        X11Desktop::connect(server->display().c_str(), {scheduler, processes, log, nullptr, &processes});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    std::vector<std::string> told;
    desktop->observeIconChanges(
        [&](const std::string& bundleIdentifier) { told.push_back(bundleIdentifier); });
    EXPECT_TRUE(waitUntil([&] { return std::ranges::count(told, "x11.earlyicon") == 1; }));
    EXPECT_TRUE(centreIs(desktop->applicationIcon("x11.earlyicon"), 0xff0000ff));
}

TEST_F(X11WindowIconTest, AWindowWithOnlyAnIconPixmapShowsItThroughItsMask) {
    testing::X11PropertyWriter writer(server->display());
    const auto window = writer.createUnmappedWindow();
    writer.setHintsIcon(window, 0xff0000, 32);
    const auto image = x11::readWindowIcon(writer.xcb(), writer.atom("_NET_WM_ICON"), window);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(x11::kWindowIconPixels, x11::kWindowIconPixels));
    // The mask keeps the left half, red; the right half is transparent.
    EXPECT_EQ(QColor::fromRgba(image->pixel(8, 32)), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(image->pixel(56, 32)), 0);
}

// Many windows read together, as the desktop's first reading and a batch of new windows are: each keeps its
// own icon and its hints' icon pixmap in its place, whatever its neighbours hold, a large icon among them.
TEST_F(X11WindowIconTest, IconsReadTogetherEachGoToTheirOwnWindow) {
    testing::X11PropertyWriter writer(server->display());
    std::vector<xcb_window_t> windows;
    const auto window = [&] { return windows.emplace_back(writer.createUnmappedWindow()); };
    writer.setCardinals(window(), "_NET_WM_ICON", icon(48, 48, 0xff0000ff));
    const auto pixmapOnly = writer.setHintsIcon(window(), 0xff0000, 32);
    window(); // no icon at all
    writer.setCardinals(window(), "_NET_WM_ICON", icon(512, 512, 0xffffff00));
    // An own icon that cannot be framed falls back to the pixmap.
    const auto hostile = window();
    writer.setCardinals(hostile, "_NET_WM_ICON", {100, 100, 0xffffffff});
    const auto hostilePixmap = writer.setHintsIcon(hostile, 0xff0000, 32);
    // An own icon goes before the pixmap, which is still reported.
    const auto both = window();
    writer.setCardinals(both, "_NET_WM_ICON", icon(16, 16, 0xff00ff00));
    const auto bothPixmap = writer.setHintsIcon(both, 0xff0000, 32);
    // The same words as the first window's: one icon for both, its pixels shared.
    writer.setCardinals(window(), "_NET_WM_ICON", icon(48, 48, 0xff0000ff));
    windows.push_back(xcb_generate_id(writer.xcb())); // a window that is not there: errors, not replies

    const auto read = x11::readWindowIcons(writer.xcb(), writer.atom("_NET_WM_ICON"), windows);
    ASSERT_EQ(read.size(), windows.size());
    EXPECT_TRUE(centreIs(read[0].icon, 0xff0000ff));
    ASSERT_TRUE(read[1].icon);
    EXPECT_EQ(QColor::fromRgba(read[1].icon->pixel(8, 32)), QColor(255, 0, 0));
    EXPECT_FALSE(read[2].icon);
    EXPECT_TRUE(centreIs(read[3].icon, 0xffffff00));
    ASSERT_TRUE(read[4].icon);
    EXPECT_EQ(QColor::fromRgba(read[4].icon->pixel(8, 32)), QColor(255, 0, 0));
    EXPECT_TRUE(centreIs(read[5].icon, 0xff00ff00));
    ASSERT_TRUE(read[6].icon);
    EXPECT_EQ(read[6].icon->constBits(), read[0].icon->constBits());
    EXPECT_FALSE(read[7].icon);
    const std::vector<xcb_pixmap_t> pixmaps{XCB_NONE,      pixmapOnly, XCB_NONE, XCB_NONE,
                                            hostilePixmap, bothPixmap, XCB_NONE, XCB_NONE};
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].hintsPixmap, pixmaps[i]) << "window " << i;
}

// Windows read one at a time whose icons have the same pixels hold one image; each keeps it until it goes.
TEST(X11WindowIconStore, WindowsWithTheSameIconShareOneImage) {
    const auto filled = [](QRgb colour) {
        QImage image(x11::kWindowIconPixels, x11::kWindowIconPixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    const auto bitsOf = [](const std::optional<QImage>& image) {
        return image ? image->constBits() : nullptr;
    };
    x11::WindowIconStore store;
    store.set(1, filled(0xffff0000));
    store.set(2, filled(0xffff0000));
    store.set(3, filled(0xff0000ff));
    EXPECT_EQ(bitsOf(store.icon(1)), bitsOf(store.icon(2)));
    EXPECT_NE(bitsOf(store.icon(1)), bitsOf(store.icon(3)));
    EXPECT_EQ(store.icon(3)->pixel(0, 0), 0xff0000ffu);

    store.erase(1);
    EXPECT_FALSE(store.icon(1));
    EXPECT_EQ(store.icon(2)->pixel(5, 5), 0xffff0000u);
    store.set(2, filled(0xff0000ff)); // a new icon for the window
    EXPECT_EQ(bitsOf(store.icon(2)), bitsOf(store.icon(3)));
    store.erase(2);
    store.erase(3);
    store.set(4, filled(0xffff0000)); // nothing left over from the windows gone
    EXPECT_EQ(store.icon(4)->pixel(0, 0), 0xffff0000u);
    store.set(4, std::nullopt);
    EXPECT_FALSE(store.icon(4));
}

TEST(X11IconPixmapData, RefusesRowsItDoesNotHoldAndReadsBitmapsInTheServersBitOrder) {
    // 9 x 2 at one bit a pixel, rows padded to 32 bits: 8 bytes. The first pixel of each row set.
    const x11::PixmapLayout bitmap{9, 2, 1, 1, 32, true, true};
    const std::vector<std::uint8_t> rows{0x01, 0, 0, 0, 0x01, 0, 0, 0};
    const auto image = x11::imageFromPixmapData(rows, bitmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image->pixel(1, 1), qRgb(255, 255, 255));
    auto msbFirst = bitmap;
    msbFirst.lsbFirst = false;
    EXPECT_EQ(x11::imageFromPixmapData(rows, msbFirst)->pixel(7, 0), qRgb(0, 0, 0));
    // A row short, an unread depth: nothing.
    EXPECT_FALSE(x11::imageFromPixmapData({rows.begin(), rows.begin() + 7}, bitmap));
    EXPECT_FALSE(x11::imageFromPixmapData(std::vector<std::uint8_t>(64), {4, 4, 16, 16, 32, true, true}));
}

} // namespace
} // namespace wrenfold::platform
