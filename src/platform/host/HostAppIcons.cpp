#include "platform/host/HostAppIcons.h"

#include <QImageReader>
#include <QString>

#include <glib.h>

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

HostAppIcons::HostAppIcons(IconTheme theme, int iconSize, RunningIcons runningIcons)
    : theme_(std::move(theme)), iconSize_(iconSize), runningIcons_(std::move(runningIcons)) {}

std::optional<QImage> HostAppIcons::iconOfRunningApplication(std::string_view bundleIdentifier) const {
    return runningIcons_ ? runningIcons_(bundleIdentifier) : std::nullopt;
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
