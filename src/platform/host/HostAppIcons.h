#pragma once

#include "platform/AppIcons.h"

namespace wrenfold::platform {

// Icons from the file system: a path that is an image file is its own icon, and a bundle folder shows the
// image it keeps at "Contents/Resources/AppIcon.png" or "icon.png". Statuses come from stat().
class HostAppIcons final : public AppIcons {
public:
    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;
};

} // namespace wrenfold::platform
