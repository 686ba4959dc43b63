#pragma once

#include <optional>
#include <string_view>

namespace wrenfold {

// The strip's height in points.
struct VuzePanelHeight {
    double points = 54;

    bool operator==(const VuzePanelHeight&) const = default;

    // The heights of the older named sizes; nothing for any other name (exact, case-sensitive).
    static std::optional<VuzePanelHeight> fromLegacySizeName(std::string_view name) {
        if (name == "small")
            return VuzePanelHeight{46};
        if (name == "medium")
            return VuzePanelHeight{54};
        if (name == "large")
            return VuzePanelHeight{62};
        if (name == "extraLarge")
            return VuzePanelHeight{70};
        return std::nullopt;
    }
};

} // namespace wrenfold
