#pragma once

#include "platform/DesktopApplications.h"
#include "platform/PropertyValue.h"

#include <string_view>

namespace wrenfold::platform {

// The Info dictionary keys the callers read of an application, and the category that marks a messaging one.
inline constexpr std::string_view kBundleIdentifierKey = "CFBundleIdentifier";
inline constexpr std::string_view kApplicationCategoryKey = "LSApplicationCategoryType";
inline constexpr std::string_view kSocialNetworkingCategory = "public.app-category.social-networking";

// Whether the entry is in a chat category (Chat or InstantMessaging).
bool isMessagingApplication(const DesktopApplication& application);

// What a desktop entry says in the shape of an application's Info dictionary: its id as the bundle
// identifier, its localized name as the bundle's names, and the messaging category for a chat application.
PropertyDictionary infoDictionaryOf(const DesktopApplication& application);

} // namespace wrenfold::platform
