#include "model/ApplicationNames.h"

namespace wrenfold {

ApplicationNames::ApplicationNames(platform::Workspace& workspace)
    : workspace_(workspace), registry_(workspace),
      launchObservations_(observeAppLaunches(workspace, displayNames_, registry_)) {}

std::string ApplicationNames::displayName(const std::string& bundleID) {
    return displayNames_.displayName(
        bundleID, [this](const std::string& id) { return resolveAppDisplayName(workspace_, registry_, id); });
}

} // namespace wrenfold
