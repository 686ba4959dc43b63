#include "model/StripProjection.h"

#include <algorithm>

namespace wrenfold {

std::vector<std::string> StripProjection::chipIDs(const std::string& bundleID) const {
    std::vector<std::string> ids;
    for (const StripEntry& entry : entries) {
        const auto* kept = entry.as<StripEntry::KeptApp>();
        const StripItem* item = entry.windowItem();
        if ((kept && kept->bundleID == bundleID) || (item && item->bundleIdentifier == bundleID)) {
            ids.push_back(entry.id());
        }
    }
    return ids;
}

std::vector<std::string> StripProjection::windowChipIDs(const std::string& bundleID) const {
    std::vector<std::string> ids;
    for (const StripEntry& entry : entries) {
        const StripItem* item = entry.windowItem();
        if (item && !item->isAppLevelFallback && item->bundleIdentifier == bundleID) {
            ids.push_back(item->id);
        }
    }
    return ids;
}

bool StripProjection::hasWindowItem(const std::string& bundleID) const {
    return std::ranges::any_of(snapshotItems, [&](const StripItem& item) {
        return !item.isAppLevelFallback && item.bundleIdentifier == bundleID;
    });
}

std::optional<StripItem> StripProjection::liveNaturalItem(const std::string& chipID) const {
    const auto it = std::ranges::find_if(liveNatural, [&](const StripEntry& e) { return e.id() == chipID; });
    if (it == liveNatural.end() || !it->windowItem()) {
        return std::nullopt;
    }
    return *it->windowItem();
}

} // namespace wrenfold
