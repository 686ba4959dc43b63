#include "folders/DroppedApplication.h"

#include "chips/TrashLocations.h"

#include <QString>
#include <QUrl>

#include <system_error>

namespace wrenfold {

std::optional<std::filesystem::path> resolveDroppedApplicationURL(std::string_view location,
                                                                  const TrashLocations& trash) {
    std::filesystem::path path;
    if (location.starts_with('/')) {
        path = std::string(location);
    } else {
        const QUrl url(QString::fromUtf8(location.data(), static_cast<qsizetype>(location.size())));
        if (!url.isLocalFile())
            return std::nullopt;
        path = url.toLocalFile().toStdString();
    }
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        path = std::filesystem::canonical(path, error);
        if (error)
            return std::nullopt;
    }
    if (trash.contains(path.string()))
        return std::nullopt;
    const auto extension = QString::fromStdString(path.extension().string());
    if (extension.compare(QLatin1String(".app"), Qt::CaseInsensitive) != 0 ||
        !std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path;
}

} // namespace wrenfold
