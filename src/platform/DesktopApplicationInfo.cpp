#include "platform/DesktopApplicationInfo.h"

#include <algorithm>

namespace wrenfold::platform {

bool isMessagingApplication(const DesktopApplication& application) {
    return std::ranges::any_of(application.categories, [](const std::string& category) {
        return category == "Chat" || category == "InstantMessaging";
    });
}

PropertyDictionary infoDictionaryOf(const DesktopApplication& application) {
    PropertyDictionary info{
        {std::string(kBundleIdentifierKey), application.id},
        {"CFBundleName", application.name},
        {"CFBundleDisplayName", application.name},
    };
    if (isMessagingApplication(application))
        info.emplace(std::string(kApplicationCategoryKey), std::string(kSocialNetworkingCategory));
    return info;
}

} // namespace wrenfold::platform
