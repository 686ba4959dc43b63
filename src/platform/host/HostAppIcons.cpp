#include "platform/host/HostAppIcons.h"

#include "platform/DesktopApplicationMatching.h"

#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <glib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace wrenfold::platform {

namespace {

// Scalable images are drawn `scalableSize` pixels square; bitmaps keep their size.
QImage readWith(QImageReader& reader, int scalableSize) {
    if (scalableSize > 0 && reader.format() == "svg")
        reader.setScaledSize(QSize(scalableSize, scalableSize));
    return reader.read();
}

// The format its extension names is tried alone first: a reader left to find the format itself loads every
// image format plugin there is to ask each (GIF, ICO, JPEG with its library, about 0.3 MiB resident for
// good), even for the PNG and SVG files icons are. A file whose content is not what its name says is read
// the finding way after.
std::optional<QImage> readImage(const std::filesystem::path& path, int scalableSize = 0) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const QString file = QString::fromStdString(path.string());
    if (const std::string extension = path.extension().string(); extension.size() > 1) {
        QImageReader named(file, QByteArray(extension.c_str() + 1).toLower());
        named.setAutoDetectImageFormat(false);
        if (QImage image = readWith(named, scalableSize); !image.isNull())
            return image;
    }
    QImageReader reader(file);
    QImage image = readWith(reader, scalableSize);
    return image.isNull() ? std::nullopt : std::optional(std::move(image));
}

// Whether `path` is a desktop entry, given its file's status.
bool isDesktopEntry(const std::filesystem::path& path, const struct stat& info) {
    return path.extension() == ".desktop" && S_ISREG(info.st_mode);
}

std::optional<FileStatus> statusOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return fileStatusOf(info);
}

// The later of two times, as seconds and nanoseconds.
void takeLater(std::int64_t& seconds, std::int64_t& nanoseconds, std::int64_t otherSeconds,
               std::int64_t otherNanoseconds) {
    if (std::pair(otherSeconds, otherNanoseconds) > std::pair(seconds, nanoseconds)) {
        seconds = otherSeconds;
        nanoseconds = otherNanoseconds;
    }
}

// A PNG file's bytes without the chunks naming a colour space (libpng's simple writer adds sRGB): the toolkit
// would give the image read from them a colour space the window's icon never had, and the two would no
// longer compare equal.
std::vector<unsigned char> withoutColourSpace(const std::vector<unsigned char>& png) {
    constexpr std::size_t kSignature = 8;
    std::vector<unsigned char> kept(png.begin(), png.begin() + kSignature);
    for (std::size_t at = kSignature; at + 12 <= png.size();) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | std::size_t{png[at + 3]};
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::size_t end = std::min(png.size(), at + 12 + length);
        if (type != "sRGB" && type != "gAMA" && type != "cHRM" && type != "iCCP")
            kept.insert(kept.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                        png.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return kept;
}

// The icon as a PNG file's bytes, through libpng (which the toolkit's own PNG support already maps): the
// toolkit's image writer first loads every image format plugin there is to ask whether one writes PNG.
std::optional<std::vector<unsigned char>> encodePng(const QImage& icon) {
    const QImage pixels = icon.convertToFormat(QImage::Format_RGBA8888);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width());
    image.height = static_cast<png_uint_32>(pixels.height());
    image.format = PNG_FORMAT_RGBA;
    // In components, one byte each here.
    const auto stride = static_cast<png_int_32>(pixels.bytesPerLine());
    // Room for the largest file the image can make, so that it is compressed once.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.constBits(), stride, nullptr))
        return std::nullopt;
    bytes.resize(size);
    return withoutColourSpace(bytes);
}

// Written whole or not at all, so a cell never reads half an icon.
bool writeIcon(const std::filesystem::path& file, const QImage& icon) {
    const auto png = encodePng(icon);
    if (!png)
        return false;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    QSaveFile out(QString::fromStdString(file.string()));
    const auto length = static_cast<qint64>(png->size());
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(png->data()), length) == length && out.commit();
}

} // namespace

HostAppIcons::HostAppIcons(IconTheme theme, int iconSize, RunningIcons runningIcons,
                           std::filesystem::path keptIconsDirectory, std::shared_ptr<DispatchQueue> writes)
    : theme_(std::move(theme)), iconSize_(iconSize), runningIcons_(std::move(runningIcons)),
      keptIconsDirectory_(std::move(keptIconsDirectory)), writes_(std::move(writes)) {}

