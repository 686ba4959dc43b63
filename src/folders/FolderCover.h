#pragma once

#include <QImage>

#include <vector>

namespace wrenfold {

// The stacked picture of a pinned folder: up to three of its first items, first item first.
struct FolderCover {
    struct Layer {
        QImage image;
        // A picture of the file's contents rather than its icon.
        bool isThumbnail = false;

        bool operator==(const Layer& other) const {
            return isThumbnail == other.isThumbnail && image.cacheKey() == other.image.cacheKey();
        }
    };

    std::vector<Layer> layers;
    // The folder is gone (deleted, moved away, or its path leads through a file): its chip says so.
    bool isMissing = false;

    bool operator==(const FolderCover&) const = default;
};

} // namespace wrenfold
