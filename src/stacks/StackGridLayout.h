#pragma once

namespace wrenfold {

// The grid geometry of stack pop-ups and the drawer panel: how many columns and rows a display allows,
// and which shape a number of items takes.
struct StackGridLayout {
    struct Limits {
        int maxColumns = 1;
        int nominalRows = 1;
        int fitRows = 1;         // rows that fit above the anchor
        int fitRowsWithNote = 1; // rows that fit when a note line shows under the title
        bool operator==(const Limits&) const = default;

        // The drawer panel's limits from its usable width and the height above the strip.
        static Limits drawer(double width, double height);
        // A stack pop-up's limits from the display's whole frame and the height above the anchor.
        static Limits stack(double width, double height, double available);
    };

    struct Result {
        int columns = 1;
        int visibleRows = 1;
        bool scrolls = false;
        bool operator==(const Result&) const = default;
    };

    static Result layout(int count, const Limits& limits);
    static Result layoutWithNote(int count, const Limits& limits, bool hasNote);
};

// The measures of one grid cell.
struct StackCellMetrics {
    double cellWidth;
    double cellHeight;
    double iconSize;
    double iconTop;
    double labelGap;
    double labelSize;
    double labelWidth;
    double labelHeight;
    bool truncatesLabelTail;
    bool operator==(const StackCellMetrics&) const = default;
};

// The measures of the plate that holds a grid.
struct StackPlateMetrics {
    StackCellMetrics cell;
    double sidePadding;
    double scrollingTrailingPadding;
    double scrollerGutter;
    double headerHeight;
    double titleCenterY;
    bool hasSeparator;
    double gridTop;
    double bottomPadding;
    bool scrollsToBottomEdge;
    bool operator==(const StackPlateMetrics&) const = default;

    // Folder, shelf and Trash pop-ups.
    static const StackPlateMetrics& stack();
    // The drawer panel.
    static const StackPlateMetrics& drawer();
};

} // namespace wrenfold
