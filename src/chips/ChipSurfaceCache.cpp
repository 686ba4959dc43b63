#include "chips/ChipSurfaceCache.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace wrenfold {

void ChipSurfaceCache::draw(QPainter& painter, const QRectF& bounds, const void* theme,
                            const Content& content, SurfacePainter render) {
    const QTransform device = painter.deviceTransform();
    const double dpr = painter.device()->devicePixelRatioF();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() < 1) {
        render(painter);
        return;
    }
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
    const Key key{content,
                  {device.m11(), device.m22(), mapped.left() - left, mapped.top() - top, mapped.width(),
                   mapped.height()}};
    auto found = surfaces_.find(key);
    if (found == surfaces_.end()) {
        const QSize size(int(std::ceil(mapped.right()) - left) + 1,
                         int(std::ceil(mapped.bottom()) - top) + 1);
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (bytes_ + bytes > kByteBudget) {
            render(painter);
            return;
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
            render(layer);
        }
        bytes_ += bytes;
        found = surfaces_.emplace(key, Surface{std::move(image), 0}).first;
    }
    found->second.lastPaint = paint_;
    painter.save();
    // The world transform that maps the image's pixels one to one onto the device's at (left, top), whatever
    // lies between world and device (a redirection, the device's pixel ratio), so the image is copied rather
    // than resampled.
    painter.setTransform(QTransform::fromTranslate(left, top) * device.inverted() * painter.worldTransform());
    painter.drawImage(QPointF(0, 0), found->second.image);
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
        if (entry.second.lastPaint + kIdlePaints >= paint_) {
            return false;
        }
        bytes_ -= entry.second.image.sizeInBytes();
        return true;
    });
}

} // namespace wrenfold
