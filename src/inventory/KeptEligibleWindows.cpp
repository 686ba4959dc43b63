#include "inventory/KeptEligibleWindows.h"

#include "inventory/EligibleWindows.h"

namespace wrenfold {

std::vector<KeptEligibleWindows::ListedFacts>
KeptEligibleWindows::listedFacts(const AXWindowReadResult& read,
                                 const AppTrackerCGWindowSnapshot& cgSnapshot) {
    std::vector<ListedFacts> facts;
    facts.reserve(read->size());
    for (const auto& window : *read) {
        const auto judged = AppTrackerWindowEligibility::facts(
            window, {cgSnapshot.alphaByWindowID, cgSnapshot.belowNormalLayerWindowIDs});
        facts.push_back({judged.alpha, judged.isBelowNormalLayer});
    }
    return facts;
}

bool KeptEligibleWindows::judged(const SharedWindowRead& read,
                                 const AppTrackerWindowEligibility::Application& application,
                                 const SharedCGWindowSnapshot& cgSnapshot) {
    const bool sameRead = !read_.owner_before(read) && !read.owner_before(read_) && !read_.expired();
    if (!sameRead || application != application_)
        return false;
    if (cgSnapshot.isReferredToBy(capture_))
        return true;
    // Another capture: the verdicts hold while it says the same of the read's windows.
    if (listedFacts(*read, cgSnapshot) != facts_)
        return false;
    capture_ = cgSnapshot.reference();
    return true;
}

const EligibleRead& KeptEligibleWindows::of(const AppTrackerWindowEligibility& eligibility,
                                            const SharedWindowRead& read,
                                            const AppTrackerWindowEligibility::Application& application,
                                            const SharedCGWindowSnapshot& cgSnapshot) {
    if (judged(read, application, cgSnapshot))
        return eligible_;
    platform::WindowNumberSet seen;
    for (const auto& window : **read) {
        if (window.windowNumber)
            seen.insert(*window.windowNumber);
    }
    eligible_ = {.windows = eligiblewindows::of(eligibility, *read, application, cgSnapshot),
                 .readWindowIDs = std::move(seen)};
    read_ = read;
    application_ = application;
    capture_ = cgSnapshot.reference();
    facts_ = listedFacts(*read, cgSnapshot);
    return eligible_;
}

} // namespace wrenfold
