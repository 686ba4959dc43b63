#include "platform/host/HostFileIcons.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include <system_error>

namespace wrenfold::platform {

namespace {

const QMimeDatabase& mimeDatabase() {
    static const QMimeDatabase database;
    return database;
}

// The accent of a type's family, so that kinds tell apart at a glance.
QColor familyColor(const QMimeType& type) {
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")))
        return QColor(0x34, 0xa8, 0x53);
    if (name.startsWith(QLatin1String("audio/")))
        return QColor(0xe8, 0x4a, 0x8c);
    if (name.startsWith(QLatin1String("video/")))
        return QColor(0x8e, 0x44, 0xd8);
    if (name == QLatin1String("application/pdf"))
        return QColor(0xd9, 0x3b, 0x30);
    if (type.inherits(QStringLiteral("text/plain")))
        return QColor(0x5f, 0x6b, 0x7a);
    if (name.contains(QLatin1String("zip")) || name.contains(QLatin1String("tar")) ||
        name.contains(QLatin1String("compressed")))
        return QColor(0xb0, 0x7d, 0x2b);
    return QColor(0x3b, 0x82, 0xf6);
}

QImage canvas(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage folderIcon(int pixels) {
    QImage image = canvas(pixels);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = pixels;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x9b, 0xe8));
    painter.drawRoundedRect(QRectF(0.06 * s, 0.18 * s, 0.4 * s, 0.2 * s), 0.04 * s, 0.04 * s);
    painter.drawRoundedRect(QRectF(0.06 * s, 0.24 * s, 0.88 * s, 0.6 * s), 0.05 * s, 0.05 * s);
    painter.setBrush(QColor(0x6c, 0xb6, 0xf5));
    painter.drawRoundedRect(QRectF(0.06 * s, 0.32 * s, 0.88 * s, 0.52 * s), 0.05 * s, 0.05 * s);
    return image;
}

QImage documentIcon(int pixels, const QColor& accent) {
    QImage image = canvas(pixels);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = pixels;
    const QRectF sheet(0.18 * s, 0.06 * s, 0.64 * s, 0.88 * s);
    const double fold = 0.18 * s;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0, 0, 0, 60), std::max(1.0, s / 64)));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(
        QRectF(sheet.left() + 0.1 * s, sheet.bottom() - 0.3 * s, sheet.width() - 0.2 * s, 0.18 * s), 0.03 * s,
        0.03 * s);
    return image;
}

std::optional<QImage> bundleIcon(const std::filesystem::path& bundle, int pixels) {
    for (const auto* relative : {"Contents/Resources/AppIcon.png", "icon.png"}) {
        QImageReader reader(QString::fromStdString((bundle / relative).string()));
        reader.setScaledSize(QSize(pixels, pixels));
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

} // namespace

QImage HostFileIcons::icon(const std::filesystem::path& path, int pixels) const {
    pixels = std::max(pixels, 1);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        if (auto own = bundleIcon(path, pixels))
            return *own;
    }
    const bool isFolder = std::filesystem::is_directory(path, error);
    const QColor accent =
        isFolder ? QColor()
                 : familyColor(mimeDatabase().mimeTypeForFile(QString::fromStdString(path.string()),
                                                              QMimeDatabase::MatchExtension));
    const std::pair key(isFolder ? 0u : static_cast<unsigned>(accent.rgba()), pixels);
    const std::lock_guard lock(mutex_);
    auto [found, inserted] = drawn_.try_emplace(key);
    if (inserted)
        found->second = isFolder ? folderIcon(pixels) : documentIcon(pixels, accent);
    return found->second;
}

std::optional<QImage> HostFileIcons::thumbnail(const std::filesystem::path& path, int pixels) const {
    QImageReader reader(QString::fromStdString(path.string()));
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(QSize(pixels, pixels), Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace wrenfold::platform
