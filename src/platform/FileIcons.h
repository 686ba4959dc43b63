#pragma once

#include <QImage>

#include <filesystem>
#include <optional>

namespace wrenfold::platform {

// The pictures the desktop shows for files and folders. Safe to call from any thread: pop-ups and covers
// fetch them on worker queues.
class FileIcons {
public:
    virtual ~FileIcons() = default;
    // The icon of the item at `path`, `pixels` wide and high; never empty (an item that cannot be examined
    // gets the generic document icon).
    virtual QImage icon(const std::filesystem::path& path, int pixels) const = 0;
    // A picture of the file's contents fitted into a square of `pixels`; nothing when the file has none (it
    // is not an image, or it cannot be read or decoded).
    virtual std::optional<QImage> thumbnail(const std::filesystem::path& path, int pixels) const = 0;
};

} // namespace wrenfold::platform
