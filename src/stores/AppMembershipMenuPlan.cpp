#include "stores/AppMembershipMenuPlan.h"

#include "platform/BundleIdentifiers.h"

namespace wrenfold::AppMembershipMenuPlan {

std::vector<Item> items(std::string_view bundleID, bool isKept, bool isMessaging) {
    std::vector<Item> result{{Item::Kind::keep, isKept}};
    if (bundleID != platform::kFinderBundleIdentifier)
        result.push_back({Item::Kind::messaging, isMessaging});
    return result;
}

} // namespace wrenfold::AppMembershipMenuPlan
