#include "drawer/DrawerShowingModel.h"

#include <algorithm>

namespace wrenfold {

std::optional<int> DrawerColumnHold::beginShowing(bool panelVisible) {
    if (isShowing && panelVisible)
        return std::nullopt;
    isShowing = true;
    return ++showing;
}

void DrawerColumnHold::endShowing() {
    isShowing = false;
}

int DrawerColumnHold::layoutCount(int count) {
    if (!isShowing)
        return count;
    if (heldShowing != showing) {
        heldShowing = showing;
        heldCount = count;
    }
    return heldCount == 0 ? 3 : heldCount;
}

void DrawerShowingModel::beginShowing(bool panelVisible) {
    if (const auto number = hold_.beginShowing(panelVisible)) {
        showing_ = *number;
        Q_EMIT showingChanged();
    }
}

std::optional<StackGridLayout::Result> DrawerShowingModel::gridLayout(int displayedCount, int memberCount,
                                                                      const StackGridLayout::Limits& limits) {
    const int m = displayedCount;
    int c = hold_.layoutCount(memberCount);
    if (m == 0 && memberCount == 0)
        c = 0;
    if (c == m) {
        if (m == 0)
            return std::nullopt;
        return StackGridLayout::layout(m, limits);
    }
    int columns = 3;
    int rowCap = limits.fitRows;
    if (c >= 1) {
        const auto shape = StackGridLayout::layout(c, limits);
        columns = shape.columns;
        rowCap = shape.scrolls ? shape.visibleRows : limits.fitRows;
    }
    columns = std::max(columns, 1);
    const int rows = (m + columns - 1) / columns;
    const bool scrolls = std::max(rowCap, 1) < rows;
    return StackGridLayout::Result{columns, std::max(scrolls ? rowCap : rows, 1), scrolls};
}

} // namespace wrenfold
