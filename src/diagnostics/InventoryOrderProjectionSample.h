#pragma once

#include "diagnostics/InventoryProbeEvents.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// The strip-order store's last view of the strip's live order, so that it records a change only once.
struct InventoryOrderProjectionSample {
    std::vector<std::string> currentLiveIDs;
    std::vector<std::string> absorbedMessagingMainIDs;
    std::vector<std::string> visibleMessagingBundleIDs;
    std::vector<std::string> drawerBundleIDs;
    std::map<std::string, std::string> appKeyByChipID;
    bool operator==(const InventoryOrderProjectionSample&) const = default;

    // The event for `next` when it differs from `last` (or there is no last yet, giving empty previous IDs);
    // nothing when they are equal.
    static std::optional<InventoryOrderProjectionChangedPayload>
    change(const std::optional<InventoryOrderProjectionSample>& last,
           const InventoryOrderProjectionSample& next);
};

} // namespace wrenfold
