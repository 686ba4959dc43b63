#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace wrenfold {

// Why a unit's panels are hidden; visible exactly when there is no reason.
enum class PanelVisibilityReason { fullscreen, fullscreenTransitionPending, edgeAutoHide };

// What forbids edge auto-hide while it holds.
enum class EdgeAutoHideInhibitor {
    dragging,
    drawerOpen,
    folderPopupOpen,
    taskbarMenuOpen,
    interactiveResize
};

struct PanelVisibilityState {
    std::set<PanelVisibilityReason> hideReasons;
    std::set<EdgeAutoHideInhibitor> autoHideInhibitors;
    std::optional<std::uint64_t> fullscreenTransitionGeneration;
    bool operator==(const PanelVisibilityState&) const = default;

    bool hidesForFullscreen() const {
        return hideReasons.contains(PanelVisibilityReason::fullscreen) ||
               hideReasons.contains(PanelVisibilityReason::fullscreenTransitionPending);
    }
};

std::string_view diagnosticName(PanelVisibilityReason reason);

} // namespace wrenfold
