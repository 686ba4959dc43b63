#include "platform/host/HostAppIcons.h"

#include <QImageReader>
#include <QString>

#include <array>
#include <system_error>

#include <sys/stat.h>

namespace wrenfold::platform {

namespace {

std::optional<QImage> readImage(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    QImageReader reader(QString::fromStdString(path.string()));
    QImage image = reader.read();
    return image.isNull() ? std::nullopt : std::optional(std::move(image));
}

} // namespace

std::optional<QImage> HostAppIcons::iconForFile(const std::filesystem::path& path) const {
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
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStatus{static_cast<std::uint64_t>(info.st_ino), info.st_ctim.tv_sec, info.st_ctim.tv_nsec,
                      info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace wrenfold::platform
