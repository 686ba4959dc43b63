#include "stores/AppMembershipController.h"

#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"

#include <algorithm>

namespace wrenfold {

namespace {
std::set<std::string> keptOrRunning(const std::vector<std::string>& kept,
                                    const std::set<std::string>& running) {
    std::set<std::string> present(kept.begin(), kept.end());
    present.insert(running.begin(), running.end());
    return present;
}

std::vector<std::string> present(std::vector<std::string> bundleIDs,
                                 const std::set<std::string>& presentIDs) {
    std::erase_if(bundleIDs, [&](const std::string& bundleID) { return !presentIDs.contains(bundleID); });
    return bundleIDs;
}
} // namespace

AppMembershipController::AppMembershipController(KeptAppStore& keptAppStore, const DrawerStore& drawerStore)
    : keptAppStore_(keptAppStore), drawerStore_(drawerStore) {}

void AppMembershipController::keepDraggedApp(const std::string& bundleID, DragSource source) {
    if (source != DragSource::strip && source != DragSource::messaging)
        return;
    const auto& drawer = drawerStore_.bundleIDs();
    if (std::ranges::find(drawer, bundleID) != drawer.end())
        keptAppStore_.add(bundleID);
}

std::vector<std::string>
AppMembershipController::orderedUniqueBundleIDs(const std::vector<std::string>& bundleIDs,
                                                const std::set<std::string>& excluding) {
    std::vector<std::string> result;
    std::set<std::string> taken;
    for (const auto& bundleID : bundleIDs) {
        if (!bundleID.empty() && !excluding.contains(bundleID) && taken.insert(bundleID).second)
            result.push_back(bundleID);
    }
    return result;
}

std::vector<std::string> AppMembershipController::messagingZoneBundleIDs(
    const std::vector<std::string>& messaging, const std::vector<std::string>& drawer,
    const std::vector<std::string>& kept, const std::set<std::string>& running) {
    const std::set<std::string> inDrawer(drawer.begin(), drawer.end());
    return present(orderedUniqueBundleIDs(messaging, inDrawer), keptOrRunning(kept, running));
}

std::vector<std::string>
AppMembershipController::drawerBundleIDsKeptOrRunning(const std::vector<std::string>& drawer,
                                                      const std::vector<std::string>& kept,
                                                      const std::set<std::string>& running) {
    return present(orderedUniqueBundleIDs(drawer, {}), keptOrRunning(kept, running));
}

std::vector<std::string> AppMembershipController::badgeReadableMessagingBundleIDs(
    const std::vector<std::string>& drawer, const std::set<std::string>& running,
    const std::function<bool(const std::string&)>& isMessagingApp) {
    const std::set<std::string> inDrawer(drawer.begin(), drawer.end());
    std::vector<std::string> readable;
    // The running set is ordered, so the result comes out sorted.
    for (const auto& bundleID : running) {
        if (!bundleID.empty() && !inDrawer.contains(bundleID) && isMessagingApp(bundleID))
            readable.push_back(bundleID);
    }
    return readable;
}

} // namespace wrenfold
