#pragma once

#include "stores/VuzeBadgeReader.h"

namespace wrenfold {

namespace platform {
class LauncherBadges;
}

// Badges from the desktop's launcher entries, keyed by desktop-file id as the applications are. They are
// held in memory, so every read answers at once; the item cache stands empty and a targeted read picks the
// requested applications.
class LauncherBadgeReader final : public VuzeBadgeReading {
public:
    explicit LauncherBadgeReader(const platform::LauncherBadges& badges) : badges_(badges) {}

    VuzeWalkResult walkVuze(std::map<std::string, std::string> pathToBundleID) const override;
    std::optional<BadgeMap> readTargeted(platform::Pid vuzePID,
                                         const std::map<std::string, platform::AXElement>& elements,
                                         const std::vector<std::string>& bundleIDs,
                                         const BadgeMap& previous) const override;
    BadgeMap readAllBadges() const override;
    bool answersWithoutWaiting() const override { return true; }

private:
    const platform::LauncherBadges& badges_;
};

} // namespace wrenfold