std::optional<QImage> HostAppIcons::iconOfRunningApplication(std::string_view bundleIdentifier) const {
    auto icon = runningIcons_ ? runningIcons_(bundleIdentifier) : std::nullopt;
    if (icon && !icon->isNull()) {
        keepIcon(bundleIdentifier, *icon);
        return icon;
    }
    const auto file = keptIconFile(bundleIdentifier);
    if (!file)
        return std::nullopt;
    {
        // Also an icon whose write is still queued.
        std::lock_guard lock(kept_->mutex);
        if (const auto known = kept_->icons.find(bundleIdentifier); known != kept_->icons.end())
            return known->second;
    }
    return readImage(*file);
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
    std::lock_guard lock(kept_->mutex);
    if (const auto known = kept_->icons.find(bundleIdentifier);
        known != kept_->icons.end() && known->second == icon)
        return;
    if (!writes_) {
        if (writeIcon(*file, icon))
            kept_->icons.insert_or_assign(std::string(bundleIdentifier), icon);
        return;
    }
    // Queued under the lock, so the writes run in the order the icons were kept and the newest ends on disk.
    // A failed write is forgotten, so the next look tries again.
    kept_->icons.insert_or_assign(std::string(bundleIdentifier), icon);
    writes_->async([kept = kept_, file = *file, bundleIdentifier = std::string(bundleIdentifier), icon] {
        if (writeIcon(file, icon))
            return;
        std::lock_guard failed(kept->mutex);
        if (const auto known = kept->icons.find(bundleIdentifier);
            known != kept->icons.end() && known->second == icon)
            kept->icons.erase(known);
    });
}

std::string HostAppIcons::entryIconName(const std::filesystem::path& entry, const struct stat& info) const {
    // Entries are kept as long as there are fewer than this many; past it they are read afresh.
    constexpr std::size_t kMostEntries = 4096;
    const FileStatus stamp = fileStatusOf(info);
    {
        std::lock_guard lock(entryIconsMutex_);
        if (const auto known = entryIcons_.find(entry.string());
            known != entryIcons_.end() && known->second.stamp == stamp)
            return known->second.icon;
    }
    const std::timespec readTime = wallClockNow();
    GKeyFile* file = g_key_file_new();
    gchar* icon = g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)
                      ? g_key_file_get_string(file, "Desktop Entry", "Icon", nullptr)
                      : nullptr;
    g_key_file_free(file);
    std::string name = icon ? icon : "";
    g_free(icon);
    std::lock_guard lock(entryIconsMutex_);
    if (isSettledAt(stamp, readTime)) {
        if (entryIcons_.size() >= kMostEntries)
            entryIcons_.clear();
        entryIcons_.insert_or_assign(entry.string(), EntryIcon{stamp, name});
    } else {
        entryIcons_.erase(entry.string());
    }
    return name;
}

std::optional<std::filesystem::path> HostAppIcons::entryIconFile(const std::filesystem::path& entry,
                                                                 const struct stat& info,
                                                                 IconTheme::Scan& scan) const {
    const std::string name = entryIconName(entry, info);
    if (name.starts_with('/'))
        return std::filesystem::path(name);
    return scan.lookup(name, iconSize_);
}

std::optional<QImage> HostAppIcons::iconForFile(const std::filesystem::path& path) const {
    if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && isDesktopEntry(path, info)) {
        IconTheme::Scan scan = theme_.scan();
        const auto icon = entryIconFile(path, info, scan);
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
    IconTheme::Scan scan = theme_.scan();
    return status(path, scan);
}

std::vector<std::optional<FileStatus>>
HostAppIcons::statuses(const std::vector<std::filesystem::path>& paths) const {
    IconTheme::Scan scan = theme_.scan();
    std::vector<std::optional<FileStatus>> read;
    read.reserve(paths.size());
    for (const auto& path : paths)
        read.push_back(status(path, scan));
    return read;
}

std::optional<FileStatus> HostAppIcons::status(const std::filesystem::path& path,
                                               IconTheme::Scan& scan) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileStatus status = fileStatusOf(info);
    if (!isDesktopEntry(path, info))
        return status;
    if (const auto icon = entryIconFile(path, info, scan)) {
        if (const auto iconStatus = statusOf(*icon)) {
            takeLater(status.changeSeconds, status.changeNanoseconds, iconStatus->changeSeconds,
                      iconStatus->changeNanoseconds);
            takeLater(status.modificationSeconds, status.modificationNanoseconds,
                      iconStatus->modificationSeconds, iconStatus->modificationNanoseconds);
        }
    }
    return status;
}

} // namespace wrenfold::platform
