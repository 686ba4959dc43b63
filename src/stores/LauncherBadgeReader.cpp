#include "stores/LauncherBadgeReader.h"

#include "platform/LauncherBadges.h"

namespace wrenfold {

VuzeWalkResult LauncherBadgeReader::walkVuze(std::map<std::string, std::string> pathToBundleID) const {
    return {badges_.badges(), VuzeItemCache{}, std::move(pathToBundleID)};
}

std::optional<BadgeMap> LauncherBadgeReader::readTargeted(platform::Pid,
                                                          const std::map<std::string, platform::AXElement>&,
                                                          const std::vector<std::string>& bundleIDs,
                                                          const BadgeMap&) const {
    const auto all = badges_.badges();
    BadgeMap result;
    for (const auto& bundle : bundleIDs) {
        if (const auto badge = all.find(bundle); badge != all.end())
            result.insert(*badge);
    }
    return result;
}

BadgeMap LauncherBadgeReader::readAllBadges() const {
    return badges_.badges();
}

} // namespace wrenfold
