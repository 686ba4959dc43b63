#include "diagnostics/InventoryOrderProjectionSample.h"

namespace wrenfold {

std::optional<InventoryOrderProjectionChangedPayload>
InventoryOrderProjectionSample::change(const std::optional<InventoryOrderProjectionSample>& last,
                                       const InventoryOrderProjectionSample& next) {
    if (last == next) {
        return std::nullopt;
    }
    InventoryOrderProjectionChangedPayload payload;
    if (last) {
        payload.previousLiveIDs = last->currentLiveIDs;
    }
    payload.currentLiveIDs = next.currentLiveIDs;
    payload.absorbedMessagingMainIDs = next.absorbedMessagingMainIDs;
    payload.visibleMessagingBundleIDs = next.visibleMessagingBundleIDs;
    payload.drawerBundleIDs = next.drawerBundleIDs;
    payload.appKeyByChipID = next.appKeyByChipID;
    return payload;
}

} // namespace wrenfold
