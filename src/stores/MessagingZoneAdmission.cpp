#include "stores/MessagingZoneAdmission.h"

#include "model/AppNameRegistry.h"

namespace wrenfold::MessagingZoneAdmission {

std::set<std::string> admittedBundleIDs(const std::vector<WindowFact>& facts, AppNameRegistry& names) {
    std::set<std::string> admitted;
    for (const auto& fact : facts) {
        if (fact.isAppLevelFallback || fact.bundleID.empty() || admitted.contains(fact.bundleID))
            continue;
        if (names.isKnownName(fact.title, fact.bundleID))
            admitted.insert(fact.bundleID);
    }
    return admitted;
}

} // namespace wrenfold::MessagingZoneAdmission
