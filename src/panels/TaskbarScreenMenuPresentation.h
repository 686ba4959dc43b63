#pragma once

#include "stores/TaskbarScreenPlacement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

// Which display a taskbar unit belongs to: the display of a fixed unit (one per display in the multi-display
// placements), or whatever the screen placement says (the single unit of the single-display placements).
struct TaskbarUnitPlacement {
    std::optional<std::string> fixedDisplayUUID;

    static TaskbarUnitPlacement fixed(std::string displayUUID) { return {std::move(displayUUID)}; }
    static TaskbarUnitPlacement followSettings() { return {}; }
    bool isFixed() const { return fixedDisplayUUID.has_value(); }
    bool operator==(const TaskbarUnitPlacement&) const = default;
};

// The display section of the status menu, as data: which rows it shows and which one is checked.
struct TaskbarScreenMenuPresentation {
    struct Selection {
        enum class Kind { screen, followMouse, allScreens, allScreensPerDisplay };
        Kind kind = Kind::followMouse;
        std::string uuid; // for `screen`
        bool operator==(const Selection&) const = default;

        static Selection screen(std::string uuid) { return {Kind::screen, std::move(uuid)}; }
        // The menu item's represented object: "followMouse", "allScreens", "allScreensPerDisplay" or
        // "screen:" and the UUID.
        std::string identifier() const;
        // Exact and case-sensitive; "screen:" needs a UUID after it.
        static std::optional<Selection> fromIdentifier(std::string_view identifier);
    };
    struct Item {
        Selection selection;
        std::string title;
        std::optional<std::string> hint;
        bool isChecked = false;
        bool operator==(const Item&) const = default;
    };
    struct Header {
        std::string title;
        bool operator==(const Header&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };
    using Row = std::variant<Header, Item, Separator>;

    struct ConnectedScreen {
        std::string uuid;
        std::string name;
    };

    bool isHidden = false;
    std::vector<Row> rows;

    // `screens`: the connected identified screens in screen order, their names already made unique.
    static TaskbarScreenMenuPresentation make(const TaskbarScreenPlacement& placement,
                                              const std::vector<ConnectedScreen>& screens);
};

// Names of the same length and order in which no name appears twice: repeats of a name get " (2)", " (3)" …
// by occurrence, skipping any number whose result another display already carries.
std::vector<std::string> disambiguatedDisplayNames(const std::vector<std::string>& names);

// The screen a display UUID resolves to: its index among the connected screens (exact), else the main
// screen's, else the first (not exact); nothing without screens.
struct ResolvedScreenIndex {
    std::size_t index = 0;
    bool exact = false;
    bool operator==(const ResolvedScreenIndex&) const = default;
};
std::optional<ResolvedScreenIndex>
resolveScreenIndex(const std::string& displayUUID, const std::vector<std::optional<std::string>>& screenUUIDs,
                   std::optional<std::size_t> mainScreenIndex);

} // namespace wrenfold
