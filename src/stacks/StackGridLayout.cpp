#include "stacks/StackGridLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace wrenfold {
namespace {

int floorAtLeastOne(double value) {
    return std::max(1, static_cast<int>(std::floor(value)));
}

int ceilDiv(int n, int d) {
    return (n + d - 1) / d;
}

constexpr StackPlateMetrics kStack{
    .cell = {128, 128, 100, 6, 0, 13, 120, 16, false},
    .sidePadding = 17,
    .scrollingTrailingPadding = 17,
    .scrollerGutter = 14,
    .headerHeight = 32,
    .titleCenterY = 18,
    .hasSeparator = false,
    .gridTop = 32,
    .bottomPadding = 12,
    .scrollsToBottomEdge = false,
};

constexpr StackPlateMetrics kDrawer{
    .cell = {112.5, 102, 76, 5, 2, 13, 104, 16, true},
    .sidePadding = 20,
    .scrollingTrailingPadding = 36.5,
    .scrollerGutter = 36,
    .headerHeight = 56.5,
    .titleCenterY = 28,
    .hasSeparator = true,
    .gridTop = 61.5,
    .bottomPadding = 6.5,
    .scrollsToBottomEdge = true,
};

// Margin kept beside a grid on its display, and the height of a note line under the title.
constexpr double kDisplayMargin = 62;
constexpr double kNoteLine = 36;

} // namespace

const StackPlateMetrics& StackPlateMetrics::stack() {
    return kStack;
}
const StackPlateMetrics& StackPlateMetrics::drawer() {
    return kDrawer;
}

StackGridLayout::Limits StackGridLayout::Limits::drawer(double width, double height) {
    const auto& m = kDrawer;
    const double horizontal = m.sidePadding + m.scrollingTrailingPadding;
    const double vertical = m.gridTop + m.bottomPadding;
    return {
        .maxColumns = std::min(7, floorAtLeastOne((width - kDisplayMargin - horizontal) / m.cell.cellWidth)),
        .nominalRows = 5,
        .fitRows = std::min(5, floorAtLeastOne((height - vertical) / m.cell.cellHeight)),
        .fitRowsWithNote = std::min(5, floorAtLeastOne((height - kNoteLine - vertical) / m.cell.cellHeight)),
    };
}

StackGridLayout::Limits StackGridLayout::Limits::stack(double width, double height, double available) {
    const auto& m = kStack;
    const double horizontal = 2 * m.sidePadding;
    const double vertical = m.gridTop + m.bottomPadding;
    const int inSeventyPercent = static_cast<int>(std::floor((0.7 * width - horizontal) / m.cell.cellWidth));
    const int inWholeWidth =
        static_cast<int>(std::floor((width - kDisplayMargin - horizontal) / m.cell.cellWidth));
    // A display that holds three columns always allows three, even where 70% of it holds fewer.
    int columns = 0;
    if (inSeventyPercent > 2)
        columns = std::max(1, std::min(inSeventyPercent, inWholeWidth));
    else
        columns = inWholeWidth >= 3 ? 3 : std::max(1, inWholeWidth);
    const int nominal = static_cast<int>(std::floor((0.7 * height - vertical) / m.cell.cellHeight));
    return {
        .maxColumns = columns,
        .nominalRows = nominal <= 1 ? 2 : nominal,
        .fitRows = floorAtLeastOne((available - vertical) / m.cell.cellHeight),
        .fitRowsWithNote = floorAtLeastOne((available - kNoteLine - vertical) / m.cell.cellHeight),
    };
}

StackGridLayout::Result StackGridLayout::layout(int count, const Limits& limits) {
    const int n = std::max(1, count);
    const int rowLimit = std::max(1, std::min(limits.nominalRows, limits.fitRows));
    const int capacity = limits.maxColumns * rowLimit;
    if (capacity < n)
        return {limits.maxColumns, rowLimit, true};
    // The least wasteful shape no wider than three columns past its height; on a tie the flatter one,
    // found first, stays.
    struct Shape {
        int columns;
        int rows;
        int waste;
    };
    std::optional<Shape> best;
    for (int r = 1; r <= std::max(1, limits.fitRows); ++r) {
        const int c = std::max(ceilDiv(n, r), r);
        if (c > r + 3 || c > limits.maxColumns || c * r > capacity)
            continue;
        const int waste = c * r - n;
        if (!best || waste < best->waste)
            best = Shape{c, r, waste};
    }
    if (best)
        return {best->columns, best->rows, false};
    return {limits.maxColumns, ceilDiv(n, limits.maxColumns), false};
}

StackGridLayout::Result StackGridLayout::layoutWithNote(int count, const Limits& limits, bool hasNote) {
    if (!hasNote)
        return layout(count, limits);
    Limits withNote = limits;
    withNote.fitRows = limits.fitRowsWithNote;
    const Result result = layout(count, withNote);
    // A note line is wide: a grid of one or two columns widens to three where the display allows.
    const int target = std::min(std::max(limits.maxColumns, result.columns), std::max(result.columns, 3));
    if (result.columns >= target)
        return result;
    return {target, std::min(result.visibleRows, ceilDiv(std::max(1, count), target)), result.scrolls};
}

} // namespace wrenfold
