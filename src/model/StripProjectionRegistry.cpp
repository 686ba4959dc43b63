#include "model/StripProjectionRegistry.h"

#include <algorithm>

namespace wrenfold {

StripProjectionRegistry& StripProjectionRegistry::shared() {
    static StripProjectionRegistry instance;
    return instance;
}

void StripProjectionRegistry::record(StripProjection projection, std::optional<std::string> displayUUID,
                                     const std::string& surfaceID) {
    Record entry{std::move(projection), std::move(displayUUID)};
    const std::lock_guard lock(mutex_);
    records_.insert_or_assign(surfaceID, std::move(entry));
}

void StripProjectionRegistry::removeRecord(const std::string& surfaceID) {
    const std::lock_guard lock(mutex_);
    records_.erase(surfaceID);
}

std::map<std::string, StripProjectionRegistry::Record> StripProjectionRegistry::snapshotRecords() const {
    const std::lock_guard lock(mutex_);
    return records_;
}

std::string_view StripProjectionRegistry::hiddenReason(const std::string& chipID,
                                                       platform::WindowNumber windowNumber,
                                                       const std::optional<std::string>& bundleID,
                                                       const StripProjection& projection) {
    if (bundleID &&
        std::ranges::find(projection.drawerBundleIDs, *bundleID) != projection.drawerBundleIDs.end()) {
        return "hiddenInDrawer";
    }
    if (projection.messagingAbsorbedIDs.contains(chipID))
        return "messagingAbsorbed";
    if (projection.trashAbsorbedIDs.contains(WindowID::forWindowNumber(windowNumber)))
        return "trashAbsorbed";
    if (projection.otherDisplayIDs.contains(chipID))
        return "otherDisplay";
    const bool fallbackShown = std::ranges::any_of(projection.snapshotItems, [&](const StripItem& item) {
        return item.isAppLevelFallback && item.bundleIdentifier == bundleID;
    });
    return fallbackShown ? "appLevelFallback" : "unknown";
}

} // namespace wrenfold
