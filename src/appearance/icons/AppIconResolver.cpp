#include "appearance/icons/AppIconResolver.h"

#include "appearance/icons/AppIconRevision.h"
#include "appearance/icons/IconBitmapCache.h"
#include "platform/AppIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace wrenfold {

AppIconResolver::AppIconResolver(Services services, IconBitmapCache& bitmaps, AppIconRevision& revision)
    : services_(services), bitmaps_(bitmaps), revision_(revision), logger_(services.log, "AppIconResolver"),
      checker_(
          services.icons, services.scheduler, services.queues, [this] { return freshnessSnapshot(); },
          [this](std::vector<AppIconFreshnessChecker::Entry> entries) { didCheck(entries); }) {}

IconImage AppIconResolver::icon(const std::string& bundleIdentifier) {
    if (!activationObserver_.isActive()) {
        activationObserver_ =
            services_.workspace.observe(platform::WorkspaceEvent::didActivateApplication,
                                        [this](const platform::WorkspaceNotification&) { checker_.check(); });
        // An application that showed the generic icon before it ran may bring an icon of its own.
        launchObserver_ =
            services_.workspace.observe(platform::WorkspaceEvent::didLaunchApplication,
                                        [this](const platform::WorkspaceNotification& note) {
                                            if (note.application && note.application->bundleIdentifier)
                                                forgetWithoutBundle(*note.application->bundleIdentifier);
                                        });
        // Nor is a window's icon always there when the window first shows: one set or changed later shows.
        services_.icons.observeRunningIconChanges(
            [this, token = lifetime_.token()](const std::string& changed) {
                if (token.isAlive())
                    forgetWithoutBundle(changed);
            });
    }
    if (const auto cached = cache_.find(bundleIdentifier); cached != cache_.end()) {
        return cached->second.image;
    }
    IconImage image;
    std::optional<std::filesystem::path> path;
    if (std::optional<std::filesystem::path> found =
            services_.workspace.urlForApplication(bundleIdentifier)) {
        if (!lastKnownPaths_.contains(bundleIdentifier) && lastKnownPaths_.size() >= kCapacity) {
            lastKnownPaths_.clear();
        }
        lastKnownPaths_[bundleIdentifier] = *found;
        logger_.debug("取图标：{}", {platform::pub(bundleIdentifier)});
        path = std::move(found);
    } else if (const auto last = lastKnownPaths_.find(bundleIdentifier);
               last != lastKnownPaths_.end() && services_.icons.status(last->second)) {
        logger_.debug("取图标（按上次路径）：{}", {platform::pub(bundleIdentifier)});
        path = last->second;
    }
    std::optional<AppIconStamp> stamp;
    if (path) {
        stamp = AppIconStamp::read(services_.icons, *path);
        image = imageAt(*path, bundleIdentifier);
    } else {
        image = windowIconOr(bundleIdentifier);
    }
    trimRepresentations(image);
    image.size = QSizeF(kIconPoints, kIconPoints);
    if (cache_.size() >= kCapacity) {
        cache_.clear();
    }
    cache_[bundleIdentifier] = CachedIcon{image, std::move(path), stamp};
    return image;
}

IconImage AppIconResolver::imageAt(const std::filesystem::path& path,
                                   const std::string& bundleIdentifier) const {
    // A file without an icon of its own shows its windows' icon, else the generic one.
    std::optional<QImage> image = services_.icons.iconForFile(path);
    if (!image || image->isNull()) {
        return windowIconOr(bundleIdentifier);
    }
    return IconImage{image->deviceIndependentSize(), {*image}};
}

IconImage AppIconResolver::windowIconOr(const std::string& bundleIdentifier) const {
    const std::optional<QImage> image = services_.icons.iconOfRunningApplication(bundleIdentifier);
    if (!image || image->isNull())
        return genericApplicationIcon();
    return IconImage{image->deviceIndependentSize(), {*image}};
}

void AppIconResolver::trimRepresentations(IconImage& image) {
    const auto isSmall = [](const QImage& representation) {
        const double points = IconImage::pointWidth(representation);
        return points < 128 && points >= representation.width();
    };
    const auto kept = std::count_if(image.representations.begin(), image.representations.end(),
                                    [&](const QImage& representation) { return !isSmall(representation); });
    if (kept > 0) {
        std::erase_if(image.representations, isSmall);
    }
}

IconImage AppIconResolver::genericApplicationIcon() {
    // Drawn once: every application without an icon holds the same pixels.
    static const IconImage generic = [] {
        constexpr int kPixels = 64;
        QImage image(kPixels, kPixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(2);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(2, 2, 28, 28), 6.5, 6.5);
        painter.fillPath(plate, QColor(142, 142, 147));
        QPainterPath mark;
        mark.addRoundedRect(QRectF(10, 10, 12, 12), 2.5, 2.5);
        painter.fillPath(mark, QColor(255, 255, 255, 210));
        painter.end();
        return IconImage{QSizeF(kIconPoints, kIconPoints), {image}};
    }();
    return generic;
}

void AppIconResolver::forgetWithoutBundle(const std::string& bundleIdentifier) {
    const auto cached = cache_.find(bundleIdentifier);
    if (cached == cache_.end() || cached->second.path)
        return;
    cache_.erase(cached);
    bitmaps_.invalidate(bundleIdentifier);
    revision_.bump();
}

std::vector<AppIconFreshnessChecker::Entry> AppIconResolver::freshnessSnapshot() const {
    std::vector<AppIconFreshnessChecker::Entry> entries;
    for (const auto& [bundleIdentifier, cached] : cache_) {
        if (cached.path) {
            entries.push_back({bundleIdentifier, *cached.path, cached.stamp});
        }
    }
    return entries;
}

void AppIconResolver::didCheck(const std::vector<AppIconFreshnessChecker::Entry>& entries) {
    bool changed = false;
    for (const AppIconFreshnessChecker::Entry& entry : entries) {
        const auto cached = cache_.find(entry.key);
        if (cached == cache_.end() || cached->second.path != entry.path ||
            cached->second.stamp == entry.stamp) {
            continue;
        }
        cache_.erase(cached);
        bitmaps_.invalidate(entry.key);
        logger_.debug("图标变了：{}", {platform::pub(entry.key)});
        changed = true;
    }
    if (changed) {
        revision_.bump();
    }
}

} // namespace wrenfold
