#pragma once

#include "model/StringKeyed.h"

#include <cstddef>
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

// Window titles as the application names are compared, kept from one pass to the next: most windows keep
// their titles between snapshots. Past `capacity` titles a pass starts it over.
class NormalizedTitles {
public:
    explicit NormalizedTitles(std::size_t capacity = 16384) : capacity_(capacity) {}

    void startPass();
    const std::string& normalized(std::string_view title);

private:
    std::size_t capacity_;
    StringKeyedMap<std::string> byTitle_;
};

// `titles`: the caller's kept normalised titles; none normalises every title afresh.
std::set<std::string> admittedBundleIDs(const std::vector<WindowFact>& facts, AppNameRegistry& names,
                                        NormalizedTitles* titles = nullptr);

} // namespace MessagingZoneAdmission

} // namespace wrenfold
