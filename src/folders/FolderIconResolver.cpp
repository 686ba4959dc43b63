#include "folders/FolderIconResolver.h"

#include "platform/Completion.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"

#include <charconv>
#include <cmath>

namespace wrenfold {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the reference date of the keys.
constexpr double kReferenceDate = 978307200;

std::string shortest(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

int pixelsFor(double side, double scale) {
    return std::max(1, static_cast<int>(std::lround(side * scale)));
}

} // namespace

std::string FolderIconResolver::ThumbnailID::cacheKey() const {
    const double since2001 = stamp ? stamp->secondsSince1970 - kReferenceDate : 0.0;
    return path + "|" + shortest(since2001) + "|" + shortest(scale) + "|" + shortest(side);
}

FolderIconResolver::FolderIconResolver(const platform::FileIcons& icons) : icons_(icons) {}

QImage FolderIconResolver::icon(const std::string& path, double side) const {
    QImage image = icons_.icon(path, pixelsFor(side, 2));
    image.setDevicePixelRatio(2);
    return image;
}

std::optional<QImage> FolderIconResolver::cachedIcon(const std::string& path) {
    return iconCache_.find(path);
}

void FolderIconResolver::cacheIcons(const std::vector<std::string>& paths) {
    for (const auto& path : paths)
        iconCache_.insert(path, icon(path, kCachedIconSide));
}

void FolderIconResolver::preloadIcons(const std::vector<std::string>& paths, platform::TimeInterval wait,
                                      platform::DispatchQueue& queue, platform::Completions& completions) {
    std::vector<std::string> missing;
    for (const auto& path : paths) {
        if (!iconCache_.find(path))
            missing.push_back(path);
    }
    if (missing.empty())
        return;
    auto done = completions.make();
    // The work holds the resolver, so it may outlive the wait and still fill the cache.
    queue.async([self = shared_from_this(), missing = std::move(missing), done] {
        self->cacheIcons(missing);
        done->signal();
    });
    done->wait(wait);
}

void FolderIconResolver::evictIcon(const std::string& path) {
    iconCache_.erase(path);
}

std::optional<QImage> FolderIconResolver::cachedThumbnail(const ThumbnailID& id) {
    return thumbnailCache_.find(id.cacheKey());
}

std::optional<QImage> FolderIconResolver::loadThumbnail(const ThumbnailID& id) {
    auto image = icons_.thumbnail(id.path, pixelsFor(id.side, id.scale));
    if (!image) {
        std::function<void(const std::string&)> observer;
        {
            const std::scoped_lock lock(observerMutex_);
            observer = thumbnailFailureObserver_;
        }
        // The file's pictures give no reason for a missing one.
        if (observer)
            observer(id.path + ": no representation");
        return std::nullopt;
    }
    image->setDevicePixelRatio(id.scale);
    thumbnailCache_.insert(id.cacheKey(), *image);
    return image;
}

void FolderIconResolver::setThumbnailFailureObserver(std::function<void(const std::string& line)> observer) {
    const std::scoped_lock lock(observerMutex_);
    thumbnailFailureObserver_ = std::move(observer);
}

} // namespace wrenfold
