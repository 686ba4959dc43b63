#pragma once

#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/InventorySeatEvents.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <variant>

namespace wrenfold {

// One event of the window-inventory log: exactly one payload record. Its name is the line's "event"; its
// payload record alone is the line's "payload" object (no key inside it names the event).
class WindowInventoryLogEvent {
public:
    using Payload =
        std::variant<InventorySessionStartPayload, InventorySeatCreatedPayload, InventoryPhantomHeldPayload,
                     InventoryPhantomHealedPayload, InventoryShadowPoolPayload, InventorySeatReleasedPayload,
                     InventoryOrderProjectionChangedPayload, InventoryOrderMemoryDroppedPayload,
                     InventoryOrderChipPlacedPayload, InventoryAdmissionProbePayload,
                     InventoryReconcileUnreadPayload, InventoryTitleHeldPayload,
                     InventoryWindowSubscriptionPayload, InventorySubscriptionRetryFlushPayload,
                     InventoryAbsenceProbePayload>;

    template <class P>
    requires std::is_constructible_v<Payload, P&&> WindowInventoryLogEvent(P&& payload)
        : payload_(std::forward<P>(payload)) {}

    std::string_view name() const;
    nlohmann::json payloadJson() const;

    bool operator==(const WindowInventoryLogEvent&) const = default;

private:
    Payload payload_;
};

} // namespace wrenfold
