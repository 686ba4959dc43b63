#pragma once

#include "platform/AppIcons.h"
#include "platform/host/IconTheme.h"

namespace wrenfold::platform {

// Icons from the file system: a path that is an image file is its own icon, a bundle folder shows the image
// it keeps at "Contents/Resources/AppIcon.png" or "icon.png", and a desktop entry shows its Icon (a file, or
// a name looked up in the icon theme at `iconSize` pixels). Statuses come from stat(); a desktop entry's
// also changes when its icon's file does, so a new icon is noticed.
class HostAppIcons final : public AppIcons {
public:
    static constexpr int kDefaultIconSize = 128;

    HostAppIcons() = default;
    explicit HostAppIcons(IconTheme theme, int iconSize = kDefaultIconSize);

    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;

private:
    std::optional<std::filesystem::path> entryIconFile(const std::filesystem::path& entry) const;

    IconTheme theme_;
    int iconSize_ = kDefaultIconSize;
};

} // namespace wrenfold::platform
