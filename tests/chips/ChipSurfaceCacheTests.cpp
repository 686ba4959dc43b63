#include "chips/ChipSurfaceCache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace wrenfold {
namespace {

const int themeA = 0;
const int themeB = 1;

// The painter a surface is drawn through: moved, scaled and on a device of some pixel ratio.
struct Placement {
    QPointF offset;
    double scale = 1;
    double devicePixelRatio = 1;
    double rotation = 0;
    double opacity = 1;
};

// A translucent pill with a thin rim, as a chip's is.
void paintPill(QPainter& target, const QRectF& bounds) {
    target.setPen(Qt::NoPen);
    target.setBrush(QColor(255, 255, 255, 90));
    target.drawRoundedRect(bounds, 10, 10);
    target.setPen(QPen(QColor(0, 0, 0, 120), 0.5));
    target.setBrush(Qt::NoBrush);
    target.drawRoundedRect(bounds.adjusted(0.25, 0.25, -0.25, -0.25), 9.75, 9.75);
}

// A chip's rim: a half-point ring filled with a vertical gradient, the one fill of its surface.
void paintRim(QPainter& target, const QRectF& bounds) {
    QPainterPath ring;
    ring.addRoundedRect(bounds, 10, 10);
    ring.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255, 200));
    gradient.setColorAt(1, QColor(0, 0, 0, 90));
    target.fillPath(ring, gradient);
}

// Paints the pill (or its rim alone, as one fill) over a backdrop, through `cache` when given.
struct SurfaceScene {
    const QRectF pill{3.25, 4.75, 61.5, 34};
    bool rimOnly = false;
    int renders = 0;

    QImage paint(const Placement& at, ChipSurfaceCache* cache,
                 const ChipSurfaceCache::Content& content = {1}) {
        QImage image(int(120 * at.devicePixelRatio), int(70 * at.devicePixelRatio),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(at.devicePixelRatio);
        image.fill(QColor(90, 120, 200));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(at.offset);
        painter.scale(at.scale, at.scale);
        painter.rotate(at.rotation);
        painter.setOpacity(at.opacity);
        const auto render = [this](QPainter& target) {
            ++renders;
            rimOnly ? paintRim(target, pill) : paintPill(target, pill);
        };
        if (!cache) {
            render(painter);
        } else if (rimOnly) {
            cache->drawOneFill(painter, pill, &themeA, content, render);
        } else {
            cache->draw(painter, pill, &themeA, content, render);
        }
        return image;
    }
};

int maxChannelDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return most;
}

TEST(ChipSurfaceCache, ASurfaceDrawnFromItsImageHasTheDirectPaintsPixels) {
    for (const Placement& at : {Placement{}, Placement{{10.37, 2.61}}, Placement{{7.5, 1.25}, 1.5},
                                Placement{{3.1, 0.4}, 1, 2}, Placement{{5.3, 2.2}, 1.25, 1.5}}) {
        SCOPED_TRACE(::testing::Message() << at.offset.x() << "," << at.offset.y() << " ×" << at.scale << " @"
                                          << at.devicePixelRatio);
        SurfaceScene scene;
        ChipSurfaceCache cache;
        const QImage direct = scene.paint(at, nullptr);
        const QImage first = scene.paint(at, &cache);
        const QImage kept = scene.paint(at, &cache);
        // Rendered once, then copied; compositing a layer rounds a channel by a step or two at most.
        EXPECT_EQ(scene.renders, 2);
        EXPECT_LE(maxChannelDifference(direct, first), 2);
        EXPECT_EQ(maxChannelDifference(first, kept), 0);
        // The pill is there: its middle is lighter than the backdrop.
        EXPECT_GT(kept.pixelColor(kept.width() / 4, kept.height() / 3).red(), 120);
    }
}

