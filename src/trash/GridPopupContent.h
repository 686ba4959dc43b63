#pragma once

#include "folders/FolderContentsLoader.h"
#include "stacks/StackGridLayout.h"
#include "trash/TrashModel.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// One cell of the Trash or shelf pop-up.
struct GridPopupCell {
    enum class Kind { item, openInFinder, emptyTrash };
    Kind kind = Kind::item;
    // The item's location: a file URL for a Trash item, a path for a shelf item.
    std::string location = {};
    std::string label = {};
    bool isDirectory = false;
    // A shelf item whose status cannot be read: the generic document icon and no drag.
    bool isAccessible = true;
    // What dragging the cell out carries: a shelf item's file. Trash items and the action cells drag nothing.
    std::optional<std::string> dragFile = {};
    bool operator==(const GridPopupCell&) const = default;

    // The symbol drawn for the cell: the kind of a Trash item (a folder named "….app" is an application), a
    // folder, a document, or "Open in Finder"'s own. "Empty Trash…" draws the full Trash's picture instead.
    std::string symbol() const;
};

// What a Trash or shelf pop-up shows, and where: a title, an optional note under it and a grid of 128-point
// cells laid out by the stack grid. The cells' frames and the size are the grid's, from its top left corner
// and as tall as all its rows; the chrome around it shows the title, the note and the visible rows.
struct GridPopupContent {
    std::string title;
    std::optional<std::string> note;
    std::vector<GridPopupCell> cells;
    StackGridLayout::Result layout;
    QSizeF size;

    // The Trash: its listed items, "Open in Finder" and, unless automation is denied, "Empty Trash…".
    static GridPopupContent trash(const TrashListing& listing, FinderAutomationStatus status,
                                  const StackGridLayout::Limits& limits);
    // The shelf: its parked items that still exist, in order.
    static GridPopupContent shelf(const std::vector<FolderContentsLoader::Entry>& entries,
                                  const StackGridLayout::Limits& limits);

    QRectF cellFrame(std::size_t index) const;
    std::optional<std::size_t> cellAt(QPointF point) const;

private:
    void finish(const StackGridLayout::Limits& limits, bool emptyGridHasThreeColumns);
};

} // namespace wrenfold
