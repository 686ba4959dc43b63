#include "drawer/StackGridLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace wrenfold {
namespace {

int clampedFloor(double value, int low, int high) {
    return std::clamp(static_cast<int>(std::floor(value)), low, high);
}

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

StackGridLayout::Limits StackGridLayout::Limits::drawer(double width, double height) {
    return {.maxColumns = clampedFloor((width - 62 - 20 - 36.5) / 112.5, 1, 7),
            .nominalRows = 5,
            .fitRows = clampedFloor((height - 61.5 - 6.5) / 102, 1, 5),
            .fitRowsWithNote = clampedFloor((height - 36 - 61.5 - 6.5) / 102, 1, 5)};
}

StackGridLayout::Result StackGridLayout::layout(int count, const Limits& limits) {
    const int n = std::max(count, 1);
    const int maxColumns = std::max(limits.maxColumns, 1);
    const int rowLimit = std::max(std::min(limits.nominalRows, limits.fitRows), 1);
    const int capacity = maxColumns * rowLimit;
    if (capacity < n)
        return {maxColumns, rowLimit, true};
    std::optional<Result> best;
    int bestWaste = 0;
    for (int r = 1; r <= std::max(limits.fitRows, 1); ++r) {
        const int c = std::max(ceilDiv(n, r), r);
        if (c > r + 3 || c > maxColumns || c * r > capacity)
            continue;
        const int waste = c * r - n;
        if (!best || waste < bestWaste) {
            best = Result{c, r, false};
            bestWaste = waste;
        }
    }
    return best.value_or(Result{maxColumns, ceilDiv(n, maxColumns), false});
}

} // namespace wrenfold
