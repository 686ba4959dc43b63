#include "app/DisplayWindowLiftHost.h"

#include "platform/Displays.h"
#include "stores/AppSettingsStore.h"

namespace wrenfold {

std::vector<WindowLiftAvoidanceContext> DisplayWindowLiftHost::windowLiftAvoidanceContexts() const {
    if (settings_.edgeAutoHideDelay() != AppSettingsStore::kAutoHideOff)
        return {};
    const auto displays = displays_.displays();
    if (displays.empty())
        return {};
    const auto& main = displays.front();
    return {WindowLiftAvoidanceHost::contextFor(main.frame, main.visibleFrame, main.frame.height(),
                                                settings_.vuzePanelHeight().points)};
}

} // namespace wrenfold
