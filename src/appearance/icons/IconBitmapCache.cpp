#include "appearance/icons/IconBitmapCache.h"

#include "appearance/icons/IconRenditionChoice.h"

#include <QColorSpace>
#include <QPainter>

#include <cmath>

namespace wrenfold {

IconImage IconBitmapCache::appIconBitmap(const std::string& bundleIdentifier, const Request& request) {
    return lookupOrRender(bundleIdentifier, request, [&] { return sources_.appIcon(bundleIdentifier); });
}

IconImage IconBitmapCache::namedImageBitmap(const std::string& name, const Request& request) {
    return lookupOrRender(name, request, [&] { return sources_.namedImage(name, request.appearance); });
}

IconImage IconBitmapCache::ejectIconBitmap(const std::string& name, const Request& request) {
    return lookupOrRender(name, request, [&] { return sources_.ejectImage(request.appearance); });
}

IconImage IconBitmapCache::lookupOrRender(const std::string& name, const Request& request,
                                          const std::function<IconImage()>& source) {
    const std::optional<int> pixels = IconRenditionChoice::pixelSize(request.pointSize, request.scale);
    if (!pixels) {
        return source();
    }
    const std::string appearance = request.appearance.value_or("");
    if (const auto hit = bitmaps_.find(Key{name, *pixels, appearance}); hit != bitmaps_.end()) {
        return hit->second;
    }
    if (!request.exactSize) {
        const auto sizes = renderedSizes_.find(sizeKey(name, appearance));
        const std::optional<int> nearby = IconRenditionChoice::pixelSizeAtLeast(
            *pixels, sizes == renderedSizes_.end() ? std::vector<int>{} : sizes->second);
        if (nearby) {
            if (const auto reuse = bitmaps_.find(Key{name, *nearby, appearance}); reuse != bitmaps_.end()) {
                return reuse->second;
            }
        }
    }
    IconImage image = source();
    std::optional<IconImage> bitmap = rasterize(image, request.pointSize, request.scale);
    if (!bitmap) {
        return image;
    }
    if (bitmaps_.size() >= kCapacity) {
        bitmaps_.clear();
        renderedSizes_.clear();
    }
    bitmaps_[Key{name, *pixels, appearance}] = *bitmap;
    renderedSizes_[sizeKey(name, appearance)].push_back(*pixels);
    return *bitmap;
}

std::optional<IconImage> IconBitmapCache::rasterize(const IconImage& image, double pointSize, double scale) {
    std::vector<IconRenditionChoice::Rendition> renditions;
    for (const QImage& representation : image.representations) {
        renditions.push_back({IconImage::pointWidth(representation), representation.width()});
    }
    const std::optional<std::size_t> chosen =
        IconRenditionChoice::bestRendition(renditions, pointSize, scale);
    const std::optional<int> pixels = IconRenditionChoice::pixelSize(pointSize, scale);
    if (!chosen || !pixels) {
        return std::nullopt;
    }
    const QImage& representation = image.representations[*chosen];
    if (representation.isNull()) {
        return std::nullopt;
    }
    QImage bitmap(*pixels, *pixels, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    bitmap.setColorSpace(QColorSpace::SRgb);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QImage source = representation;
        source.setDevicePixelRatio(1);
        painter.drawImage(QRectF(0, 0, *pixels, *pixels), source);
    }
    // A scale that is no density leaves the bitmap at one pixel per point.
    const double density = scale > 0 && std::isfinite(scale) ? scale : 1.0;
    bitmap.setDevicePixelRatio(density);
    const double side = *pixels / density;
    return IconImage{QSizeF(side, side), {bitmap}};
}

void IconBitmapCache::invalidate(const std::string& name) {
    for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
        if (std::get<0>(it->first) == name) {
            renderedSizes_.erase(sizeKey(name, std::get<2>(it->first)));
            it = bitmaps_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace wrenfold
