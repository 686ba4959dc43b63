#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include "platform/x11/X11WindowIcons.h"

#include <gtest/gtest.h>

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

    // A 4096 x 4096 icon is read once and kept at the chip's size.
    EXPECT_TRUE(centreIs(read(icon(4096, 4096, 0xffffff00)), 0xffffff00));
}

// Through the desktop: the icon its event thread read for the window, by the window's application.
TEST_F(X11WindowIconTest, TheDesktopKeepsTheIconOfTheApplicationsWindow) {
    const auto window = client->open("IconWindow", "Own icon");
    ASSERT_NE(window, 0u);
    testing::X11PropertyWriter writer(server->display());
    writer.setCardinals(window, "_NET_WM_ICON", icon(48, 48, 0xff0000ff));
    ASSERT_TRUE(iconBecomes("x11.iconwindow", [](const auto& image) { return centreIs(image, 0xff0000ff); }));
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
