#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

class AppNameRegistry;

// Which running applications show a real window titled with one of their own names: the condition for
// registering a messaging application automatically.
namespace MessagingZoneAdmission {

// Views into the caller's windows, which outlive the call.
struct WindowFact {
    std::string_view bundleID; // empty when the window's application has none
    std::string_view title;
    bool isAppLevelFallback = false; // the chip stands for the application, not a real window
    bool operator==(const WindowFact&) const = default;
};

std::set<std::string> admittedBundleIDs(const std::vector<WindowFact>& facts, AppNameRegistry& names);

} // namespace MessagingZoneAdmission

} // namespace wrenfold
