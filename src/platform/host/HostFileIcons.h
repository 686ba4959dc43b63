#pragma once

#include "platform/FileIcons.h"

#include <map>
#include <mutex>
#include <utility>

namespace wrenfold::platform {

// Icons drawn from the item's type as the MIME database names it: a folder, a bundle's own
// "Contents/Resources/AppIcon.png" or "icon.png", or a sheet coloured by the type's family (image, audio,
// video, text, archive, application …). Drawn into QImages only, so any thread may ask. Thumbnails are the
// image files themselves, decoded at the size asked for with QImageReader.
class HostFileIcons final : public FileIcons {
public:
    QImage icon(const std::filesystem::path& path, int pixels) const override;
    std::optional<QImage> thumbnail(const std::filesystem::path& path, int pixels) const override;

private:
    // Drawn icons by accent (0: the folder) and size: every file of one family shares one image.
    mutable std::mutex mutex_;
    mutable std::map<std::pair<unsigned, int>, QImage> drawn_;
};

} // namespace wrenfold::platform
