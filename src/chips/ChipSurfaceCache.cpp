#include "chips/ChipSurfaceCache.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace wrenfold {

namespace {

// The world transform that maps an image's pixels one to one onto the device's from `origin`, whatever lies
// between world and device (a redirection, the device's pixel ratio), so the image is copied rather than
// resampled.
QTransform onDevicePixels(const QPainter& painter, QPoint origin) {
    return QTransform::fromTranslate(origin.x(), origin.y()) * painter.deviceTransform().inverted() *
           painter.worldTransform();
}

// Whether an image can stand for the surface's direct paint: on an unrotated, unskewed device in the usual
// composition, and opaque unless the surface is one fill.
bool keepsImages(const QPainter& painter, bool oneFill) {
    const QTransform device = painter.deviceTransform();
    return device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           (oneFill || painter.opacity() >= 1);
}

} // namespace

const ChipSurfaceCache::Surface* ChipSurfaceCache::surface(QPainter& painter, const QRectF& bounds,
                                                           const void* theme, const Content& content,
                                                           SurfacePainter render, QPoint& origin,
                                                           std::uint64_t idlePaints) {
    const QTransform device = painter.deviceTransform();
    const double dpr = painter.device()->devicePixelRatioF();
    if (theme != theme_ || dpr != deviceScale_) {
        surfaces_.clear();
        bytes_ = 0;
        theme_ = theme;
        deviceScale_ = dpr;
    }
    // One pixel of margin around the bounds for the antialiased edges.
    const QRectF mapped = device.mapRect(bounds);
    const double left = std::floor(mapped.left()) - 1;
    const double top = std::floor(mapped.top()) - 1;
    origin = QPoint(int(left), int(top));
    const Key key{content,
                  {device.m11(), device.m22(), mapped.left() - left, mapped.top() - top, mapped.width(),
                   mapped.height()}};
    auto found = surfaces_.find(key);
    if (found == surfaces_.end()) {
        const QSize size(int(std::ceil(mapped.right()) - left) + 1,
                         int(std::ceil(mapped.bottom()) - top) + 1);
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (bytes_ + bytes > kByteBudget) {
            return nullptr;
        }
        renderedThisPaint_.insert(content);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter layer(&image);
            layer.setRenderHints(painter.renderHints());
            // The painter's own device transform moved by whole pixels, so the rasteriser sees the same
            // sub-pixel geometry.
            layer.setTransform(device * QTransform::fromTranslate(-left, -top));
            render(layer, bounds);
        }
        bytes_ += bytes;
        found = surfaces_.emplace(key, Surface{std::move(image), 0, idlePaints}).first;
    }
    found->second.lastPaint = paint_;
    return &found->second;
}

void ChipSurfaceCache::draw(QPainter& painter, const QRectF& bounds, const void* theme,
                            const Content& content, SurfacePainter render) {
    drawKept(painter, bounds, theme, content, render,
             keepsImages(painter, false) ? std::optional(kIdlePaints) : std::nullopt);
}

void ChipSurfaceCache::drawOneFill(QPainter& painter, const QRectF& bounds, const void* theme,
                                   const Content& content, SurfacePainter render) {
    drawKept(painter, bounds, theme, content, render,
             keepsImages(painter, true) ? std::optional<std::uint64_t>(1) : std::nullopt);
}

void ChipSurfaceCache::drawKept(QPainter& painter, const QRectF& bounds, const void* theme,
                                const Content& content, SurfacePainter render,
                                std::optional<std::uint64_t> idlePaints) {
    QPoint origin;
    const Surface* kept =
        idlePaints ? surface(painter, bounds, theme, content, render, origin, *idlePaints) : nullptr;
    if (!kept) {
        render(painter, bounds);
        return;
    }
    painter.save();
    painter.setTransform(onDevicePixels(painter, origin));
    painter.drawImage(QPointF(0, 0), kept->image);
    painter.restore();
}

void ChipSurfaceCache::drawStretched(QPainter& painter, const QRectF& bounds, const QRectF& restBounds,
                                     double ends, const void* theme, const Content& content,
                                     SurfacePainter render) {
    if (!keepsImages(painter, false)) {
        render(painter, bounds);
        return;
    }
    const QTransform device = painter.deviceTransform();
    // How many device pixels wider than at rest, and how far the ends reach in from the sides.
    const double stretch = (bounds.width() - restBounds.width()) * device.m11();
    const int pixels = int(std::lround(stretch));
    const int reach = int(std::ceil(ends * device.m11())) + 2;
    const bool sameRest = bounds.left() == restBounds.left() && bounds.top() == restBounds.top() &&
                          bounds.height() == restBounds.height();
    QPoint origin;
    const Surface* kept = sameRest && std::abs(stretch - pixels) < 1e-6
                              ? surface(painter, restBounds, theme, content, render, origin)
                              : nullptr;
    const int width = kept ? kept->image.width() : 0;
    const int middle = width / 2;
    if (!kept || middle + std::min(pixels, 0) < reach || width - middle < reach) {
        draw(painter, bounds, theme, content, render);
        return;
    }
    const int height = kept->image.height();
    painter.save();
    painter.setTransform(onDevicePixels(painter, origin));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), kept->image, QRect(0, 0, middle + std::min(pixels, 0), height));
    painter.drawImage(QPoint(middle + pixels, 0), kept->image, QRect(middle, 0, width - middle, height));
    if (pixels > 0) {
        painter.drawImage(QRect(middle, 0, pixels, height), kept->image, QRect(middle, 0, 1, height));
    }
    painter.restore();
}

void ChipSurfaceCache::endPaint() {
    constexpr double kLowest = std::numeric_limits<double>::lowest();
    for (const Content& content : renderedThisPaint_) {
        for (auto it =
                 surfaces_.lower_bound(Key{content, {kLowest, kLowest, kLowest, kLowest, kLowest, kLowest}});
             it != surfaces_.end() && it->first.content == content;) {
            if (it->second.lastPaint < paint_) {
                bytes_ -= it->second.image.sizeInBytes();
                it = surfaces_.erase(it);
            } else {
                ++it;
            }
        }
    }
    renderedThisPaint_.clear();
    ++paint_;
    std::erase_if(surfaces_, [this](const auto& entry) {
        if (entry.second.lastPaint + entry.second.idlePaints >= paint_) {
            return false;
        }
        bytes_ -= entry.second.image.sizeInBytes();
        return true;
    });
}

} // namespace wrenfold
