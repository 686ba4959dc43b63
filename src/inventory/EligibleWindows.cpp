#include "inventory/EligibleWindows.h"

namespace wrenfold::eligiblewindows {

AppTrackerWindowEligibility::Application application(const platform::RunningApplication& application) {
    return {.bundleIdentifier = application.bundleIdentifier,
            .appName = applicationDisplayName(application),
            .activationPolicy = application.activationPolicy,
            .executablePath = application.executableURL ? std::optional(application.executableURL->string())
                                                        : std::nullopt};
}

AppTrackerWindowEligibility::Application application(const AppEntry& app) {
    return {app.bundleIdentifier, app.appName, app.activationPolicy, app.executablePath};
}

bool isEligible(const AppTrackerWindowEligibility& eligibility, const AXWindowSnapshot& window,
                const AppTrackerWindowEligibility::Application& application,
                const AppTrackerCGWindowSnapshot& cgSnapshot) {
    return eligibility.isWindowEligible(window, application,
                                        {cgSnapshot.alphaByWindowID, cgSnapshot.belowNormalLayerWindowIDs});
}

std::vector<AXWindowSnapshot> of(const AppTrackerWindowEligibility& eligibility,
                                 const AXWindowReadResult& read,
                                 const AppTrackerWindowEligibility::Application& application,
                                 const AppTrackerCGWindowSnapshot& cgSnapshot) {
    std::vector<AXWindowSnapshot> eligible;
    if (read) {
        eligible.reserve(read->size());
        for (const auto& window : *read) {
            if (isEligible(eligibility, window, application, cgSnapshot))
                eligible.push_back(window);
        }
    }
    return eligible;
}

InventoryAdmissionProbeVerdict readVerdict(const AXWindowReadResult& read, std::size_t eligibleCount) {
    if (!read)
        return InventoryAdmissionProbeVerdict::skipUnread;
    return eligibleCount == 0 ? InventoryAdmissionProbeVerdict::skipNoEligible
                              : InventoryAdmissionProbeVerdict::admit;
}

} // namespace wrenfold::eligiblewindows
