#include "panels/PanelVisibilityState.h"

namespace wrenfold {

std::string_view diagnosticName(PanelVisibilityReason reason) {
    switch (reason) {
    case PanelVisibilityReason::fullscreen:
        return "fullscreen";
    case PanelVisibilityReason::fullscreenTransitionPending:
        return "fullscreenTransitionPending";
    case PanelVisibilityReason::edgeAutoHide:
        return "edgeAutoHide";
    }
    return {};
}

} // namespace wrenfold
