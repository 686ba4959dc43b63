#pragma once

#include "platform/AppIcons.h"
#include "platform/host/IconTheme.h"

#include <functional>

namespace wrenfold::platform {

// Icons from the file system: a path that is an image file is its own icon, a bundle folder shows the image
// it keeps at "Contents/Resources/AppIcon.png" or "icon.png", and a desktop entry shows its Icon (a file, or
// a name looked up in the icon theme at `iconSize` pixels). Statuses come from stat(); a desktop entry's
// also changes when its icon's file does, so a new icon is noticed. An application without an icon of its
// own in its entry shows the one its windows carry.
class HostAppIcons final : public AppIcons {
public:
    static constexpr int kDefaultIconSize = 128;

    // The icons the running applications' windows carry, by bundle identifier (the X11 desktop's).
    using RunningIcons = std::function<std::optional<QImage>(std::string_view bundleIdentifier)>;

    HostAppIcons() = default;
    explicit HostAppIcons(IconTheme theme, int iconSize = kDefaultIconSize, RunningIcons runningIcons = {});

    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;
    std::optional<QImage> iconOfRunningApplication(std::string_view bundleIdentifier) const override;

private:
    std::optional<std::filesystem::path> entryIconFile(const std::filesystem::path& entry) const;

    IconTheme theme_;
    int iconSize_ = kDefaultIconSize;
    RunningIcons runningIcons_;
};

} // namespace wrenfold::platform
