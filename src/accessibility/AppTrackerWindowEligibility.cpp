#include "accessibility/AppTrackerWindowEligibility.h"

namespace wrenfold {

VuzeWindowEligibilityPolicy::Window
AppTrackerWindowEligibility::facts(const AXWindowSnapshot& window, const WindowServerFacts& windowServer) {
    VuzeWindowEligibilityPolicy::Window facts{
        .title = window.titleRead.text(),
        .role = window.role,
        .subrole = window.subrole,
        .bounds = window.bounds,
        .alpha = std::nullopt,
        .isMinimized = window.isMinimized,
        .isBelowNormalLayer = false,
    };
    if (window.windowNumber) {
        facts.isBelowNormalLayer = windowServer.belowNormalLayerWindowIDs.contains(*window.windowNumber);
        if (const auto it = windowServer.alphaByWindowID.find(*window.windowNumber);
            it != windowServer.alphaByWindowID.end()) {
            facts.alpha = it->second;
        }
    }
    return facts;
}

bool AppTrackerWindowEligibility::isWindowEligible(const AXWindowSnapshot& window,
                                                   const Application& application,
                                                   const WindowServerFacts& windowServer) const {
    const auto windowFacts = facts(window, windowServer);
    if (windowFacts.isBelowNormalLayer)
        return false;
    return policy.evaluate(windowFacts, application) == VuzeWindowEligibilityPolicy::Verdict::eligible;
}

} // namespace wrenfold
