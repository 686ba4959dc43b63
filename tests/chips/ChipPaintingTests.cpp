#include "chips/ChipPainting.h"
#include "support/PixelAssertions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>

namespace wrenfold {
namespace {

using testing::near;

// A launcher chip painted alone on a clear canvas, its slot 40 s wide and 54 s high at the origin.
QImage paintLauncher(double s, bool isRunning, const std::optional<std::string>& badge,
                     const VuzeThemeTokens& theme) {
    QImage image(int(60 * s), int(60 * s), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChipPaintStyle style{theme, theme.labelInactive, theme.chipPillFill, nullptr, nullptr};
    paintLauncherChip(painter, QRectF(0, 0, 40 * s, 54 * s), "com.example.player", isRunning, badge, s, {},
                      style);
    return image;
}

QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(int(x), int(y));
}

TEST(ChipPainting, TheBadgeIsARedCircleOrPillAtTheIconsCornerAtTwoHeights) {
    constexpr std::array<int, 4> red{255, 59, 48, 255};
    for (const double s : {1.0, 1.5}) {
        SCOPED_TRACE(s);
        // The icon is 40 s square from (0, 7 s); the badge's top trailing corner sits on the icon's, 5 s
        // lower.
        const double right = 40 * s;
        const double centreY = 7 * s + 5 * s + 8 * s;
        const QImage one = paintLauncher(s, false, "3", VuzeThemeTokens::light());
        // One digit: a circle 16 s across, white text in its middle.
        EXPECT_TRUE(near(at(one, right - 8 * s - 5.5 * s, centreY), red));
        EXPECT_TRUE(near(at(one, right - 8 * s, centreY - 6.5 * s), red));
        EXPECT_FALSE(near(at(one, right - 16 * s - 1.5, centreY), red, 40)); // left of the circle: the icon
        bool white = false;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor c = at(one, right - 8 * s + dx, centreY + dy);
                white = white || (c.red() > 230 && c.green() > 230 && c.blue() > 230);
            }
        }
        EXPECT_TRUE(white);

        // Three characters: a pill wider than the circle, reaching further left.
        const QImage three = paintLauncher(s, false, "128", VuzeThemeTokens::light());
        EXPECT_TRUE(near(at(three, right - 18 * s, centreY - 6 * s), red));
    }
}

TEST(ChipPainting, TheRunningDotSitsUnderTheIconOnlyWhileTheApplicationRuns) {
    struct Case {
        double s;
        const VuzeThemeTokens* theme;
        std::array<int, 4> dot;
    };
    // The theme's dot: black at half opacity in light, white at 0.57 in dark (premultiplied on clear).
    for (const auto& c : {Case{1.0, &VuzeThemeTokens::light(), {0, 0, 0, 128}},
                          Case{1.5, &VuzeThemeTokens::light(), {0, 0, 0, 128}},
                          Case{1.0, &VuzeThemeTokens::dark(), {255, 255, 255, 145}},
                          Case{1.5, &VuzeThemeTokens::dark(), {255, 255, 255, 145}}}) {
        SCOPED_TRACE(c.s);
        // A 4 s dot whose bottom is 4 s above the slot's: its middle 6 s above it, clear of the icon.
        const double y = 54 * c.s - 5.5 * c.s;
        const QImage running = paintLauncher(c.s, true, std::nullopt, *c.theme);
        EXPECT_TRUE(near(at(running, 20 * c.s, y), c.dot, 6));
        EXPECT_EQ(at(running, 20 * c.s + 3 * c.s, y).alpha(), 0);
        const QImage stopped = paintLauncher(c.s, false, std::nullopt, *c.theme);
        EXPECT_EQ(at(stopped, 20 * c.s, y).alpha(), 0);
    }
}

} // namespace
} // namespace wrenfold
