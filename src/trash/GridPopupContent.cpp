#include "trash/GridPopupContent.h"

#include "platform/ApplicationLocation.h"
#include "platform/DesktopRoles.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace wrenfold {

namespace {

const StackPlateMetrics& plate() {
    return StackPlateMetrics::stack();
}

// The pop-ups' own texts; item names pass through unchanged.
std::string popupText(const char* english) {
    return QCoreApplication::translate("Popup", english).toStdString();
}

} // namespace

std::string GridPopupCell::symbol() const {
    if (kind == Kind::openInFinder)
        return "arrow.up.forward.app";
    if (!isAccessible)
        return "doc.fill";
    std::string path = location;
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    const auto type =
        isDirectory ? std::filesystem::file_type::directory : std::filesystem::file_type::regular;
    if (platform::isApplicationLocation(path, type))
        return "app.fill";
    return isDirectory ? "folder.fill" : "doc.fill";
}

GridPopupContent GridPopupContent::trash(const TrashListing& listing, FinderAutomationStatus status,
                                         const StackGridLayout::Limits& limits) {
    GridPopupContent content;
    content.title = popupText("Trash");
    switch (listing.state) {
    case TrashListing::State::idle:
    case TrashListing::State::loading:
        content.note = popupText("Reading Trash…");
        break;
    case TrashListing::State::unavailable:
        content.note = platform::withFileManagerName("Allow %1 automation to see what’s in the Trash");
        break;
    case TrashListing::State::loaded:
        if (listing.items.empty())
            content.note = popupText("Trash is empty");
        else if (listing.hiddenCount > 0)
            content.note = platform::withFileManagerName("Open in %1 to see the rest");
        for (const auto& item : listing.items)
            content.cells.push_back({.kind = GridPopupCell::Kind::item,
                                     .location = item.url,
                                     .label = item.name,
                                     .isDirectory = item.isDirectory});
        break;
    }
    content.cells.push_back(
        {.kind = GridPopupCell::Kind::openInFinder, .label = platform::withFileManagerName("Open in %1")});
    if (status != FinderAutomationStatus::denied)
        content.cells.push_back(
            {.kind = GridPopupCell::Kind::emptyTrash, .label = popupText("Empty Trash…")});
    content.finish(limits, false);
    return content;
}

GridPopupContent GridPopupContent::shelf(const std::vector<FolderContentsLoader::Entry>& entries,
                                         const StackGridLayout::Limits& limits) {
    GridPopupContent content;
    content.title = popupText("Shelf");
    bool anyInaccessible = false;
    for (const auto& entry : entries) {
        anyInaccessible = anyInaccessible || !entry.isAccessible;
        // An item whose status cannot be read is not offered to other programs.
        content.cells.push_back({GridPopupCell::Kind::item, entry.url.string(), entry.name, entry.isDirectory,
                                 entry.isAccessible,
                                 entry.isAccessible ? std::optional(entry.url.string()) : std::nullopt});
    }
    if (entries.empty())
        content.note = popupText("Drag files here to park them");
    else if (anyInaccessible)
        content.note = popupText("Some items can’t be accessed. Check that you may read their folder.");
    content.finish(limits, true);
    return content;
}

void GridPopupContent::finish(const StackGridLayout::Limits& limits, bool emptyGridHasThreeColumns) {
    if (cells.empty() && emptyGridHasThreeColumns) {
        layout = {3, 0, false};
    } else {
        layout = StackGridLayout::layoutWithNote(static_cast<int>(cells.size()), limits, note.has_value());
    }
    const auto& cell = plate().cell;
    const auto columns = static_cast<std::size_t>(std::max(1, layout.columns));
    const auto rows = (cells.size() + columns - 1) / columns;
    size = QSizeF(static_cast<double>(columns) * cell.cellWidth, static_cast<double>(rows) * cell.cellHeight);
}

QRectF GridPopupContent::cellFrame(std::size_t index) const {
    const auto& p = plate();
    const auto columns = static_cast<std::size_t>(std::max(1, layout.columns));
    return {static_cast<double>(index % columns) * p.cell.cellWidth,
            static_cast<double>(index / columns) * p.cell.cellHeight, p.cell.cellWidth, p.cell.cellHeight};
}

std::optional<std::size_t> GridPopupContent::cellAt(QPointF point) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cellFrame(i).contains(point))
            return i;
    }
    return std::nullopt;
}

} // namespace wrenfold
