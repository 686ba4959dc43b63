#include "platform/sim/SimAppIcons.h"

#include "platform/Workspace.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>

namespace wrenfold::platform {

namespace {

const std::filesystem::path kInfoPlist = "Contents/Info.plist";

std::optional<std::string> infoIdentifier(const Workspace* workspace, const std::filesystem::path& path) {
    if (workspace == nullptr) {
        return std::nullopt;
    }
    const std::optional<PropertyDictionary> info = workspace->infoDictionary(path);
    if (!info) {
        return std::nullopt;
    }
    const auto found = info->find("CFBundleIdentifier");
    const std::string* identifier = found == info->end() ? nullptr : found->second.getIf<std::string>();
    return identifier ? std::optional(*identifier) : std::nullopt;
}

// FNV-1a: the same colour for the same identifier on every run and every machine.
std::uint32_t stableHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

QImage generatedIcon(const std::string& identifier, const std::string& name, int generation) {
    const int size = SimAppIcons::kIconPixels;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue =
        static_cast<int>((stableHash(identifier) + 47u * static_cast<unsigned>(generation)) % 360u);
    QPainterPath square;
    square.addRoundedRect(QRectF(4, 4, size - 8, size - 8), 13, 13);
    if (identifier.ends_with(".mono")) {
        // As many X programs draw theirs: a black glyph on a clear ground.
        painter.fillRect(QRectF(size * 0.3, size * 0.2, size * 0.4, size * 0.6), Qt::black);
        painter.end();
        return image;
    }
    painter.fillPath(square, QColor::fromHsv(hue, 150, 215));
    // Letters need the application's fonts; without a GUI application the square stands alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        painter.end();
        return image;
    }
    QFont font;
    font.setPixelSize(size / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString initial = QString::fromStdString(name).left(1).toUpper();
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, initial);
    return image;
}

} // namespace

std::optional<SimAppIcons::Bundle> SimAppIcons::bundleLocked(const std::filesystem::path& path) const {
    if (const auto found = bundles_.find(path); found != bundles_.end()) {
        return found->second;
    }
    if (removed_.contains(path)) {
        return std::nullopt;
    }
    std::optional<std::string> identifier = infoIdentifier(workspace_, path);
    if (!identifier) {
        return std::nullopt;
    }
    const auto inode = static_cast<std::uint64_t>(stableHash(path.string()));
    return Bundle{*identifier, FileStatus{inode, 0, 0, 0, 0}, FileStatus{inode + 1, 0, 0, 0, 0}, 0};
}

SimAppIcons::Bundle& SimAppIcons::registeredLocked(const std::filesystem::path& path) {
    if (!bundles_.contains(path)) {
        std::optional<Bundle> installed = bundleLocked(path);
        bundles_[path] = installed.value_or(Bundle{path.stem().string(), {}, {}, 0});
    }
    return bundles_[path];
}

std::optional<QImage> SimAppIcons::iconForFile(const std::filesystem::path& path) const {
    ++iconReads_;
    std::optional<Bundle> bundle;
    {
        const std::lock_guard lock(mutex_);
        bundle = bundleLocked(path);
    }
    if (!bundle) {
        return std::nullopt;
    }
    const std::string name = path.stem().string();
    return generatedIcon(bundle->identifier, name.empty() ? bundle->identifier : name, bundle->generation);
}

std::optional<FileStatus> SimAppIcons::status(const std::filesystem::path& path) const {
    const std::lock_guard lock(mutex_);
    if (std::optional<Bundle> bundle = bundleLocked(path)) {
        return bundle->bundle;
    }
    if (path.filename() == kInfoPlist.filename()) {
        if (std::optional<Bundle> bundle = bundleLocked(path.parent_path().parent_path())) {
            return bundle->infoPlist;
        }
    }
    return std::nullopt;
}

void SimAppIcons::addBundle(const std::filesystem::path& path, std::optional<std::string> bundleIdentifier) {
    const std::lock_guard lock(mutex_);
    removed_.erase(path);
    bundles_.erase(path);
    Bundle& bundle = registeredLocked(path);
    if (bundleIdentifier) {
        bundle.identifier = *bundleIdentifier;
    }
    bundle.bundle = FileStatus{nextInode_++, nextSecond_, 0, nextSecond_, 0};
    bundle.infoPlist = FileStatus{nextInode_++, nextSecond_, 0, nextSecond_, 0};
}

void SimAppIcons::updateBundle(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    Bundle& bundle = registeredLocked(path);
    ++nextSecond_;
    bundle.bundle.changeSeconds = nextSecond_;
    bundle.infoPlist.modificationSeconds = nextSecond_;
    bundle.infoPlist.changeSeconds = nextSecond_;
    ++bundle.generation;
}

void SimAppIcons::replaceBundle(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    Bundle& bundle = registeredLocked(path);
    bundle.bundle.inode = nextInode_++;
    ++bundle.generation;
}

void SimAppIcons::removeBundle(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    bundles_.erase(path);
    removed_.insert(path);
}

} // namespace wrenfold::platform
