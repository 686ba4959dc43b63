#include "inventory/KeptEligibleWindows.h"

#include "inventory/EligibleWindows.h"

namespace wrenfold {

namespace {
bool isSame(const std::weak_ptr<const AXWindowReadResult>& a,
            const std::weak_ptr<const AXWindowReadResult>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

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
    const bool sameRead = isSame(read_, read) && !read_.expired();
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

bool KeptEligibleWindows::isMadeFromJudged(
    const KeptWindowRead::Lineage* lineage,
    const AppTrackerWindowEligibility::Application& application) const {
    // A read judged is never handed back once gone, so a lineage naming it names the read these verdicts are
    // of, not another that took its place.
    return lineage && application_ && application == application_ && isSame(lineage->previous, read_) &&
           verdicts_.size() == facts_.size();
}

const EligibleRead& KeptEligibleWindows::of(const AppTrackerWindowEligibility& eligibility,
                                            const SharedWindowRead& read,
                                            const KeptWindowRead::Lineage* lineage,
                                            const AppTrackerWindowEligibility::Application& application,
                                            const SharedCGWindowSnapshot& cgSnapshot) {
    if (judged(read, application, cgSnapshot))
        return eligible_;
    const auto& windows = **read;
    auto facts = listedFacts(*read, cgSnapshot);
    const bool fromJudged = isMadeFromJudged(lineage, application);
    std::vector<bool> verdicts(windows.size(), false);
    std::vector<AXWindowSnapshot> eligible;
    eligible.reserve(windows.size());
    std::vector<platform::WindowNumber> seen;
    seen.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& window = windows[i];
        const auto carried = fromJudged ? lineage->carried[i] : std::nullopt;
        verdicts[i] = carried && facts_[*carried] == facts[i]
                          ? verdicts_[*carried]
                          : eligiblewindows::isEligible(eligibility, window, application, cgSnapshot);
        if (verdicts[i])
            eligible.push_back(window);
        if (window.windowNumber)
            seen.push_back(*window.windowNumber);
    }
    eligible_ = {.windows = std::move(eligible), .readWindowIDs = platform::WindowNumberSet(std::move(seen))};
    read_ = read;
    application_ = application;
    capture_ = cgSnapshot.reference();
    facts_ = std::move(facts);
    verdicts_ = std::move(verdicts);
    return eligible_;
}

} // namespace wrenfold
