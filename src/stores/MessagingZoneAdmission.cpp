#include "stores/MessagingZoneAdmission.h"

#include "model/AppNameRegistry.h"

namespace wrenfold::MessagingZoneAdmission {

std::set<std::string> admittedBundleIDs(const std::vector<WindowFact>& facts, AppNameRegistry& names) {
    std::set<std::string_view> admitted;
    for (const auto& fact : facts) {
        if (fact.isAppLevelFallback || fact.bundleID.empty() || admitted.contains(fact.bundleID))
            continue;
        if (names.isKnownName(fact.title, std::string(fact.bundleID)))
            admitted.insert(fact.bundleID);
    }
    return {admitted.begin(), admitted.end()};
}

} // namespace wrenfold::MessagingZoneAdmission
