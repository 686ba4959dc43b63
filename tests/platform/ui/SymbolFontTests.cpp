#include "platform/ui/SymbolFont.h"

#include "platform/sim/CapturingSystemLog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wrenfold::platform {
namespace {

QImage render(std::string_view name, const QColor& color) {
    QImage image(34, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSymbol(painter, name, QRectF(0, 0, 34, 34), color);
    return image;
}

// Opaque-enough pixels, and whether every one of them has the tint's hue.
struct Ink {
    int pixels = 0;
    bool allTinted = true;
};

Ink inkOf(const QImage& image, const QColor& tint) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            ++ink.pixels;
            ink.allTinted = ink.allTinted && std::abs(pixel.red() - tint.red()) < 40 &&
                            std::abs(pixel.green() - tint.green()) < 40 &&
                            std::abs(pixel.blue() - tint.blue()) < 40;
        }
    }
    return ink;
}

TEST(SymbolFont, EverySymbolTheViewsNameHasAGlyphInTheBundledFont) {
    const auto font = symbolFont(28);
    ASSERT_TRUE(font.has_value()) << "the font travels in the resources";
    const QFontMetrics metrics(*font);
    for (const char* name : {"lock.shield",
                             "exclamationmark.shield",
                             "arrow.clockwise",
                             "xmark.octagon",
                             "folder.badge.plus",
                             "diamond",
                             "square.grid.2x2",
                             "chevron.left",
                             "tray.fill",
                             "exclamationmark.triangle.fill",
                             "rectangle.3.offgrid.fill",
                             "gearshape",
                             "wrench.and.screwdriver",
                             "paperplane",
                             "stethoscope",
                             "info.circle",
                             "circle.lefthalf.filled",
                             "sun.max",
                             "moon",
                             "questionmark.circle",
                             "xmark.circle.fill",
                             "checkmark"}) {
        const auto glyph = symbolGlyph(name);
        ASSERT_TRUE(glyph.has_value()) << name;
        EXPECT_TRUE(metrics.inFontUcs4(*glyph)) << name;
    }
}

TEST(SymbolFont, SymbolIsDrawnInTheColourItIsGiven) {
    for (const QColor tint : {QColor(220, 30, 30), QColor(30, 90, 230)}) {
        const auto ink = inkOf(render("lock.shield", tint), tint);
        // A glyph, not a dot and not a filled box.
        EXPECT_GT(ink.pixels, 100);
        EXPECT_LT(ink.pixels, 34 * 34 * 3 / 4);
        EXPECT_TRUE(ink.allTinted);
    }
}

// Drawn by its glyph, a symbol lands where the same glyph laid out as centred text does, in square, wide and
// tall places and off the pixel grid.
TEST(SymbolFont, SymbolLandsWhereCentredTextPutsIt) {
    for (const QRectF place : {QRectF(0, 0, 34, 34), QRectF(2.5, 1.25, 40, 18), QRectF(6, 0, 14, 30)}) {
        for (const char* name : {"trash", "lock.shield", "chevron.left"}) {
            QImage drawn(48, 36, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QImage text = drawn;
            {
                QPainter painter(&drawn);
                drawSymbol(painter, name, place, Qt::black);
            }
            {
                QPainter painter(&text);
                painter.setFont(
                    *symbolFont(static_cast<int>(std::floor(std::min(place.width(), place.height())))));
                const char32_t codePoint = *symbolGlyph(name);
                painter.drawText(place, Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
            }
            int differing = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    differing += std::abs(drawn.pixelColor(x, y).alpha() - text.pixelColor(x, y).alpha()) > 8;
            EXPECT_GT(inkOf(drawn, Qt::black).pixels, 8) << name;
            EXPECT_EQ(differing, 0) << name << " at " << place.x() << "," << place.y();
        }
    }
}

TEST(SymbolFont, NameWithoutAGlyphDrawsNothingAndIsLoggedOnce) {
    CapturingSystemLog log;
    setSymbolLog(&log);
    EXPECT_EQ(inkOf(render("no.such.symbol", Qt::black), Qt::black).pixels, 0);
    EXPECT_EQ(inkOf(render("no.such.symbol", Qt::black), Qt::black).pixels, 0);
    render("another.missing.symbol", Qt::black);
    setSymbolLog(nullptr);
    EXPECT_EQ(log.count("cannot draw the symbol no.such.symbol"), 1u);
    EXPECT_EQ(log.count("cannot draw the symbol another.missing.symbol"), 1u);
}

} // namespace
} // namespace wrenfold::platform
