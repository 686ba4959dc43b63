#pragma once

#include "model/RawValueTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// A display the user pinned the strip to: its UUID and its name as shown.
struct PinnedScreenSelection {
    std::string uuid;
    std::string name;
    bool operator==(const PinnedScreenSelection&) const = default;
};

// On which displays the strip appears. Equal when the mode and, for a pinned placement, the selection are.
struct TaskbarScreenPlacement {
    enum class Mode { pinned, followMouse, allScreens, allScreensPerDisplay };

    Mode mode = Mode::followMouse;
    // Only meaningful for `pinned`.
    PinnedScreenSelection pinnedSelection;

    static TaskbarScreenPlacement pinned(PinnedScreenSelection selection) {
        return {Mode::pinned, std::move(selection)};
    }
    static TaskbarScreenPlacement followMouse() { return {Mode::followMouse, {}}; }
    static TaskbarScreenPlacement allScreens() { return {Mode::allScreens, {}}; }
    static TaskbarScreenPlacement allScreensPerDisplay() { return {Mode::allScreensPerDisplay, {}}; }

    bool operator==(const TaskbarScreenPlacement& other) const {
        return mode == other.mode && (mode != Mode::pinned || pinnedSelection == other.pinnedSelection);
    }
};

inline constexpr RawValueTable<TaskbarScreenPlacement::Mode, 4> kTaskbarScreenModeRawValues{
    {"pinned", "followMouse", "allScreens", "allScreensPerDisplay"}};

} // namespace wrenfold
