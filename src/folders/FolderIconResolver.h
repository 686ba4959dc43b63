#pragma once

#include "folders/BoundedCache.h"
#include "platform/Time.h"

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Completions;
class DispatchQueue;
class FileIcons;
} // namespace platform

// The icons and thumbnails the pop-ups, covers and chips draw, with the process's two bounded caches: icons
// by path (512) and thumbnails by `ThumbnailID` (256). The caches may be read and filled from any thread; the
// workers that fill them run on queues, never on the main thread.
class FolderIconResolver : public std::enable_shared_from_this<FolderIconResolver> {
public:
    static constexpr std::size_t kIconCacheLimit = 512;
    static constexpr std::size_t kThumbnailCacheLimit = 256;
    // Icons are cached at this side, in points, at scale 2.
    static constexpr double kCachedIconSide = 100;

    // One thumbnail: a file at a modification date, drawn at a display scale and a side in points.
    struct ThumbnailID {
        std::string path;
        std::optional<platform::Date> stamp;
        double scale = 2;
        double side = 100;

        bool operator==(const ThumbnailID&) const = default;
        // "path|stamp|scale|side", the stamp in seconds since 2001-01-01 UTC, each number in its shortest
        // exact form with at least one decimal ("/a|0.0|2.0|100.0").
        std::string cacheKey() const;
    };

    explicit FolderIconResolver(const platform::FileIcons& icons);

    // The item's icon at `side` points and scale 2, uncached.
    QImage icon(const std::string& path, double side) const;
    std::optional<QImage> cachedIcon(const std::string& path);
    // The icon worker: caches the icon of every path, replacing what was there.
    void cacheIcons(const std::vector<std::string>& paths);
    // Caches the icons of the items a pop-up shows first, on `queue`, waiting at most `wait` seconds; icons
    // not ready by then still land in the cache. Paths already cached are not fetched again.
    void preloadIcons(const std::vector<std::string>& paths, platform::TimeInterval wait,
                      platform::DispatchQueue& queue, platform::Completions& completions);
    // Forgets a path's icon, so the next request draws it again (an application's icon changed).
    void evictIcon(const std::string& path);

    std::optional<QImage> cachedThumbnail(const ThumbnailID& id);
    // Makes the thumbnail and caches it; nothing when the file has no picture (the caller keeps the icon).
    std::optional<QImage> loadThumbnail(const ThumbnailID& id);
    // Told, from the thread that tried, of each thumbnail that could not be made: its path, ": " and why.
    // None (the default) tells nobody.
    void setThumbnailFailureObserver(std::function<void(const std::string& line)> observer);

private:
    const platform::FileIcons& icons_;
    BoundedCache<std::string, QImage> iconCache_{kIconCacheLimit};
    BoundedCache<std::string, QImage> thumbnailCache_{kThumbnailCacheLimit};
    std::mutex observerMutex_;
    std::function<void(const std::string& line)> thumbnailFailureObserver_;
};

} // namespace wrenfold
