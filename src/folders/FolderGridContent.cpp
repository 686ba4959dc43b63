#include "folders/FolderGridContent.h"

#include "platform/DesktopRoles.h"

#include <QCoreApplication>

#include <algorithm>

namespace wrenfold {

FolderGridContent FolderGridContent::make(const std::filesystem::path& folder,
                                          const std::vector<FolderContentsLoader::Entry>& entries,
                                          bool loadFailed, bool isDrilledDown, const ShapeRule& shape) {
    FolderGridContent content;
    content.title = folder.filename().empty() ? folder.string() : folder.filename().string();
    if (loadFailed)
        content.note = QCoreApplication::translate("Popup", "Can’t read this folder").toStdString();
    content.showsBack = isDrilledDown;
    for (const auto& entry : entries) {
        content.cells.push_back({.kind = FolderGridCell::Kind::item,
                                 .path = entry.url,
                                 .label = entry.name,
                                 .isDirectory = entry.isDirectory,
                                 .wantsPreview = !entry.isDirectory,
                                 .stamp = entry.dateModified});
    }
    content.cells.push_back({.kind = FolderGridCell::Kind::openInFinder,
                             .path = folder,
                             .label = platform::withFileManagerName("Open in %1"),
                             .isDirectory = true,
                             .wantsPreview = false,
                             .stamp = std::nullopt});
    const int count = static_cast<int>(content.cells.size());
    const Shape given = shape(count, content.note.has_value());
    content.columns = std::max(1, given.columns);
    content.rows = (count + content.columns - 1) / content.columns;
    content.visibleRows = std::max(1, given.visibleRows);
    content.scrolls = given.scrolls;
    content.size = QSizeF(content.columns * kCell, content.rows * kCell);
    return content;
}

QRectF FolderGridContent::cellFrame(std::size_t index) const {
    const auto column = static_cast<double>(index % static_cast<std::size_t>(columns));
    const auto row = static_cast<double>(index / static_cast<std::size_t>(columns));
    return {column * kCell, row * kCell, kCell, kCell};
}

std::optional<std::size_t> FolderGridContent::cellAt(QPointF point) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cellFrame(i).contains(point))
            return i;
    }
    return std::nullopt;
}

} // namespace wrenfold
