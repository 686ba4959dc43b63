#include "statusmenu/StatusMenuModel.h"

namespace wrenfold {

namespace {

const StatusMenuRow* find(const std::vector<StatusMenuRow>& rows, StatusMenuItem item) {
    for (const auto& row : rows) {
        if (row.item == item)
            return &row;
        if (const auto* child = find(row.children, item))
            return child;
    }
    return nullptr;
}

} // namespace

const StatusMenuRow* StatusMenuModel::row(StatusMenuItem item) const {
    return find(rows, item);
}

std::vector<std::string> StatusMenuModel::visibleTitles() const {
    std::vector<std::string> titles;
    for (const auto& row : rows) {
        if (!row.isVisible)
            continue;
        switch (row.kind) {
        case StatusMenuRow::Kind::separator:
            titles.emplace_back("---");
            break;
        case StatusMenuRow::Kind::delaySlider:
        case StatusMenuRow::Kind::sizeSlider:
            titles.push_back("[" + row.valueText + "]");
            break;
        default:
            titles.push_back(row.title);
        }
    }
    return titles;
}

} // namespace wrenfold
