#include "accessibility/AppTrackerWindowEligibility.h"

namespace wrenfold {

bool AppTrackerWindowEligibility::isWindowEligible(const AXWindowSnapshot& window, const Application& application,
                                                   const WindowServerFacts& windowServer) const {
    std::optional<double> alpha;
    if (window.cgWindowID) {
        if (windowServer.belowNormalLayerWindowIDs.contains(*window.cgWindowID)) return false;
        if (const auto it = windowServer.alphaByWindowID.find(*window.cgWindowID);
            it != windowServer.alphaByWindowID.end()) {
            alpha = it->second;
        }
    }
    const VuzeWindowEligibilityPolicy::Window facts{
        .title = window.titleRead.text(),
        .role = window.role,
        .subrole = window.subrole,
        .bounds = window.bounds,
        .alpha = alpha,
        .isMinimized = window.isMinimized,
        .isBelowNormalLayer = false,
    };
    return policy.evaluate(facts, application) == VuzeWindowEligibilityPolicy::Verdict::eligible;
}

} // namespace wrenfold
