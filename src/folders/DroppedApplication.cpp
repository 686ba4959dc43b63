#include "folders/DroppedApplication.h"

#include "platform/ApplicationLocation.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <system_error>

namespace wrenfold {

namespace {

bool isStrictlyBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace

bool isInsideTrash(const std::filesystem::path& path, const std::filesystem::path& home) {
    if (isStrictlyBelow(path, home / ".local/share/Trash") || isStrictlyBelow(path, home / ".Trash"))
        return true;
    // A volume's own Trash: a component named ".Trashes" or ".Trash-<uid>" with something below it.
    const auto normal = path.lexically_normal();
    return std::ranges::any_of(normal, [&](const std::filesystem::path& part) {
        const auto name = part.string();
        return (name == ".Trashes" || name.starts_with(".Trash-")) && normal.filename() != part;
    });
}

std::optional<std::filesystem::path> resolveDroppedApplicationURL(std::string_view location,
                                                                  const std::filesystem::path& home) {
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
    if (isInsideTrash(path, home))
        return std::nullopt;
    if (!platform::isApplicationLocation(path, std::filesystem::status(path, error).type()))
        return std::nullopt;
    return path;
}

} // namespace wrenfold
