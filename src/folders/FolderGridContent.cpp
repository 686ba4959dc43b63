#include "folders/FolderGridContent.h"

#include <algorithm>

namespace wrenfold {

FolderGridContent FolderGridContent::make(const std::filesystem::path& folder,
                                          const std::vector<FolderContentsLoader::Entry>& entries,
                                          bool loadFailed, bool isDrilledDown, const Limits& limits) {
    FolderGridContent content;
    content.title = folder.filename().empty() ? folder.string() : folder.filename().string();
    if (loadFailed)
        content.note = "Can’t read this folder";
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
                             .label = "Open in Finder",
                             .isDirectory = true,
                             .wantsPreview = false,
                             .stamp = std::nullopt});
    const int count = static_cast<int>(content.cells.size());
    // The note needs room to be read: at least three columns when the limits allow.
    const int wanted = content.note ? std::max(count, 3) : count;
    content.columns = std::clamp(wanted, 1, std::max(1, limits.maxColumns));
    content.rows = (count + content.columns - 1) / content.columns;
    const int shownRows = std::clamp(content.rows, 1, std::max(1, limits.maxRows));
    content.size = QSizeF(2 * kSidePadding + content.columns * kCell,
                          content.gridTop() + shownRows * kCell + kBottomPadding);
    return content;
}

QRectF FolderGridContent::cellFrame(std::size_t index, double scrollY) const {
    const auto column = static_cast<double>(index % static_cast<std::size_t>(columns));
    const auto row = static_cast<double>(index / static_cast<std::size_t>(columns));
    return {kSidePadding + column * kCell, gridTop() + row * kCell - scrollY, kCell, kCell};
}

std::optional<std::size_t> FolderGridContent::cellAt(QPointF point, double scrollY) const {
    if (point.y() < gridTop())
        return std::nullopt;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cellFrame(i, scrollY).contains(point))
            return i;
    }
    return std::nullopt;
}

} // namespace wrenfold