TEST(ChipSurfaceCache, AnImageServesTheSameSurfaceMovedByWholePixelsOnly) {
    SurfaceScene scene;
    ChipSurfaceCache cache;
    scene.paint({{10.375, 2.5}}, &cache);
    const QImage moved = scene.paint({{13.375, 4.5}}, &cache);
    EXPECT_EQ(scene.renders, 1);
    EXPECT_LE(maxChannelDifference(moved, scene.paint({{13.375, 4.5}}, nullptr)), 2);
    scene.renders = 0;
    // A sub-pixel move, another scale or other content rasterise differently: each gets its own image.
    scene.paint({{13.5, 4.5}}, &cache);
    scene.paint({{13.375, 4.5}, 1.5}, &cache);
    scene.paint({{10.375, 2.5}}, &cache, {2});
    EXPECT_EQ(scene.renders, 3);
    EXPECT_EQ(cache.size(), 4U);
}

TEST(ChipSurfaceCache, AnAnimatedSurfaceKeepsOneImageAndSurfacesDrawnTogetherKeepTheirOwn) {
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    ChipSurfaceCache cache;
    int renders = 0;
    const auto render = [&renders](QPainter&) { ++renders; };
    // A chip widening over 30 frames: one image at any time, the newest frame's.
    for (int frame = 0; frame < 30; ++frame) {
        cache.draw(painter, QRectF(4, 4, 60 + frame * 1.5, 28), &themeA, {1}, render);
        cache.endPaint();
        EXPECT_EQ(cache.size(), 1U);
    }
    // Chips of the same look but other widths drawn in one paint keep their images, while one of them
    // animates too: only its own frames are rendered.
    renders = 0;
    for (int paint = 0; paint < 5; ++paint) {
        cache.draw(painter, QRectF(4, 4, 80 + paint, 28), &themeA, {1}, render);
        cache.draw(painter, QRectF(100, 4, 120, 28), &themeA, {1}, render);
        cache.draw(painter, QRectF(240, 4, 90, 28), &themeA, {1}, render);
        cache.endPaint();
    }
    EXPECT_EQ(renders, 5 + 2);
    EXPECT_EQ(cache.size(), 3U);
}

// A pill 61.5 points wide at rest, 10 points of radius, at a sub-pixel place, drawn at other widths.
TEST(ChipSurfaceCache, AStretchedPillIsDrawnFromItsRestImageWithTheDirectPaintsPixels) {
    const QRectF rest(10.375, 4.75, 61.5, 34);
    const auto paint = [&rest](double width, ChipSurfaceCache* cache, int& renders) {
        QImage image(140, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(90, 120, 200));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto render = [&renders](QPainter& target, const QRectF& bounds) {
            ++renders;
            paintPill(target, bounds);
        };
        const QRectF bounds(rest.topLeft(), QSizeF(width, rest.height()));
        if (cache) {
            cache->drawStretched(painter, bounds, rest, 10, &themeA, {1}, render);
            cache->endPaint();
        } else {
            render(painter, bounds);
        }
        return image;
    };
    struct Case {
        double width;
        int renders; // into images, besides the direct paint
    };
    // Wider or narrower by whole pixels: the rest image alone. A fraction of a pixel, or so narrow that the
    // halves would cover the rounded ends: rendered at that width.
    for (const Case& c : {Case{61.5, 1}, Case{62.5, 1}, Case{90.5, 1}, Case{45.5, 1}, Case{42.5, 1},
                          Case{70.25, 1}, Case{30.5, 2}}) {
        SCOPED_TRACE(c.width);
        ChipSurfaceCache cache;
        int renders = 0;
        const QImage direct = paint(c.width, nullptr, renders);
        renders = 0;
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_LE(maxChannelDifference(direct, paint(c.width, &cache, renders)), 2);
        }
        EXPECT_EQ(renders, c.renders);
    }
    // A pill animating through those widths back to rest keeps the one image.
    ChipSurfaceCache cache;
    int renders = 0;
    for (const double width : {90.5, 75.5, 62.5, 61.5}) {
        paint(width, &cache, renders);
    }
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(cache.size(), 1U);
}

