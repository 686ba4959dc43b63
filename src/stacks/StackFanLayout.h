#pragma once

#include "folders/FolderModes.h"
#include "platform/Geometry.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// Whether a folder opens as a fan (with how many entries shown and left out), a grid or a list.
struct StackFanChoice {
    int shown = 0;
    int overflow = 0;
    bool operator==(const StackFanChoice&) const = default;
};
struct StackGridChoice {
    bool operator==(const StackGridChoice&) const = default;
};
struct StackListChoice {
    bool operator==(const StackListChoice&) const = default;
};
using StackPresentationChoice = std::variant<StackFanChoice, StackGridChoice, StackListChoice>;

// Where the items of a fan pop-up sit: on a 3000-point circle that rises straight up from the chip and
// bends to the right. The y axis points up, away from the chip.
class StackFanLayout {
public:
    // Side of an item's icon square, which is also the fan's pitch.
    static constexpr double kSlot = 64;

    struct Item {
        platform::Point center;
        double rotation = 0; // radians
        platform::Size labelSize;
        bool operator==(const Item&) const = default;
    };

    StackFanLayout(const std::vector<platform::Size>& labelSizes, platform::Point origin, double baseOffset);

    const std::vector<Item>& items() const { return items_; }
    // What holds every item with its label and halo; none without items.
    std::optional<platform::Rect> bounds() const;
    // The item whose icon square holds the point; where two overlap, the one drawn on top (the earlier).
    std::optional<int> itemIndex(platform::Point point) const;

    // The smallest rectangle holding both.
    static platform::Rect unite(const platform::Rect& a, const platform::Rect& b);
    static platform::Rect rotatedFrame(const platform::Rect& rect, platform::Point center, double rotation);
    static StackPresentationChoice presentation(FolderViewMode viewMode, int entryCount, int availableHeight);
    // Title of the fan's last item when entries are left out.
    static std::string moreInFinderTitle(int count);
    // The label box of a title whose text measures `measured` in the 13-point system font.
    static platform::Size labelSize(platform::Size measured);

private:
    std::vector<Item> items_;
};

} // namespace wrenfold
