#include "model/StripProjectionRegistry.h"

#include <algorithm>

namespace wrenfold {

StripProjectionRegistry& StripProjectionRegistry::shared() {
    static StripProjectionRegistry instance;
    return instance;
}

void StripProjectionRegistry::record(std::shared_ptr<const StripProjection> projection,
                                     std::optional<std::string> displayUUID, const std::string& surfaceID) {
    Shared entry{std::move(projection), std::move(displayUUID)};
    const std::lock_guard lock(mutex_);
    // The replaced projection is released outside the lock, with `entry`.
    std::swap(records_[surfaceID], entry);
}

void StripProjectionRegistry::record(StripProjection projection, std::optional<std::string> displayUUID,
                                     const std::string& surfaceID) {
    record(std::make_shared<const StripProjection>(std::move(projection)), std::move(displayUUID), surfaceID);
}

void StripProjectionRegistry::removeRecord(const std::string& surfaceID) {
    const std::lock_guard lock(mutex_);
    records_.erase(surfaceID);
}

std::map<std::string, StripProjectionRegistry::Record> StripProjectionRegistry::snapshotRecords() const {
    std::map<std::string, Shared> shared;
    {
        const std::lock_guard lock(mutex_);
        shared = records_;
    }
    // The copies are made outside the lock, so recording never waits for them.
    std::map<std::string, Record> records;
    for (auto& [surfaceID, entry] : shared) {
        records.emplace(surfaceID, Record{*entry.projection, std::move(entry.displayUUID)});
    }
    return records;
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
    if (projection.otherDisplayIDs->contains(chipID))
        return "otherDisplay";
    const bool fallbackShown = std::ranges::any_of(projection.snapshotItems, [&](const StripItem& item) {
        return item.isAppLevelFallback && item.bundleIdentifier == bundleID;
    });
    return fallbackShown ? "appLevelFallback" : "unknown";
}

} // namespace wrenfold