TEST(ChipSurfaceCache, RotatedOrTranslucentPaintersPaintDirectly) {
    for (const Placement& at : {Placement{{40, 5}, 1, 1, 12}, Placement{{4.5, 3}, 1, 1, 0, 0.5}}) {
        SurfaceScene scene;
        ChipSurfaceCache cache;
        const QImage direct = scene.paint(at, nullptr);
        // A layer drawn translucent would fade the fill and rim as one, not each on its own.
        EXPECT_EQ(maxChannelDifference(direct, scene.paint(at, &cache)), 0);
        EXPECT_EQ(maxChannelDifference(direct, scene.paint(at, &cache)), 0);
        EXPECT_EQ(scene.renders, 3);
        EXPECT_EQ(cache.size(), 0U);
    }
}

TEST(ChipSurfaceCache, ItIsEmptiedOnAThemeChangeDropsIdleSurfacesAndKeepsToItsBudget) {
    SurfaceScene scene;
    ChipSurfaceCache cache;
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const auto render = [](QPainter&) {};
    cache.draw(painter, scene.pill, &themeA, {1}, render);
    cache.draw(painter, scene.pill, &themeA, {2}, render);
    cache.draw(painter, scene.pill, &themeB, {1}, render);
    EXPECT_EQ(cache.size(), 1U);

    // Kept while it was drawn within the last 120 paints.
    for (std::uint64_t i = 0; i < ChipSurfaceCache::kIdlePaints; ++i) {
        cache.endPaint();
    }
    EXPECT_EQ(cache.size(), 1U);
    cache.draw(painter, scene.pill, &themeB, {1}, render);
    cache.draw(painter, scene.pill, &themeB, {3}, render);
    for (std::uint64_t i = 0; i <= ChipSurfaceCache::kIdlePaints; ++i) {
        cache.endPaint();
    }
    EXPECT_EQ(cache.size(), 0U);

    // A surface larger than the budget is painted directly and never kept.
    int renders = 0;
    const auto counted = [&renders](QPainter&) { ++renders; };
    cache.draw(painter, QRectF(0, 0, 4000, 4000), &themeB, {4}, counted);
    cache.draw(painter, QRectF(0, 0, 4000, 4000), &themeB, {4}, counted);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(cache.size(), 0U);
}

TEST(ChipSurfaceCache, AOneFillSurfaceFadesFromOneImageWithTheDirectPaintsPixels) {
    // A fade at one place and at a sub-pixel place and scale: every frame from the one image, within a
    // rounding step or two of the rim filled directly at the frame's opacity.
    for (const Placement& place : {Placement{}, Placement{{10.37, 2.61}, 1.25}}) {
        SCOPED_TRACE(place.scale);
        SurfaceScene scene{.rimOnly = true};
        ChipSurfaceCache cache;
        for (const double opacity : {0.05, 0.3, 0.5, 0.77, 0.96, 1.0}) {
            SCOPED_TRACE(opacity);
            Placement at = place;
            at.opacity = opacity;
            EXPECT_LE(maxChannelDifference(scene.paint(at, nullptr), scene.paint(at, &cache)), 2);
            cache.endPaint();
        }
        EXPECT_EQ(scene.renders, 6 + 1); // each direct paint, and the image once
        EXPECT_EQ(cache.size(), 1U);
        // The fade is over with the first paint that does not draw it, and so is its image.
        cache.endPaint();
        EXPECT_EQ(cache.size(), 0U);
    }
    // Growing as it fades, it keeps the newest frame's image alone.
    SurfaceScene scene{.rimOnly = true};
    ChipSurfaceCache cache;
    for (int frame = 0; frame < 8; ++frame) {
        scene.paint({{4, 3}, 0.88 + frame * 0.015, 1, 0, 0.1 * frame}, &cache);
        cache.endPaint();
    }
    EXPECT_EQ(scene.renders, 8);
    EXPECT_EQ(cache.size(), 1U);
    // A rotated painter still fills it directly.
    const Placement rotated{{40, 5}, 1, 1, 12, 0.5};
    EXPECT_EQ(maxChannelDifference(scene.paint(rotated, nullptr), scene.paint(rotated, &cache)), 0);
    EXPECT_EQ(scene.renders, 10);
}

} // namespace
} // namespace wrenfold
