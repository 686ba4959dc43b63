#pragma once

#include "platform/AppIcons.h"
#include "platform/DispatchQueue.h"
#include "platform/host/FileStatusRead.h"
#include "platform/host/IconTheme.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wrenfold::platform {

// Icons from the file system: a path that is an image file is its own icon, a bundle folder shows the image
// it keeps at "Contents/Resources/AppIcon.png" or "icon.png", and a desktop entry shows its Icon (a file, or
// a name looked up in the icon theme at `iconSize` pixels). Statuses come from stat(); a desktop entry's
// also changes when its icon's file does, so a new icon is noticed; an entry's Icon is read again only when
// the entry's file changed. An application without an icon of its own in its entry shows the one its windows
// carry. A program without a desktop entry keeps the last icon its windows carried in `keptIconsDirectory`
// (one PNG per application), so its kept cell shows it once it has quit, and after a restart. Given `writes`
// (a serial queue), those PNGs are encoded and written there, in the order the icons came, not on the
// caller's thread.
class HostAppIcons final : public AppIcons {
public:
    static constexpr int kDefaultIconSize = 128;

    // The icons the running applications' windows carry, by bundle identifier (the X11 desktop's).
    using RunningIcons = std::function<std::optional<QImage>(std::string_view bundleIdentifier)>;

    HostAppIcons() = default;
    explicit HostAppIcons(IconTheme theme, int iconSize = kDefaultIconSize, RunningIcons runningIcons = {},
                          std::filesystem::path keptIconsDirectory = {},
                          std::shared_ptr<DispatchQueue> writes = {});

    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;
    std::vector<std::optional<FileStatus>>
    statuses(const std::vector<std::filesystem::path>& paths) const override;
    std::optional<QImage> iconOfRunningApplication(std::string_view bundleIdentifier) const override;
    void observeRunningIconChanges(std::function<void(const std::string&)> changed) const override;
    // The application's windows' icon changed: the observer is told. Main thread.
    void runningIconChanged(const std::string& bundleIdentifier) const;

private:
    struct EntryIcon {
        FileStatus stamp;
        std::string icon;
    };

    std::optional<FileStatus> status(const std::filesystem::path& path, IconTheme::Scan& scan) const;
    // The icon file of the desktop entry at `entry`, whose file's status is `info`.
    std::optional<std::filesystem::path> entryIconFile(const std::filesystem::path& entry,
                                                       const struct stat& info, IconTheme::Scan& scan) const;
    // The entry's Icon as its file holds it now.
    std::string entryIconName(const std::filesystem::path& entry, const struct stat& info) const;
    // Where the application's last window icon is kept; nothing when none is kept for it.
    std::optional<std::filesystem::path> keptIconFile(std::string_view bundleIdentifier) const;
    void keepIcon(std::string_view bundleIdentifier, const QImage& icon) const;

    IconTheme theme_;
    int iconSize_ = kDefaultIconSize;
    RunningIcons runningIcons_;
    mutable std::function<void(const std::string&)> iconChanged_; // main thread
    std::filesystem::path keptIconsDirectory_;
    // The last icon kept for each application (written, or queued to be), so an unchanged icon is not written
    // again. Shared with the queued writes, which may outlive this object.
    struct Kept {
        std::mutex mutex;
        std::map<std::string, QImage, std::less<>> icons;
    };
    std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
    // Each desktop entry's Icon, with the stamp of the file it was read from.
    mutable std::mutex entryIconsMutex_;
    mutable std::unordered_map<std::string, EntryIcon> entryIcons_;
    // Last, so that it is gone (its queued writes done) before the rest.
    std::shared_ptr<DispatchQueue> writes_;
};

} // namespace wrenfold::platform
