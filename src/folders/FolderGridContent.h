#pragma once

#include "folders/FolderContentsLoader.h"
#include "platform/Time.h"

#include <QRectF>
#include <QSizeF>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// One cell of a grid pop-up: an item with its label, or the trailing "Open in Finder" cell.
struct FolderGridCell {
    enum class Kind { item, openInFinder };

    Kind kind = Kind::item;
    std::filesystem::path path;
    std::string label;
    bool isDirectory = false;
    // Files get a thumbnail of their contents at this modification date; folders do not.
    bool wantsPreview = false;
    std::optional<platform::Date> stamp;

    bool operator==(const FolderGridCell&) const = default;
};

// What the grid shows for the folder on top of its drill-down stack, and where its cells lie. The pop-up's
// chrome draws the title, the back button and the note; the grid is every row of cells from its own top
// left corner, and the chrome shows the rows that fit. Lengths in points.
struct FolderGridContent {
    static constexpr double kCell = 128;
    static constexpr double kIcon = 100;
    static constexpr double kIconTop = 6;

    // The shape a grid of a number of cells takes on its screen, with or without the note's row: its
    // columns, the rows shown at once and whether more rows scroll.
    struct Shape {
        int columns = 1;
        int visibleRows = 1;
        bool scrolls = false;
        bool operator==(const Shape&) const = default;
    };
    using ShapeRule = std::function<Shape(int count, bool hasNote)>;

    std::string title;
    std::optional<std::string> note;
    bool showsBack = false;
    std::vector<FolderGridCell> cells;
    int columns = 1;
    int rows = 1;
    // The rows shown at once; more rows scroll.
    int visibleRows = 1;
    bool scrolls = false;
    // Every row of cells.
    QSizeF size;

    // The items of `folder` (a model's sorted entries) and the Open in Finder cell after them, in the shape
    // `shape` gives them; the note while the folder cannot be read; a back button below the pinned folder.
    static FolderGridContent make(const std::filesystem::path& folder,
                                  const std::vector<FolderContentsLoader::Entry>& entries, bool loadFailed,
                                  bool isDrilledDown, const ShapeRule& shape);
    // A cell's square in the grid.
    QRectF cellFrame(std::size_t index) const;
    // The cell under a point of the grid, if any.
    std::optional<std::size_t> cellAt(QPointF point) const;
};

} // namespace wrenfold
