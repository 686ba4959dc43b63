#include "stacks/StackFanLayout.h"

#include "platform/DesktopRoles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

constexpr double kRadius = 3000;

} // namespace

Rect StackFanLayout::unite(const Rect& a, const Rect& b) {
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

StackFanLayout::StackFanLayout(const std::vector<Size>& labelSizes, Point origin, double baseOffset) {
    items_.reserve(labelSizes.size());
    for (std::size_t i = 0; i < labelSizes.size(); ++i) {
        const double y = (baseOffset - 25.5) * 0.867 + 67 + kSlot * static_cast<double>(i);
        items_.push_back({
            .center = {origin.x + kRadius - std::sqrt(kRadius * kRadius - y * y), origin.y + y},
            .rotation = -std::asin(y / kRadius),
            .labelSize = labelSizes[i],
        });
    }
}

Rect StackFanLayout::rotatedFrame(const Rect& rect, Point center, double rotation) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const Point corner : {Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()},
                               Point{rect.minX(), rect.maxY()}, Point{rect.maxX(), rect.maxY()}}) {
        const double x = corner.x * c - corner.y * s;
        const double y = corner.x * s + corner.y * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return Rect(center.x + minX, center.y + minY, maxX - minX, maxY - minY);
}

std::optional<Rect> StackFanLayout::bounds() const {
    std::optional<Rect> result;
    for (const Item& item : items_) {
        const Size label = item.labelSize;
        // The label to the left of the icon, the halo reaching down towards the chip, and the icon.
        for (const Rect& local : {Rect(-37 - label.width, -label.height / 2, label.width, label.height),
                                  Rect(-48, -63, 96, 96), Rect(-32, -32, 64, 64)}) {
            const Rect frame = rotatedFrame(local, item.center, item.rotation);
            result = result ? unite(*result, frame) : frame;
        }
    }
    return result;
}

std::optional<int> StackFanLayout::itemIndex(Point point) const {
    // Item 0, nearest the chip, is drawn in front of the one above it, so the first hit is the one seen.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        const double dx = point.x - item.center.x;
        const double dy = point.y - item.center.y;
        const double c = std::cos(-item.rotation);
        const double s = std::sin(-item.rotation);
        const double lx = dx * c - dy * s;
        const double ly = dx * s + dy * c;
        // A hair of tolerance so that a point on the square's edge, turned and back, still hits.
        constexpr double half = kSlot / 2 + 1e-9;
        if (std::abs(lx) <= half && std::abs(ly) <= half)
            return i;
    }
    return std::nullopt;
}

StackPresentationChoice StackFanLayout::presentation(FolderViewMode viewMode, int entryCount,
                                                     int availableHeight) {
    const int n = std::max(0, entryCount);
    const int slots = availableHeight / static_cast<int>(kSlot);
    switch (viewMode) {
    case FolderViewMode::fan: {
        // Every fan ends with one extra item: "Open in Finder", or the overflow item.
        const int capacity = availableHeight < kSlot ? 1 : slots;
        if (capacity >= n + 1)
            return StackFanChoice{n, 0};
        return StackFanChoice{capacity - 1, n - capacity + 1};
    }
    case FolderViewMode::grid:
        return StackGridChoice{};
    case FolderViewMode::list:
        return StackListChoice{};
    case FolderViewMode::automatic:
        // Automatic never shortens a fan.
        if (slots >= entryCount + 1)
            return StackFanChoice{n, 0};
        return StackGridChoice{};
    }
    return StackGridChoice{};
}

std::string StackFanLayout::moreInFinderTitle(int count) {
    if (count == 1)
        return platform::withFileManagerName("1 More in %1");
    auto title = platform::withFileManagerName("%2 More in %1");
    if (const auto at = title.find("%2"); at != std::string::npos)
        title.replace(at, 2, std::to_string(count));
    return title;
}

Size StackFanLayout::labelSize(Size measured) {
    return {measured.width > 500 ? 526 : measured.width + 26, measured.height <= 26 ? 26 : measured.height};
}

} // namespace wrenfold
