#include "platform/host/HostAppIcons.h"

#include "platform/DesktopApplicationMatching.h"

#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <glib.h>

#include <algorithm>
#include <array>
#include <system_error>

#include <sys/stat.h>

namespace wrenfold::platform {

namespace {

// Scalable images are drawn `scalableSize` pixels square; bitmaps keep their size.
std::optional<QImage> readImage(const std::filesystem::path& path, int scalableSize = 0) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    QImageReader reader(QString::fromStdString(path.string()));
    if (scalableSize > 0 && reader.format() == "svg")
        reader.setScaledSize(QSize(scalableSize, scalableSize));
    QImage image = reader.read();
    return image.isNull() ? std::nullopt : std::optional(std::move(image));
}

bool isDesktopEntry(const std::filesystem::path& path) {
    std::error_code error;
    return path.extension() == ".desktop" && std::filesystem::is_regular_file(path, error);
}

std::optional<FileStatus> statusOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStatus{static_cast<std::uint64_t>(info.st_ino), info.st_ctim.tv_sec, info.st_ctim.tv_nsec,
                      info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// The later of two times, as seconds and nanoseconds.
void takeLater(std::int64_t& seconds, std::int64_t& nanoseconds, std::int64_t otherSeconds,
               std::int64_t otherNanoseconds) {
    if (std::pair(otherSeconds, otherNanoseconds) > std::pair(seconds, nanoseconds)) {
        seconds = otherSeconds;
        nanoseconds = otherNanoseconds;
    }
}

} // namespace

HostAppIcons::HostAppIcons(IconTheme theme, int iconSize, RunningIcons runningIcons,
                           std::filesystem::path keptIconsDirectory)
    : theme_(std::move(theme)), iconSize_(iconSize), runningIcons_(std::move(runningIcons)),
      keptIconsDirectory_(std::move(keptIconsDirectory)) {}

std::optional<QImage> HostAppIcons::iconOfRunningApplication(std::string_view bundleIdentifier) const {
    auto icon = runningIcons_ ? runningIcons_(bundleIdentifier) : std::nullopt;
    if (icon && !icon->isNull()) {
        keepIcon(bundleIdentifier, *icon);
        return icon;
    }
    const auto file = keptIconFile(bundleIdentifier);
    return file ? readImage(*file) : std::nullopt;
}

void HostAppIcons::observeRunningIconChanges(std::function<void(const std::string&)> changed) const {
    iconChanged_ = std::move(changed);
}

void HostAppIcons::runningIconChanged(const std::string& bundleIdentifier) const {
    if (iconChanged_)
        iconChanged_(bundleIdentifier);
}

std::optional<std::filesystem::path> HostAppIcons::keptIconFile(std::string_view bundleIdentifier) const {
    // Only a program without an entry has nothing else to show; its identifier comes from a window's class,
    // which any client may set, so only a plain name is used as a file name.
    constexpr std::size_t kLongestName = 200;
    const auto prefix = kFallbackIdentifierPrefix;
    if (keptIconsDirectory_.empty() || !bundleIdentifier.starts_with(prefix) ||
        bundleIdentifier.size() == prefix.size() || bundleIdentifier.size() > kLongestName)
        return std::nullopt;
    const bool plain = std::ranges::all_of(bundleIdentifier, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_' || c == '+';
    });
    if (!plain)
        return std::nullopt;
    return keptIconsDirectory_ / (std::string(bundleIdentifier) + ".png");
}

void HostAppIcons::keepIcon(std::string_view bundleIdentifier, const QImage& icon) const {
    const auto file = keptIconFile(bundleIdentifier);
    if (!file)
        return;
    std::lock_guard lock(keptMutex_);
    if (const auto known = kept_.find(bundleIdentifier); known != kept_.end() && known->second == icon)
        return;
    std::error_code error;
    std::filesystem::create_directories(keptIconsDirectory_, error);
    // Written whole or not at all, so a cell never reads half an icon.
    QSaveFile out(QString::fromStdString(file->string()));
    if (!out.open(QIODevice::WriteOnly) || !icon.save(&out, "PNG") || !out.commit())
        return;
    kept_.insert_or_assign(std::string(bundleIdentifier), icon);
}

std::optional<std::filesystem::path> HostAppIcons::entryIconFile(const std::filesystem::path& entry) const {
    GKeyFile* file = g_key_file_new();
    gchar* icon = g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)
                      ? g_key_file_get_string(file, "Desktop Entry", "Icon", nullptr)
                      : nullptr;
    g_key_file_free(file);
    const std::string name = icon ? icon : "";
    g_free(icon);
    if (name.starts_with('/'))
        return std::filesystem::path(name);
    return theme_.lookup(name, iconSize_);
}

std::optional<QImage> HostAppIcons::iconForFile(const std::filesystem::path& path) const {
    if (isDesktopEntry(path)) {
        const auto icon = entryIconFile(path);
        return icon ? readImage(*icon, iconSize_) : std::nullopt;
    }
    static const std::array<std::filesystem::path, 2> kBundleIcons{"Contents/Resources/AppIcon.png",
                                                                   "icon.png"};
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return readImage(path);
    }
    for (const std::filesystem::path& relative : kBundleIcons) {
        if (std::optional<QImage> image = readImage(path / relative)) {
            return image;
        }
    }
    return std::nullopt;
}

std::optional<FileStatus> HostAppIcons::status(const std::filesystem::path& path) const {
    std::optional<FileStatus> status = statusOf(path);
    if (!status || !isDesktopEntry(path))
        return status;
    if (const auto icon = entryIconFile(path)) {
        if (const auto iconStatus = statusOf(*icon)) {
            takeLater(status->changeSeconds, status->changeNanoseconds, iconStatus->changeSeconds,
                      iconStatus->changeNanoseconds);
            takeLater(status->modificationSeconds, status->modificationNanoseconds,
                      iconStatus->modificationSeconds, iconStatus->modificationNanoseconds);
        }
    }
    return status;
}

} // namespace wrenfold::platform
