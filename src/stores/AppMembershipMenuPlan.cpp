#include "stores/AppMembershipMenuPlan.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

namespace wrenfold::AppMembershipMenuPlan {

std::vector<Item> items(std::string_view bundleID, bool isKept, bool isMessaging) {
    std::vector<Item> result{{Item::Kind::keep, isKept}};
    if (!platform::isFileManager(bundleID))
        result.push_back({Item::Kind::messaging, isMessaging});
    return result;
}

} // namespace wrenfold::AppMembershipMenuPlan
