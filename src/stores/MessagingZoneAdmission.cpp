#include "stores/MessagingZoneAdmission.h"

#include "model/AppNameRegistry.h"

#include <unordered_map>

namespace wrenfold::MessagingZoneAdmission {

void NormalizedTitles::startPass() {
    if (byTitle_.size() > capacity_)
        byTitle_.clear();
}

const std::string& NormalizedTitles::normalized(std::string_view title) {
    auto found = byTitle_.find(title);
    if (found == byTitle_.end())
        found = byTitle_.emplace(std::string(title), AppNameRegistry::normalizedName(title)).first;
    return found->second;
}

std::set<std::string> admittedBundleIDs(const std::vector<WindowFact>& facts, AppNameRegistry& names,
                                        NormalizedTitles* titles) {
    NormalizedTitles fresh;
    NormalizedTitles& normalized = titles ? *titles : fresh;
    normalized.startPass();
    std::set<std::string_view> admitted;
    // An application's names are read once per pass, not once per window: thousands of windows share a
    // few hundred applications.
    std::unordered_map<std::string_view, AppNameRegistry::NameSet> namesByBundle;
    for (const auto& fact : facts) {
        if (fact.isAppLevelFallback || fact.bundleID.empty() || admitted.contains(fact.bundleID))
            continue;
        const std::string& title = normalized.normalized(fact.title);
        if (title.empty())
            continue;
        auto [known, unread] = namesByBundle.try_emplace(fact.bundleID);
        if (unread)
            known->second = names.names(std::string(fact.bundleID));
        if (known->second.contains(title))
            admitted.insert(fact.bundleID);
    }
    return {admitted.begin(), admitted.end()};
}

} // namespace wrenfold::MessagingZoneAdmission
